#pragma once

#include "dsp/LinearDelayLine.h"

#include <array>

/** Widens a delay line's echoes: four feed-forward taps of 15 to 20 ms, their lengths drawn
    from a seeded juce::Random, summed with two sign patterns into a left and a right output.

    prepare allocates; process and processBlock are real-time safe. */
class StereoDiffuser
{
public:
    StereoDiffuser() = default;

    /** Draws and sorts the tap delays for this seed, sizes the taps (25 ms each) and clears them. */
    void prepare (double newSampleRate, int seed);

    /** Clears the four taps. */
    void reset() noexcept;

    /** Audio thread. One sample in, one stereo pair out. */
    void process (float input, float& outLeft, float& outRight) noexcept;

    /** Audio thread. The same as num calls of process. */
    void processBlock (const float* input, float* outLeft, float* outRight, int num) noexcept;

    /** Delay of tap k (0 to 3) in samples; ascending after prepare. */
    float getTapDelay (int k) const noexcept { return tapDelays[(size_t) k]; }

    static constexpr int numTaps = 4;

private:
    double sampleRate = 44100.0;
    std::array<LinearDelayLine, numTaps> taps;
    std::array<float, numTaps> tapDelays {};
};
