#include "processor/PluginProcessor.h"

#include "dsp/NoteDivisions.h"

#include <cmath>
#include <limits>

static_assert (std::atomic<double>::is_always_lock_free, "the editor's timer reads the host tempo without a lock");

int MORVELTAAudioProcessor::noteIndexToSamples (int index, double bpm, double sampleRate)
{
    if (index < 0 || index >= (int) noteDivisions.size())
        return 0;

    const auto millisecondsPerBeat = 60000.0 / bpm;
    const auto length = (double) noteDivisions[(size_t) index] * millisecondsPerBeat * sampleRate / 1000.0;

    // Only tempos far below one beat per minute leave the int range; they get its nearest limit.
    if (std::isnan (length))
        return 0;

    constexpr auto lowest = (double) std::numeric_limits<int>::min();
    constexpr auto highest = (double) std::numeric_limits<int>::max();
    return (int) juce::jlimit (lowest, highest, length);
}

void MORVELTAAudioProcessor::updateTempoFromHost()
{
    auto reported = 0.0;

    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm())
                if (*bpm > 0.0)
                    reported = *bpm;

    if (reported > 0.0)
        currentBpm = reported;

    // 0 tells the editor that the host gave no tempo in the last block.
    hostBpm.store (reported, std::memory_order_relaxed);
}
