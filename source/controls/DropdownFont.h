#pragma once

#include <juce_graphics/juce_graphics.h>

/** The note texts' font: bold Arial 10.8, or plain Arial when no bold typeface is found.
    Its users set height 10.8 and an extra kerning factor of 0.03 on their copy. */
juce::Font getDropdownFont();

/** getDropdownFont as the note texts are drawn with it: height 10.8, extra kerning 0.03. */
juce::Font getNoteTextFont();
