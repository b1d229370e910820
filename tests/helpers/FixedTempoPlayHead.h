#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

/** A play head that reports one fixed tempo, no tempo at all, or no position. */
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    FixedTempoPlayHead() = default;
    explicit FixedTempoPlayHead (double tempo)
        : bpm (tempo) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        return info;
    }

    /** The tempo to report; empty reports a position without a tempo. */
    std::optional<double> bpm;

    /** False makes the play head answer without a position. */
    bool hasPosition = true;
};
