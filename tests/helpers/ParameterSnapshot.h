#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <random>
#include <vector>

/** The normalised values of every host parameter, in host order. */
inline std::vector<float> parameterSnapshot (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        values.push_back (p->getValue());
    return values;
}

/** Moves every parameter to a seeded random, non-default value, as a host would. */
inline void randomiseParameters (juce::AudioProcessor& processor, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (0.0f, 1.0f);

    for (auto* p : processor.getParameters())
    {
        auto value = dist (rng);
        // A value too close to the default could snap back onto it; move it away.
        if (std::abs (value - p->getDefaultValue()) < 0.2f)
            value = p->getDefaultValue() > 0.5f ? 0.0f : 1.0f;
        // Snap to the parameter's own steps, so the value survives a save and restore exactly.
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            value = ranged->convertTo0to1 (ranged->convertFrom0to1 (value));
        p->setValueNotifyingHost (value);
    }
}
