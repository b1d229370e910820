/*
 * Turns a stereo block into the echoes of one delay voice. Each block, process sets the line
 * delays from the current delay and the random offset, picks the loop for the mode and runs the
 * tone filter over the result. The three run loops pop a stretch of echoes from the lines, compute
 * what goes back in and push it as a block. When the delay is too short for that, they hand the
 * whole block to processSampleBySample, which defines the result they must match. The lines and
 * the filter carry their state from block to block, so prepare has to come first.
 */
#include "dsp/DelayVoice.h"

#include <algorithm>

namespace
{
// Runs are processed through small stack buffers; any length from 1 up gives the same samples.
constexpr int maxRun = 128;

// Applied each time an echo crosses to the other line. With the highest feedback, a full round
// trip has a gain of 0.98 * 0.95 = 0.931, so the echoes die away.
constexpr float pingPongCrossGain = 0.98f;
constexpr float diffusionScale = 0.7f;
} // namespace

DelayVoice::DelayVoice()
{
    // The lines hold no samples yet, so this only records the size; prepare then allocates 288001
    // slots for each.
    lineA.setMaximumDelayInSamples (maxDelaySamples);
    lineB.setMaximumDelayInSamples (maxDelaySamples);
}

void DelayVoice::prepare (const juce::dsp::ProcessSpec& spec, int seed)
{
    sampleRate = spec.sampleRate;

    lineA.prepare (spec);
    lineB.prepare (spec);
    lineC.prepare (spec);
    // Line C was prepared at its default size just above, so this call resizes a live buffer and
    // clears it.
    lineC.setMaximumDelayInSamples (maxDelaySamples);

    toneFilter.prepare (spec);
    diffuser.prepare (spec.sampleRate, seed);

    // The diffuser's generator starts from the same seed, so this is also its first draw.
    randomOffset = 2.0f * juce::Random (seed).nextFloat();
}

void DelayVoice::process (juce::AudioBuffer<float>& buffer, float diffusionGain)
{
    // The buffer keeps its contents here and the lines stand still. Past this test the delay is at
    // least one sample, which gives lines A and B a run limit of at least 1.
    if (! active || delaySamples < 1)
        return;

    // Decaying feedback ends in denormal floats, which are slow to compute with on many
    // processors.
    juce::ScopedNoDenormals noDenormals;

    if (buffer.getNumChannels() < 2)
        return;

    // The offset is below two samples and usually fractional, so the lines interpolate: 1000
    // samples with an offset of 1.25 gives 1001.25. Near the top of the range setDelay limits the
    // sum to 288000.
    const auto delay = (float) delaySamples + randomOffset;
    lineA.setDelay (delay);
    lineB.setDelay (delay);

    // Only Offset mode reads or writes line C. Its delay is a third of the nominal one, without
    // the random offset.
    if (mode == offsetMode)
        lineC.setDelay ((float) delaySamples / 3.0f);

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    const auto num = buffer.getNumSamples();

    if (mode == pingPongMode)
        processPingPongRuns (left, right, num);
    else if (mode == offsetMode)
        processOffsetRuns (left, right, num);
    else
        processStandardRuns (left, right, num, diffusionGain);

    // The filter sits after the loop, so an echo is coloured once and not again on each repeat.
    toneFilter.process (buffer);
}

void DelayVoice::processSampleBySample (float* left, float* right, int num, float diffusionGain) noexcept
{
    const auto fb = feedback;
    const auto even = voiceIndex % 2 == 0;
    const auto k = diffusionGain * diffusionScale;

    for (int i = 0; i < num; ++i)
    {
        const auto inL = left[i];
        const auto inR = right[i];
        const auto mono = (inL + inR) * 0.5f;

        // Both echoes are read before anything is written, so each push below can use either of
        // them.
        const auto a = lineA.popSample();
        const auto b = lineB.popSample();

        if (mode == pingPongMode)
        {
            // With an even index the input enters line A. At feedback 0.5, an impulse of 1 on both
            // channels comes out as 1 on the left, 0.98 on the right one delay later, then 0.49 on
            // the left.
            if (even)
            {
                lineA.pushSample (mono + fb * b);
                lineB.pushSample (a * pingPongCrossGain);
            }
            else
            {
                lineB.pushSample (mono + fb * a);
                lineA.pushSample (b * pingPongCrossGain);
            }

            left[i] = a;
            right[i] = b;
        }
        else if (mode == offsetMode)
        {
            // Each line contributes half, so the total loop gain is the feedback itself.
            const auto g = ((b + a) * 0.5f) * fb + mono;
            auto& first = even ? lineA : lineB;
            auto& second = even ? lineB : lineA;

            first.pushSample (g);
            lineC.pushSample (g);
            // The second line gets its input through line C. With a nominal delay of 900, one side
            // echoes after about 900 samples and the other after about 1200.
            second.pushSample (lineC.popSample());

            left[i] = a;
            right[i] = b;
        }
        else
        {
            lineA.pushSample (a * fb + inL);
            lineB.pushSample (b * fb + inR);

            const auto mid = (b + a) * 0.5f;
            const auto side = (a - b) * 0.5f;
            float dl = 0.0f, dr = 0.0f;
            diffuser.process (mid, dl, dr);

            // Side plus mid is a, and mid minus side is b, so a diffusion gain of 0 leaves the
            // plain echoes. At gain 1, k is 0.7 and the diffused part enters at 0.7 * 1.25 =
            // 0.875.
            left[i] = (dl * 0.25f + dl) * k + (side + mid);
            right[i] = (dr * 0.25f + dr) * k + (mid - side);
        }
    }
}

// The run versions below compute the same values as processSampleBySample. Lines A and B are read
// before they are written at each index; over a run no longer than their whole delay no read
// sees a sample of the run, so a run may be read first and written afterwards. Line C is written
// before it is read; pushFirstRunLimit gives the same guarantee for that order.

void DelayVoice::processStandardRuns (float* left, float* right, int num, float diffusionGain) noexcept
{
    // The shortest whole delay bounds the run: a delay of 50 gives runs of 50, and long delays
    // stop at the buffer size of 128.
    const auto runLimit = juce::jmin (maxRun, lineA.popFirstRunLimit(), lineB.popFirstRunLimit());

    if (runLimit < 1)
    {
        processSampleBySample (left, right, num, diffusionGain);
        return;
    }

    const auto fb = feedback;
    const auto k = diffusionGain * diffusionScale;
    float a[maxRun], b[maxRun], pushes[maxRun], mid[maxRun], side[maxRun], dl[maxRun], dr[maxRun];

    for (int start = 0; start < num; start += runLimit)
    {
        const auto run = juce::jmin (runLimit, num - start);
        auto* inL = left + start;
        auto* inR = right + start;

        lineA.popBlock (a, run);
        lineB.popBlock (b, run);

        for (int i = 0; i < run; ++i)
            pushes[i] = a[i] * fb + inL[i];
        lineA.pushBlock (pushes, run);

        for (int i = 0; i < run; ++i)
            pushes[i] = b[i] * fb + inR[i];
        lineB.pushBlock (pushes, run);

        for (int i = 0; i < run; ++i)
        {
            mid[i] = (b[i] + a[i]) * 0.5f;
            side[i] = (a[i] - b[i]) * 0.5f;
        }

        diffuser.processBlock (mid, dl, dr, run);

        // inL and inR are input and output at once, so they may be overwritten only after both
        // push loops have read them.
        for (int i = 0; i < run; ++i)
        {
            inL[i] = (dl[i] * 0.25f + dl[i]) * k + (side[i] + mid[i]);
            inR[i] = (dr[i] * 0.25f + dr[i]) * k + (mid[i] - side[i]);
        }
    }
}

void DelayVoice::processPingPongRuns (float* left, float* right, int num) noexcept
{
    const auto runLimit = juce::jmin (maxRun, lineA.popFirstRunLimit(), lineB.popFirstRunLimit());

    if (runLimit < 1)
    {
        // The diffusion gain is read only in Standard mode, so the value passed here has no
        // effect.
        processSampleBySample (left, right, num, 0.0f);
        return;
    }

    const auto fb = feedback;
    const auto even = voiceIndex % 2 == 0;
    auto& fed = even ? lineA : lineB;
    auto& crossed = even ? lineB : lineA;
    float a[maxRun], b[maxRun], pushes[maxRun];

    for (int start = 0; start < num; start += runLimit)
    {
        const auto run = juce::jmin (runLimit, num - start);
        auto* inL = left + start;
        auto* inR = right + start;

        lineA.popBlock (a, run);
        lineB.popBlock (b, run);

        // The line that takes the input is fed back from the other side's echo.
        const auto* fedBack = even ? b : a;
        const auto* crossing = even ? a : b;

        for (int i = 0; i < run; ++i)
            pushes[i] = (inL[i] + inR[i]) * 0.5f + fb * fedBack[i];
        fed.pushBlock (pushes, run);

        for (int i = 0; i < run; ++i)
            pushes[i] = crossing[i] * pingPongCrossGain;
        crossed.pushBlock (pushes, run);

        std::copy (a, a + run, inL);
        std::copy (b, b + run, inR);
    }
}

void DelayVoice::processOffsetRuns (float* left, float* right, int num) noexcept
{
    const auto runLimit = juce::jmin (maxRun, juce::jmin (lineA.popFirstRunLimit(), lineB.popFirstRunLimit(), lineC.pushFirstRunLimit()));

    // Reached when line C delays by less than one whole sample: a delay of 2 gives 0.67, and each
    // pop then needs the sample just pushed.
    if (runLimit < 1)
    {
        processSampleBySample (left, right, num, 0.0f);
        return;
    }

    const auto fb = feedback;
    const auto even = voiceIndex % 2 == 0;
    auto& first = even ? lineA : lineB;
    auto& second = even ? lineB : lineA;
    float a[maxRun], b[maxRun], g[maxRun], c[maxRun];

    for (int start = 0; start < num; start += runLimit)
    {
        const auto run = juce::jmin (runLimit, num - start);
        auto* inL = left + start;
        auto* inR = right + start;

        lineA.popBlock (a, run);
        lineB.popBlock (b, run);

        for (int i = 0; i < run; ++i)
            g[i] = ((b[i] + a[i]) * 0.5f) * fb + (inL[i] + inR[i]) * 0.5f;

        // The per-sample loop pushes first. Popping first is equal here because the run is no
        // longer than line C's whole delay; a delay of 300 limits it to 100.
        lineC.popBlock (c, run);
        lineC.pushBlock (g, run);

        first.pushBlock (g, run);
        second.pushBlock (c, run);

        std::copy (a, a + run, inL);
        std::copy (b, b + run, inR);
    }
}
