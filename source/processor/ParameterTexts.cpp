#include "processor/ParameterTexts.h"

#include <cmath>
#include <limits>

namespace
{
// Truncates toward zero; NaN and values beyond int's range would be undefined as a plain cast.
juce::String integerText (float value)
{
    if (std::isnan (value))
        return "0";

    const auto limit = (double) std::numeric_limits<int>::max();
    return juce::String ((int) juce::jlimit (-limit, limit, std::trunc ((double) value)));
}
} // namespace

juce::String percentText (float value, int)
{
    return integerText (value * 100.0f) + "%";
}

juce::String toneText (float value, int)
{
    const auto d = value - 0.5f;

    if (d > 0.01f)
        return "Bright " + integerText ((value - 0.5f) * 200.0f) + "%";

    if (d < -0.01f)
        return "Dark " + integerText ((0.5f - value) * 200.0f) + "%";

    return "Neutral";
}

juce::String bpmText (float value, int)
{
    return integerText (value) + " BPM";
}
