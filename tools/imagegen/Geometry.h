#pragma once

#include "ImageLayout.h"

/** Shapes shared by several pictures, in the units named by each function. */
namespace imagegen
{
/** True when (x, y), in mask pixels, lies inside the slab's silhouette. */
bool isInsideSlab (float x, float y) noexcept;

/** The slab's silhouette as a path: mask pixels scaled by scale, then moved to origin. */
juce::Path createSlabOutline (float scale, juce::Point<float> origin);

/** The centre of a line's volume knob, editor pixels. */
juce::Point<float> getKnobCentre (const layout::Line& line) noexcept;

/** The handle centre at proportion p on a line's feedback or tone path, editor pixels, by the
    same rule the arc control follows. */
juce::Point<float> getHandlePathPoint (const layout::Line& line, bool tone, float p) noexcept;

/** Where the ball of a handle picture appears relative to the handle centre once the control
    draws the picture at half size, editor pixels (averaged over the truncated positions). */
juce::Point<float> getHandleBallOffset() noexcept;

/** The line the ball's centre follows along a handle path, editor pixels. */
juce::Path createGrooveCentreLine (const layout::Line& line, bool tone);
} // namespace imagegen
