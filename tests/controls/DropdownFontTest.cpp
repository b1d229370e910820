#include "controls/DropdownFont.h"

#include <gtest/gtest.h>

TEST (DropdownFont, IsBoldArialOfTheNoteTextsSize)
{
    const auto font = getDropdownFont();

    EXPECT_EQ (font.getTypefaceName(), juce::String ("Arial"));
    EXPECT_FLOAT_EQ (font.getHeight(), 10.8f);
    EXPECT_NE (font.getTypefacePtr(), nullptr);

    // Bold whenever the system has a bold typeface for it; plain is the fallback only.
    const auto boldFace = juce::Font ("Arial", 10.8f, juce::Font::bold).getTypefacePtr();
    EXPECT_EQ (font.isBold(), boldFace != nullptr);
}
