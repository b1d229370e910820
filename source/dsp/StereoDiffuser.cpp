/*
 * Sends one input into four delay taps and mixes their outputs with two sign patterns. The taps
 * only look back at the input, with no feedback, so a sound leaves them after the longest tap.
 * process defines the result, and processBlock reaches the same one in runs.
 */
#include "dsp/StereoDiffuser.h"

#include <algorithm>
#include <limits>

void StereoDiffuser::prepare (double newSampleRate, int seed)
{
    sampleRate = newSampleRate;

    juce::Random random (seed);
    for (auto& tapDelay : tapDelays)
    {
        const auto milliseconds = random.nextFloat() * 5.0f + 15.0f;
        // At 48 kHz the range of 15 to 20 ms is 720 to 960 samples.
        tapDelay = (float) ((double) milliseconds * sampleRate / 1000.0);
    }

    // The signs in the mix go by index, so sorting fixes which lengths are added and which
    // subtracted.
    std::sort (tapDelays.begin(), tapDelays.end());

    for (size_t k = 0; k < taps.size(); ++k)
    {
        // The size comes before setDelay, which would otherwise limit the delay to the old
        // maximum. At 48 kHz it is 1200 samples, above the longest tap.
        taps[k].setMaximumDelayInSamples ((int) (sampleRate * 0.025));
        taps[k].prepare ({ sampleRate, 512, 1 });
        taps[k].setDelay (tapDelays[k]);
    }

    reset();
}

void StereoDiffuser::reset() noexcept
{
    for (auto& tap : taps)
        tap.reset();
}

void StereoDiffuser::process (float input, float& outLeft, float& outRight) noexcept
{
    for (auto& tap : taps)
        tap.pushSample (input);

    const auto d1 = taps[0].popSample();
    const auto d2 = taps[1].popSample();
    const auto d3 = taps[2].popSample();
    const auto d4 = taps[3].popSample();

    // Each pattern has two plus and two minus signs, so a constant input cancels to zero. The sum
    // of both outputs is d1 - d4.
    outLeft = 0.5f * (d1 + d2 - d3 - d4);
    outRight = 0.5f * (d1 - d2 + d3 - d4);
}

void StereoDiffuser::processBlock (const float* input, float* outLeft, float* outRight, int num) noexcept
{
    auto runLimit = std::numeric_limits<int>::max();
    for (const auto& tap : taps)
        runLimit = juce::jmin (runLimit, tap.pushFirstRunLimit());

    // A tap with a whole delay of 0 may need the sample just pushed, so the order per sample must
    // be kept.
    if (runLimit < 1)
    {
        for (int i = 0; i < num; ++i)
            process (input[i], outLeft[i], outRight[i]);
        return;
    }

    constexpr int maxRun = 128;
    runLimit = juce::jmin (runLimit, maxRun);

    // Within a run shorter than every tap's whole delay no read sees a sample of the run itself,
    // so each tap may read the run first and take its pushes afterwards.
    float d[numTaps][maxRun];

    for (int start = 0; start < num; start += runLimit)
    {
        const auto run = juce::jmin (runLimit, num - start);

        for (size_t k = 0; k < taps.size(); ++k)
        {
            taps[k].popBlock (d[k], run);
            taps[k].pushBlock (input + start, run);
        }

        for (int i = 0; i < run; ++i)
        {
            outLeft[start + i] = 0.5f * (d[0][i] + d[1][i] - d[2][i] - d[3][i]);
            outRight[start + i] = 0.5f * (d[0][i] - d[1][i] + d[2][i] - d[3][i]);
        }
    }
}
