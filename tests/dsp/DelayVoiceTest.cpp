#include "dsp/DelayVoice.h"
#include "helpers/AudioFixtures.h"
#include "helpers/ReferenceDelayVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

int seedOf (int voiceIndex) { return 10000 + 7919 * voiceIndex; }

/** A voice prepared as the processor prepares voice voiceIndex, at tone 0.5. */
DelayVoice preparedVoice (int mode, int voiceIndex, float feedback, int delaySamples)
{
    DelayVoice voice;
    voice.prepare ({ rate, 512, 2 }, seedOf (voiceIndex));
    voice.mode = mode;
    voice.voiceIndex = voiceIndex;
    voice.setFeedback (feedback);
    voice.setTone (0.5f);
    voice.setDelaySamples (delaySamples);
    return voice;
}

/** Runs a buffer through the voice in blocks. */
void processInBlocks (DelayVoice& voice, juce::AudioBuffer<float>& buffer, int blockSize, float diffusionGain)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, buffer.getNumSamples() - start));
        voice.process (block, diffusionGain);
    }
}

// The tone filter at 0.5 is flat up to float rounding.
constexpr double flatTolerance = 2.0e-6;
} // namespace

TEST (DelayVoice, RandomOffsetsForTheProcessorSeeds)
{
    // Twice juce::Random's first float for each seed.
    const float offsets[] = { 1.7916267f, 1.2104158f, 0.6292050f, 0.047994189f };
    for (int i = 0; i < 4; ++i)
    {
        DelayVoice voice;
        voice.prepare ({ rate, 512, 2 }, seedOf (i));
        EXPECT_NEAR (voice.getRandomOffset(), offsets[i], 1.0e-6f) << "voice " << i;

        // The diffuser draws from the same seed, so its first tap draw is the same number.
        juce::Random random (seedOf (i));
        EXPECT_EQ (voice.getRandomOffset(), 2.0f * random.nextFloat());
    }
}

TEST (DelayVoice, SettersLimitTheirArguments)
{
    DelayVoice voice;
    EXPECT_TRUE (voice.isActive());
    EXPECT_EQ (voice.getDelaySamples(), 0);

    const std::pair<float, float> feedbacks[] = { { 1.2f, 0.95f }, { -0.1f, 0.0f }, { 0.5f, 0.5f }, { 0.95f, 0.95f } };
    for (const auto& [given, kept] : feedbacks)
    {
        voice.setFeedback (given);
        EXPECT_EQ (voice.getFeedback(), kept) << given;
    }

    const std::pair<int, int> delays[] = { { 300000, 288000 }, { -5, 0 }, { 1234, 1234 }, { 288000, 288000 } };
    for (const auto& [given, kept] : delays)
    {
        voice.setDelaySamples (given);
        EXPECT_EQ (voice.getDelaySamples(), kept) << given;
    }

    voice.setTone (1.3f);
    EXPECT_EQ (voice.getToneFilter().getTone(), 1.0f);
}

TEST (DelayVoice, AnImpulseEchoesWhereEachModePutsIt)
{
    // A unit impulse on both channels (mono = 1) unless noted. Each echo is listed by its channel,
    // its size and how often it passed through a line of D = delay + the voice's random offset and
    // through line C (delay / 3); each pass splits it between the two samples around that delay.
    struct Echo
    {
        int channel;
        double amplitude;
        int passesOfD, passesOfThird;
    };
    struct Case
    {
        const char* name;
        int mode, voiceIndex, delaySamples;
        float feedback;
        bool leftOnly;
        std::vector<Echo> echoes;
    };

    const Case cases[] = {
        // Ping-Pong, even voice: left at D, 0.98 on the right at 2D, no more with feedback 0.
        { "ping-pong even", 1, 0, 1000, 0.0f, false, { { 0, 1.0, 1, 0 }, { 1, 0.98, 2, 0 } } },
        // Odd voices start on the right.
        { "ping-pong odd", 1, 1, 1000, 0.0f, false, { { 1, 1.0, 1, 0 }, { 0, 0.98, 2, 0 } } },
        // With feedback fb: 0.98 fb on the left at 3D, 0.98 x 0.98 fb on the right at 4D, and so on.
        { "ping-pong even, feedback 0.5",
          1,
          2,
          800,
          0.5f,
          false,
          { { 0, 1.0, 1, 0 },
            { 1, 0.98, 2, 0 },
            { 0, 0.98 * 0.5, 3, 0 },
            { 1, 0.98 * 0.98 * 0.5, 4, 0 },
            { 0, 0.98 * 0.98 * 0.25, 5, 0 },
            { 1, 0.98 * 0.98 * 0.98 * 0.25, 6, 0 } } },
        // Offset, even voice: left at D, right a third of the delay later (999 / 3 = 333 exactly).
        { "offset even", 2, 2, 999, 0.0f, false, { { 0, 1.0, 1, 0 }, { 1, 1.0, 1, 1 } } },
        // Offset, odd voice: right at D, left at D + 1000 / 3 (333.33334, a fractional delay).
        { "offset odd", 2, 3, 1000, 0.0f, false, { { 1, 1.0, 1, 0 }, { 0, 1.0, 1, 1 } } },
        // At a delay of 2 line C delays by 0.6666667 samples.
        { "offset odd, delay 2", 2, 3, 2, 0.0f, false, { { 1, 1.0, 1, 0 }, { 0, 1.0, 1, 1 } } },
        // Standard without diffusion: the left input repeats on the left only, fb per repeat.
        { "standard, left only",
          0,
          0,
          800,
          0.5f,
          true,
          { { 0, 1.0, 1, 0 }, { 0, 0.5, 2, 0 }, { 0, 0.25, 3, 0 }, { 0, 0.125, 4, 0 }, { 0, 0.0625, 5, 0 }, { 0, 0.03125, 6, 0 } } },
        // Mode 3 is no mode: it runs as Standard, each side on its own line.
        { "mode 3", 3, 1, 800, 0.0f, false, { { 0, 1.0, 1, 0 }, { 1, 1.0, 1, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto voice = preparedVoice (c.mode, c.voiceIndex, c.feedback, c.delaySamples);
        const auto D = (double) ((float) c.delaySamples + voice.getRandomOffset());
        const auto third = (double) ((float) c.delaySamples / 3.0f);

        Response expected[2] = { Response::impulse (0.0), Response::impulse (0.0) };
        for (const auto& e : c.echoes)
        {
            auto r = Response::impulse (e.amplitude);
            for (int pass = 0; pass < e.passesOfD; ++pass)
                r = r.delayed (D);
            for (int pass = 0; pass < e.passesOfThird; ++pass)
                r = r.delayed (third);
            expected[e.channel] = expected[e.channel].plus (r);
        }

        // 5000 samples hold every listed echo and end before the next one.
        auto buffer = c.leftOnly ? impulseBuffer (2, 5000, { 0 }) : impulseBuffer (2, 5000, { 0, 1 });
        processInBlocks (voice, buffer, 512, 0.0f);

        expected[0].expectOn (buffer, 0, flatTolerance, "left");
        expected[1].expectOn (buffer, 1, flatTolerance, "right");
    }
}

TEST (DelayVoice, StandardModeAddsTheDiffusedMid)
{
    // Left-only impulse, feedback 0: a at D on the left, nothing from line B; the diffuser gets
    // mid = a / 2 and adds 0.875 x gain x its output: taps 0 and 1 minus 2 and 3 on the left,
    // taps 0 and 2 minus 1 and 3 on the right, each at half size.
    for (const auto gain : { 1.0f, 0.85f })
    {
        SCOPED_TRACE (gain);
        auto voice = preparedVoice (0, 0, 0.0f, 600);
        const auto D = (double) (600.0f + voice.getRandomOffset());
        const auto a = Response::impulse().delayed (D);
        const auto mid = a.scaled (0.5);

        auto left = a, right = Response::impulse (0.0);
        const double leftSigns[] = { 0.5, 0.5, -0.5, -0.5 }, rightSigns[] = { 0.5, -0.5, 0.5, -0.5 };
        for (int k = 0; k < 4; ++k)
        {
            const auto tap = mid.delayed (voice.getDiffuser().getTapDelay (k));
            left = left.plus (tap.scaled (0.875 * gain * leftSigns[k]));
            right = right.plus (tap.scaled (0.875 * gain * rightSigns[k]));
        }

        auto buffer = impulseBuffer (2, 3000, { 0 });
        processInBlocks (voice, buffer, 256, gain);
        left.expectOn (buffer, 0, flatTolerance, "left");
        right.expectOn (buffer, 1, flatTolerance, "right");
    }
}

TEST (DelayVoice, TheLongestDelayDropsTheRandomOffset)
{
    // 288000 + offset is cut to the lines' maximum of 288000: a whole-sample echo.
    for (const auto mode : { 0, 1 })
    {
        SCOPED_TRACE (mode);
        auto voice = preparedVoice (mode, 0, 0.0f, 300000);
        EXPECT_EQ (voice.getDelaySamples(), 288000);

        auto buffer = impulseBuffer (2, 288010, { 0, 1 });
        processInBlocks (voice, buffer, 4096, 0.0f);

        EXPECT_NEAR (buffer.getSample (0, 287999), 0.0, flatTolerance);
        EXPECT_NEAR (buffer.getSample (0, 288000), 1.0, flatTolerance);
        EXPECT_NEAR (buffer.getSample (0, 288001), 0.0, flatTolerance);
    }
}

TEST (DelayVoice, NoDelayOrOneChannelLeavesTheBufferAndTheLinesAlone)
{
    auto voice = preparedVoice (0, 0, 0.0f, 1000);
    const auto D = (double) (1000.0f + voice.getRandomOffset());

    auto first = impulseBuffer (2, 512, { 0, 1 });
    voice.process (first, 1.0f);

    // Delay 0: the block comes back bit for bit, and the lines do not move.
    voice.setDelaySamples (0);
    auto untouched = noiseBuffer (2, 700, 1);
    const auto noise = untouched;
    voice.process (untouched, 1.0f);
    expectIdenticalSamples (untouched, noise, 2);

    // One channel: the same.
    voice.setDelaySamples (1000);
    auto mono = noiseBuffer (1, 300, 2);
    const auto monoNoise = mono;
    voice.process (mono, 1.0f);
    expectIdenticalSamples (mono, monoNoise, 1);

    // So the echo arrives D samples after the impulse, counting only the processed block of 512.
    juce::AudioBuffer<float> rest (2, 1000);
    rest.clear();
    voice.process (rest, 0.0f);
    const auto whole = (int) std::floor (D) - 512;
    EXPECT_NEAR (rest.getSample (0, whole), 1.0 - (D - std::floor (D)), flatTolerance);
}

TEST (DelayVoice, AnEmptyBlockOnlyTakesTheNewTone)
{
    auto voice = preparedVoice (1, 0, 0.3f, 500);
    voice.setTone (0.9f);
    juce::AudioBuffer<float> empty (2, 0);
    voice.process (empty, 1.0f);
    EXPECT_EQ (voice.getToneFilter().getLastTone(), 0.9f);

    // The lines did not move: the same input gives the same output as a fresh voice at tone 0.9.
    auto fresh = preparedVoice (1, 0, 0.3f, 500);
    fresh.setTone (0.9f);
    auto a = noiseBuffer (2, 2000, 4);
    auto b = a;
    processInBlocks (voice, a, 512, 1.0f);
    processInBlocks (fresh, b, 512, 1.0f);
    expectIdenticalSamples (a, b, 2);
}

TEST (DelayVoice, PreparingAgainWithTheSameSeedStartsOverAlike)
{
    auto voice = preparedVoice (0, 1, 0.6f, 300);
    auto noise = noiseBuffer (2, 2048, 6);
    processInBlocks (voice, noise, 512, 1.0f);

    voice.prepare ({ rate, 512, 2 }, seedOf (1));
    auto fresh = preparedVoice (0, 1, 0.6f, 300);
    EXPECT_EQ (voice.getRandomOffset(), fresh.getRandomOffset());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (voice.getDiffuser().getTapDelay (k), fresh.getDiffuser().getTapDelay (k));

    auto a = noiseBuffer (2, 3000, 7);
    auto b = a;
    processInBlocks (voice, a, 300, 1.0f);
    processInBlocks (fresh, b, 300, 1.0f);
    expectIdenticalSamples (a, b, 2);
}

TEST (DelayVoice, MatchesTheLiteralVoiceOnTheFrameworksClassesBitForBit)
{
    // The voice's run-wise loops, own delay lines and filters against the per-sample voice on
    // juce::dsp::DelayLine and IIR::Filter, on noise with every mode, parity, delay and block size.
    std::mt19937 rng (99);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const int delayChoices[] = { 0, 1, 2, 3, 4, 5, 7, 64, 127, 128, 129, 333, 1000, 4321, 288000, 300000, -3 };
    const double rates[] = { 44100.0, 48000.0, 96000.0, 22050.0, 200.0 };

    for (int trial = 0; trial < 60; ++trial)
    {
        const auto sampleRate = rates[(size_t) trial % std::size (rates)];
        const auto seed = trial < 8 ? seedOf (trial % 4) : (int) (rng() % 100000);
        SCOPED_TRACE (testing::Message() << "trial " << trial << " at " << sampleRate << ", seed " << seed);

        DelayVoice ours;
        reference::DelayVoice literal;
        ours.prepare ({ sampleRate, 512, 2 }, seed);
        literal.prepare ({ sampleRate, 512, 2 }, seed);

        for (int block = 0; block < 25; ++block)
        {
            if (block == 0 || rng() % 3 == 0)
            {
                const auto mode = (int) (rng() % 4);
                const auto voiceIndex = (int) (rng() % 4);
                const auto feedback = unit (rng) * 1.3f - 0.1f;
                const auto delay = rng() % 2 == 0 ? delayChoices[rng() % std::size (delayChoices)] : (int) (rng() % 3000);
                ours.mode = literal.mode = mode;
                ours.voiceIndex = literal.voiceIndex = voiceIndex;
                ours.setFeedback (feedback);
                literal.setFeedback (feedback);
                ours.setDelaySamples (delay);
                literal.setDelaySamples (delay);
            }

            // Large tone jumps, and moves just around the 0.001 threshold.
            const auto tone = rng() % 2 == 0 ? unit (rng) * 1.2f - 0.1f : ours.getToneFilter().getLastTone() + (unit (rng) - 0.5f) * 0.004f;
            ours.setTone (tone);
            literal.setTone (tone);

            const auto num = (int) (rng() % 5 == 0 ? 0 : rng() % 1500);
            const auto diffusion = 1.0f - 0.05f * (float) (rng() % 4);
            auto a = noiseBuffer (2, num, rng());
            auto b = a;
            ours.process (a, diffusion);
            literal.process (b, diffusion);

            SCOPED_TRACE (testing::Message() << "block " << block << ", mode " << ours.mode << ", delay " << ours.getDelaySamples());
            expectIdenticalSamples (a, b, 2);
            if (HasFailure())
                return;
        }
    }
}

TEST (DelayVoice, MatchesTheLiteralVoicePastTheLinesWrap)
{
    // Over 288001 samples the lines' buffers wrap; every mode must still match.
    for (const auto mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        DelayVoice ours;
        reference::DelayVoice literal;
        ours.prepare ({ 44100.0, 4096, 2 }, 25838);
        literal.prepare ({ 44100.0, 4096, 2 }, 25838);
        ours.mode = literal.mode = mode;
        ours.voiceIndex = literal.voiceIndex = mode;
        ours.setFeedback (0.7f);
        ours.setTone (0.3f);
        literal.setFeedback (0.7f);
        literal.setTone (0.3f);

        for (int block = 0; block < 75; ++block)
        {
            const auto delay = block < 40 ? 4999 : 287000 + block;
            ours.setDelaySamples (delay);
            literal.setDelaySamples (delay);

            auto a = noiseBuffer (2, 4096, (unsigned) block);
            auto b = a;
            ours.process (a, 0.9f);
            literal.process (b, 0.9f);
            expectIdenticalSamples (a, b, 2);
            if (HasFailure())
                return;
        }
    }
}
