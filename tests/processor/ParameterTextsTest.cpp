/*
 * Checks the functions that turn a plain parameter value into the text shown for it. The tests
 * hand a function and a list of values to one helper, and the values sit close to where float
 * rounding would change the printed number.
 */
#include "processor/ParameterTexts.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct TextCase
{
    float value;
    const char* expected;
};

// The int passed to toText is the longest text a host asks for.
void expectTexts (juce::String (*toText) (float, int), std::initializer_list<TextCase> cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "value " << c.value);
        EXPECT_EQ (toText (c.value, 100), juce::String (c.expected));
        // Hosts may ask for short texts; the whole text comes back anyway.
        EXPECT_EQ (toText (c.value, 4), juce::String (c.expected));
    }
}
} // namespace

TEST (ParameterTexts, PercentTruncatesTowardZero)
{
    expectTexts (percentText,
                 {
                     { 0.0f, "0%" },
                     { 0.5f, "50%" },
                     { 1.0f, "100%" },
                     { 0.95f, "95%" }, // 0.95f * 100 rounds to exactly 95 in float
                     { 0.3f, "30%" }, // 0.3f * 100 = 30.0000019
                     { 0.29999998f, "29%" }, // 29.9999981
                     { 0.999f, "99%" },
                     { -0.015f, "-1%" }, // toward zero, not down
                 });
}

// The percentage is twice the distance from 0.5, truncated: 0.75 gives 0.25 * 200 = 50. Distances
// under 0.01 count as Neutral, and so must NaN, which has no direction.
TEST (ParameterTexts, ToneNamesTheDirectionAwayFromNeutral)
{
    expectTexts (toneText,
                 {
                     { 0.0f, "Dark 100%" },
                     { 0.25f, "Dark 50%" },
                     { 0.5f, "Neutral" },
                     { 0.75f, "Bright 50%" },
                     { 1.0f, "Bright 100%" },
                     { 0.51f, "Neutral" }, // 0.51f - 0.5f is just below 0.01f
                     { 0.52f, "Bright 3%" }, // (0.52f - 0.5f) * 200 = 3.9999962
                     { 0.48f, "Dark 4%" }, // (0.5f - 0.48f) * 200 = 4.0000019
                     { 0.49f, "Neutral" },
                     { std::numeric_limits<float>::quiet_NaN(), "Neutral" },
                 });
}

// The fraction is cut off, not rounded, so 99.9 shows as 99.
TEST (ParameterTexts, BpmShowsTheWholeNumber)
{
    expectTexts (bpmText,
                 {
                     { 40.0f, "40 BPM" },
                     { 120.0f, "120 BPM" },
                     { 240.0f, "240 BPM" },
                     { 99.9f, "99 BPM" },
                 });
}
