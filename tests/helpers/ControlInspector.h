#pragma once

#include "controls/ArcSlider.h"
#include "controls/LinearImageSlider.h"

/** Read access to the controls' drag state, which has no public accessor. */
class ControlInspector
{
public:
    struct ArcDrag
    {
        float x, y, proportion;
    };

    struct MixDrag
    {
        float mouseX, handleX;
    };

    static ArcDrag dragState (const ArcSlider& s) { return { s.dragStartX, s.dragStartY, s.dragStartProportion }; }
    static MixDrag dragState (const LinearImageSlider& s) { return { s.dragStartMouseX, s.dragStartHandleX }; }
};
