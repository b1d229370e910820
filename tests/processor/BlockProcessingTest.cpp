#include "dsp/DelayVoice.h"
#include "helpers/AudioFixtures.h"
#include "helpers/PreparedProcessor.h"
#include "helpers/ProcessorInspector.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
// The default notes 1/16, 1/8, 1/4 and 1/2 at 120 BPM and 48 kHz.
constexpr std::array<int, 4> defaultDelays { 6000, 12000, 24000, 48000 };

float raw (MORVELTAAudioProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

/** What the processor must give, built from four voices of our own prepared with the seeds
    10000 + 7919 i and the mix written out sample by sample: out = dry (1 - m) + sum of line x volume x m. */
juce::AudioBuffer<float> expectedOutput (const juce::AudioBuffer<float>& input, int blockSize, MORVELTAAudioProcessor& processor)
{
    // The processor flushes denormals for the whole block; so must the sums here.
    juce::ScopedNoDenormals noDenormals;
    std::array<DelayVoice, 4> voices;
    for (int i = 0; i < 4; ++i)
        voices[(size_t) i].prepare ({ 48000.0, (juce::uint32) blockSize, 2 }, 10000 + 7919 * i);

    auto output = input;
    const auto mix = raw (processor, ParameterIDs::mix);

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto num = juce::jmin (blockSize, input.getNumSamples() - start);
        juce::AudioBuffer<float> wet (2, num);
        wet.clear();

        for (int i = 0; i < 4; ++i)
        {
            const auto& ids = ParameterIDs::lines[i];
            if ((int) raw (processor, ids.note) == 0)
                continue;

            auto& voice = voices[(size_t) i];
            voice.mode = (int) raw (processor, ids.mode);
            voice.voiceIndex = i;
            voice.setFeedback (raw (processor, ids.feedback));
            voice.setTone (raw (processor, ids.tone));
            voice.setDelaySamples (defaultDelays[(size_t) i]);

            juce::AudioBuffer<float> line (2, num);
            for (int ch = 0; ch < 2; ++ch)
                line.copyFrom (ch, 0, input, ch, start, num);
            voice.process (line, 1.0f - 0.05f * (float) i);

            const auto volume = raw (processor, ids.volume);
            for (int ch = 0; ch < 2; ++ch)
                for (int k = 0; k < num; ++k)
                    wet.setSample (ch, k, wet.getSample (ch, k) + line.getSample (ch, k) * volume);
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < num; ++k)
                output.setSample (ch, start + k, input.getSample (ch, start + k) * (1.0f - mix) + wet.getSample (ch, k) * mix);
    }

    return output;
}

/** An impulse followed by noise, so echoes and their sums both show. */
juce::AudioBuffer<float> testSignal (int numSamples)
{
    auto signal = noiseBuffer (2, numSamples, 31, 0.3f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 3000; ++i)
            signal.setSample (ch, i, i == 0 ? 1.0f : 0.0f);
    return signal;
}
} // namespace

TEST (BlockProcessing, EachModeGivesTheMixOfItsFourLines)
{
    // Defaults first (Standard, mix 1: the wet sum alone), then each mode, other mixes and volumes.
    struct Case
    {
        const char* name;
        int mode;
        float mix, feedback, tone;
        bool mixedVolumes;
    };
    const Case cases[] = {
        { "defaults", 0, 1.0f, 0.3f, 0.5f, false },
        { "ping-pong", 1, 1.0f, 0.6f, 0.5f, false },
        { "offset", 2, 1.0f, 0.6f, 0.5f, false },
        { "standard, mix 0.25", 0, 0.25f, 0.4f, 0.2f, true },
        { "ping-pong, mix 0.7", 1, 0.7f, 0.8f, 0.9f, true },
        { "offset, mix 0.5", 2, 0.5f, 0.95f, 0.35f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PreparedProcessor p;
        if (std::string (c.name) != "defaults")
        {
            for (int i = 0; i < 4; ++i)
            {
                const auto& ids = ParameterIDs::lines[i];
                p.set (ids.mode, (float) c.mode);
                p.set (ids.feedback, c.feedback);
                p.set (ids.tone, c.tone);
                p.set (ids.volume, c.mixedVolumes ? 0.2f + 0.25f * (float) i : 0.5f);
            }
            p.set (ParameterIDs::mix, c.mix);
        }

        auto buffer = testSignal (60000);
        const auto expected = expectedOutput (buffer, 512, p.processor);
        p.processInBlocks (buffer, 512);
        expectEqualSamples (buffer, expected, 2);

        if (std::string (c.name) == "defaults")
        {
            EXPECT_EQ (buffer.getSample (0, 0), 0.0f); // no dry signal at mix 1
        }
    }
}

TEST (BlockProcessing, MixZeroPassesTheInputWhileTheLinesKeepFilling)
{
    PreparedProcessor p;
    p.set (ParameterIDs::mix, 0.0f);

    auto first = testSignal (4000);
    const auto original = first;
    p.process (first);
    expectIdenticalSamples (first, original, 2);

    // Raising the mix brings in the echoes of what passed at mix 0: line 1's first echo
    // (volume 0.5) lands at 6000 + 1.79 samples, that is 2001 samples into the next block.
    p.set (ParameterIDs::mix, 1.0f);
    juce::AudioBuffer<float> next (2, 4000);
    next.clear();
    p.process (next);
    EXPECT_GT (std::abs (next.getSample (0, 2001)), 0.05f);
    EXPECT_EQ (next.getSample (0, 1000), 0.0f);
}

TEST (BlockProcessing, AllLinesOffLeaveTheInputTimesOneMinusMix)
{
    for (const auto mix : { 1.0f, 0.4f, 0.0f })
    {
        SCOPED_TRACE (mix);
        PreparedProcessor p;
        p.onlyLines ({});
        p.set (ParameterIDs::mix, mix);
        const auto m = raw (p.processor, ParameterIDs::mix);

        auto buffer = noiseBuffer (2, 2000, 12);
        auto expected = buffer;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 2000; ++i)
                expected.setSample (ch, i, expected.getSample (ch, i) * (1.0f - m));

        p.processInBlocks (buffer, 500);
        expectEqualSamples (buffer, expected, 2);
        EXPECT_EQ (p.processor.outputActive.load(), mix < 1.0f);
    }
}

TEST (BlockProcessing, MonoInputFeedsBothChannelsFirst)
{
    PreparedProcessor mono (48000.0, 512, 1);
    ASSERT_EQ (mono.processor.getTotalNumInputChannels(), 1);
    PreparedProcessor stereo;

    // Whatever the host leaves in channel 1 is replaced by channel 0.
    auto monoBuffer = noiseBuffer (2, 20000, 40);
    auto dualMono = monoBuffer;
    dualMono.copyFrom (1, 0, dualMono, 0, 0, 20000);

    mono.processInBlocks (monoBuffer, 512);
    stereo.processInBlocks (dualMono, 512);
    expectIdenticalSamples (monoBuffer, dualMono, 2);

    // At mix 0 both channels carry the input.
    mono.set (ParameterIDs::mix, 0.0f);
    auto passed = noiseBuffer (2, 512, 41);
    const auto input = passed;
    mono.process (passed);
    for (int i = 0; i < 512; ++i)
    {
        ASSERT_EQ (passed.getSample (0, i), input.getSample (0, i));
        ASSERT_EQ (passed.getSample (1, i), input.getSample (0, i));
    }
}

TEST (BlockProcessing, AFrozenOrSilencedLineResumesItsEchoes)
{
    // Line 1 alone, Ping-Pong, feedback 0: an impulse comes back on the left at D = 6000 + 1.7916267
    // in float (6001.7915), split between samples 6001 and 6002, times the line's volume 1.
    const auto D = 6000.0f + 1.7916267f;
    const auto fraction = D - std::floor (D);
    struct Case
    {
        const char* name;
        bool noteOff; // else volume 0
        int pausedSamples, echoIndex;
    };
    const Case cases[] = {
        { "note off: the line stands still", true, 20000, 6001 + 20000 },
        { "volume 0: the line runs on", false, 2000, 6001 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PreparedProcessor p;
        p.onlyLines ({ 0 });
        p.set (ParameterIDs::delay1Mode, 1.0f);
        p.set (ParameterIDs::delay1Feedback, 0.0f);
        p.set (ParameterIDs::delay1Volume, 1.0f);

        auto output = impulseBuffer (2, 40000, { 0, 1 });
        juce::AudioBuffer<float> head (output.getArrayOfWritePointers(), 2, 0, 3000);
        juce::AudioBuffer<float> paused (output.getArrayOfWritePointers(), 2, 3000, c.pausedSamples);
        juce::AudioBuffer<float> tail (output.getArrayOfWritePointers(), 2, 3000 + c.pausedSamples, 40000 - 3000 - c.pausedSamples);

        p.processInBlocks (head, 512);
        if (c.noteOff)
            p.set (ParameterIDs::delay1Note, 0.0f);
        else
            p.set (ParameterIDs::delay1Volume, 0.0f);
        p.processInBlocks (paused, 512);
        p.setNote (0, "1/16");
        p.set (ParameterIDs::delay1Volume, 1.0f);
        p.processInBlocks (tail, 512);

        EXPECT_NEAR (output.getSample (0, c.echoIndex), 1.0f - fraction, 1.0e-5f);
        EXPECT_NEAR (output.getSample (0, c.echoIndex + 1), fraction, 1.0e-5f);
        EXPECT_NEAR (output.getSample (0, c.echoIndex - 1), 0.0f, 1.0e-5f);
    }
}

TEST (BlockProcessing, BlockSizesDoNotChangeTheSound)
{
    // Empty, short, exact and longer-than-prepared blocks: every line advances by exactly each
    // block's samples, so the output is the same as in steady 512-sample blocks.
    PreparedProcessor steady, irregular;
    ProcessorInspector inspect (irregular.processor);
    const auto* dryMemory = inspect.dryBuffer().getReadPointer (0);

    for (auto* p : { &steady, &irregular })
        for (int i = 0; i < 4; ++i)
            p->set (ParameterIDs::lines[i].mode, (float) (i % 3));

    auto a = testSignal (30000);
    auto b = a;
    steady.processInBlocks (a, 512);

    const int sizes[] = { 0, 1, 100, 511, 512, 513, 2048, 0, 1500, 5000, 7 };
    auto start = 0;
    for (auto k = 0; start < b.getNumSamples(); ++k)
    {
        const auto num = juce::jmin (sizes[(size_t) k % std::size (sizes)], b.getNumSamples() - start);
        juce::AudioBuffer<float> block (b.getArrayOfWritePointers(), 2, start, num);
        irregular.process (block);
        start += num;
    }

    expectIdenticalSamples (b, a, 2);
    EXPECT_EQ (inspect.dryBuffer().getNumSamples(), 512);
    EXPECT_EQ (inspect.dryBuffer().getReadPointer (0), dryMemory);
}

TEST (BlockProcessing, OutputActiveFollowsTheRmsOfChannelZero)
{
    // All lines off and mix 0 pass the input, so channel 0's RMS is the input's. One sample a in a
    // block of 64 gives sqrt (a^2 / 64) = a / 8 exactly, so a = 8 x 0.001 sits on the threshold.
    const auto onThreshold = 8.0f * 0.001f;
    struct Case
    {
        const char* name;
        int numSamples;
        float amplitude;
        bool active;
    };
    const Case cases[] = {
        { "loud", 64, 0.5f, true },
        { "exactly 0.001", 64, onThreshold, false },
        { "just above", 64, std::nextafter (onThreshold, 1.0f), true },
        { "one sample at 0.001", 1, 0.001f, false },
        { "one sample just above", 1, std::nextafter (0.001f, 1.0f), true },
        { "silence", 64, 0.0f, false },
        { "loud again", 64, -0.5f, true },
        { "empty block", 0, 0.0f, false },
    };

    PreparedProcessor p;
    p.onlyLines ({});
    p.set (ParameterIDs::mix, 0.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AudioBuffer<float> block (2, c.numSamples);
        block.clear();
        if (c.numSamples > 0)
            block.setSample (0, c.numSamples - 1, c.amplitude);
        p.process (block);
        EXPECT_EQ (p.processor.outputActive.load(), c.active);
    }
}

TEST (BlockProcessing, AOneChannelBufferIsLeftAloneWithTheFlag)
{
    PreparedProcessor p;
    p.set (ParameterIDs::mix, 0.0f);
    auto loud = noiseBuffer (2, 512, 50);
    p.process (loud);
    ASSERT_TRUE (p.processor.outputActive.load());

    auto mono = noiseBuffer (1, 512, 51);
    const auto original = mono;
    p.process (mono);
    expectIdenticalSamples (mono, original, 1);
    EXPECT_TRUE (p.processor.outputActive.load());
}

TEST (BlockProcessing, EveryPreparationStartsTheLinesOverAlike)
{
    PreparedProcessor used, fresh;
    auto noise = noiseBuffer (2, 10000, 60);
    used.processInBlocks (noise, 512);
    used.processor.prepareToPlay (48000.0, 512);

    auto a = testSignal (20000);
    auto b = a;
    used.processInBlocks (a, 512);
    fresh.processInBlocks (b, 512);
    expectIdenticalSamples (a, b, 2);
}
