#include "controls/DropdownFont.h"

#include "shared/JuceCompat.h"

juce::Font getDropdownFont()
{
    auto font = juce::Font (juce::FontOptions ("Arial", 10.8f, juce::Font::bold));

    // Systems without a bold Arial still get the same family and size.
    if (font.getTypefacePtr() == nullptr)
        font = juce::Font (juce::FontOptions ("Arial", 10.8f, juce::Font::plain));

    return font;
}

juce::Font getNoteTextFont()
{
    auto font = getDropdownFont();
    font.setHeight (10.8f);
    font.setExtraKerningFactor (0.03f);
    return font;
}
