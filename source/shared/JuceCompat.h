#pragma once

#include <juce_graphics/juce_graphics.h>

// The code is written against JUCE 8; this header alone maps what JUCE 7.0.5 lacks.

#if JUCE_MAJOR_VERSION < 8
namespace juce
{
/** JUCE 8's font description, reduced to the name, height and style that our call sites give.
    It converts to the JUCE 7 font, so `juce::Font (juce::FontOptions (...))` reads as in JUCE 8.
    JUCE 7 knows only the legacy metrics, so that is what the font gets. */
class FontOptions
{
public:
    FontOptions (const String& typefaceName, float fontHeight, int fontStyleFlags)
        : name (typefaceName), height (fontHeight), styleFlags (fontStyleFlags)
    {
    }
    operator Font() const { return Font (name, height, styleFlags); }

private:
    String name;
    float height;
    int styleFlags;
};
} // namespace juce
#endif
