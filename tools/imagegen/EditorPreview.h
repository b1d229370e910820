#pragma once

#include <juce_graphics/juce_graphics.h>

namespace imagegen
{
/** Composes the pictures in picturesFolder the way the editor draws them, at their editor
    positions, into previews in outputFolder: editor_preview.png (413 x 442),
    editor_preview_2x.png (drawn at twice the size, as on a high-density screen) and
    editor_preview_open.png (line 1's note list open), with editor_preview_zoom.png (a part of
    the first blown up) and pictures_sheet.png (the small pictures enlarged). Returns 0 on success. */
int writePreviews (const juce::File& picturesFolder, const juce::File& outputFolder);
} // namespace imagegen
