/*
 * Checks the diffuser's four taps: their lengths for a seed and sample rate, their signs on each
 * side, and that block and single-sample processing agree exactly. Tap lengths are fixed by
 * prepare, which has to run before any processing and also empties the stored signal. Expected
 * impulse responses are built from the lengths the diffuser itself reports, so the tests on known
 * seeds are what tie those lengths to fixed numbers.
 */
#include "dsp/StereoDiffuser.h"
#include "helpers/AudioFixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Expected tap lengths of one seed in milliseconds, so that one row serves every sample rate. They
// ascend because entry k is compared with getTapDelay (k). The seeds follow seedOf in
// DelayVoiceTest.cpp: 10000 + 7919 x 3 = 33757.
struct SeedTaps
{
    int seed;
    double milliseconds[4];
};

// Each tap is 15 + 5 x r ms for the seed's first four juce::Random floats r, sorted.
const SeedTaps processorSeeds[] = {
    { 10000, { 16.154148, 17.988340, 18.394049, 19.479067 } },
    { 17919, { 16.063395, 16.814203, 18.026039, 19.877972 } },
    { 25838, { 16.573013, 16.767599, 17.474257, 18.732742 } },
    { 33757, { 15.119986, 16.402088, 18.134312, 18.657228 } },
};
} // namespace

TEST (StereoDiffuser, TapLengthsForTheProcessorSeedsAtAnyRate)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& s : processorSeeds)
        {
            SCOPED_TRACE (testing::Message() << "seed " << s.seed << " at " << sampleRate);
            StereoDiffuser diffuser;
            diffuser.prepare (sampleRate, s.seed);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR (diffuser.getTapDelay (k) * 1000.0 / sampleRate, s.milliseconds[k], 2.0e-5) << "tap " << k;
        }

    StereoDiffuser diffuser;
    diffuser.prepare (48000.0, 10000);
    // The first row again in samples: 16.154148 ms x 48 = 775.399.
    const double samples[] = { 775.399, 863.440, 882.914, 934.995 };
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR (diffuser.getTapDelay (k), samples[k], 1.0e-3);
}

TEST (StereoDiffuser, OtherSeedsStayBetween15And20MsAscending)
{
    // Steps of 37 from 1 to 1999 give 55 seeds.
    for (int seed = 1; seed < 2000; seed += 37)
    {
        StereoDiffuser diffuser;
        diffuser.prepare (44100.0, seed);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_GE (diffuser.getTapDelay (k), 15.0f * 44.1f) << seed;
            // The upper bound is strict because nextFloat stays below 1. At this rate the range is
            // 661.5 up to, but not including, 882 samples.
            EXPECT_LT (diffuser.getTapDelay (k), 20.0f * 44.1f) << seed;
            if (k > 0)
            {
                // Equal neighbours are allowed, since two draws may coincide.
                EXPECT_LE (diffuser.getTapDelay (k - 1), diffuser.getTapDelay (k)) << seed;
            }
        }
    }

    StereoDiffuser a, b;
    a.prepare (48000.0, 10000);
    b.prepare (48000.0, 10001);
    EXPECT_NE (a.getTapDelay (0), b.getTapDelay (0));
}

TEST (StereoDiffuser, AnImpulseGivesFourSignedSplitTaps)
{
    for (const auto& s : processorSeeds)
    {
        SCOPED_TRACE (s.seed);
        StereoDiffuser diffuser;
        diffuser.prepare (44100.0, s.seed);

        // Left: +taps 0 and 1, -taps 2 and 3; right: +taps 0 and 2, -taps 1 and 3; each half size.
        const double leftSigns[] = { 0.5, 0.5, -0.5, -0.5 };
        const double rightSigns[] = { 0.5, -0.5, 0.5, -0.5 };
        auto left = Response::impulse (0.0);
        auto right = Response::impulse (0.0);
        for (int k = 0; k < 4; ++k)
        {
            // A fractional tap splits over two samples. Seed 17919 has its first tap at 16.063395
            // ms x 44.1 = 708.396 samples, so about 0.604 lands on sample 708 and 0.396 on 709,
            // before the half size is applied.
            const auto tap = Response::impulse().delayed (diffuser.getTapDelay (k));
            left = left.plus (tap.scaled (leftSigns[k]));
            right = right.plus (tap.scaled (rightSigns[k]));
        }

        // The longest possible tap is under 882 samples at this rate, so 3000 hold the complete
        // response.
        juce::AudioBuffer<float> out (2, 3000);
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            float l, r;
            diffuser.process (i == 0 ? 1.0f : 0.0f, l, r);
            out.setSample (0, i, l);
            out.setSample (1, i, r);
        }

        left.expectOn (out, 0, 1.0e-6, "left");
        right.expectOn (out, 1, 1.0e-6, "right");
    }
}

TEST (StereoDiffuser, BlocksGiveTheSameSamplesAsSingleSamples)
{
    // 100 Hz leaves taps of one or two samples, 50 Hz taps below one: the short-delay paths.
    std::mt19937 rng (8);
    for (const auto sampleRate : { 44100.0, 192000.0, 100.0, 50.0 })
    {
        SCOPED_TRACE (sampleRate);
        StereoDiffuser blocks, samples;
        blocks.prepare (sampleRate, 25838);
        samples.prepare (sampleRate, 25838);

        // Blocks have 0 to 699 samples. At 44100 Hz this seed's shortest tap is about 731 samples,
        // so a block's input comes out only in later blocks and the stored signal must carry over.
        // At 100 and 50 Hz the output depends on input from the same block.
        for (int block = 0; block < 40; ++block)
        {
            const auto num = (int) (rng() % 700);
            auto input = noiseBuffer (1, num, (unsigned) block);
            juce::AudioBuffer<float> ours (2, num), expected (2, num);
            blocks.processBlock (input.getReadPointer (0), ours.getWritePointer (0), ours.getWritePointer (1), num);
            for (int i = 0; i < num; ++i)
            {
                float l, r;
                samples.process (input.getSample (0, i), l, r);
                expected.setSample (0, i, l);
                expected.setSample (1, i, r);
            }
            expectIdenticalSamples (ours, expected, 2);
        }
    }
}

TEST (StereoDiffuser, PreparingAgainScalesTheTapsAndClearsThem)
{
    StereoDiffuser diffuser;
    diffuser.prepare (44100.0, 17919);
    const auto tapAt44k = diffuser.getTapDelay (2);

    float l, r;
    // All 500 ones are still inside when prepare runs again, as the shortest tap is about 708
    // samples.
    for (int i = 0; i < 500; ++i)
        diffuser.process (1.0f, l, r);

    diffuser.prepare (88200.0, 17919);
    EXPECT_NEAR (diffuser.getTapDelay (2), 2.0f * tapAt44k, 1.0e-3f);

    // At the doubled rate the longest tap is about 1753 samples, so 3000 silent inputs would bring
    // out anything prepare had left behind.
    for (int i = 0; i < 3000; ++i)
    {
        diffuser.process (0.0f, l, r);
        ASSERT_EQ (l, 0.0f) << i;
        ASSERT_EQ (r, 0.0f) << i;
    }
}
