#include "helpers/FixedTempoPlayHead.h"
#include "helpers/PreparedProcessor.h"
#include "helpers/ProcessorInspector.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
int noteSamples (const juce::String& noteName, double bpm, double sampleRate)
{
    return ProcessorInspector::noteIndexToSamples (noteNames.indexOf (noteName) - 1, bpm, sampleRate);
}

void processSilence (PreparedProcessor& p, int numSamples = 64)
{
    juce::AudioBuffer<float> block (2, numSamples);
    block.clear();
    p.process (block);
}
} // namespace

TEST (HostTempo, NoteLengthsAtCommonTempos)
{
    struct Case
    {
        const char* note;
        double bpm, sampleRate;
        int expected;
    };
    // beats x (60000 / bpm) ms x rate / 1000, truncated.
    const Case cases[] = {
        { "1/4", 120.0, 44100.0, 22050 }, // 1 x 500 ms
        { "1/4T", 120.0, 44100.0, 14700 }, // 0.6666667 x 500 x 44.1 = 14700.0004
        { "1/8D", 120.0, 44100.0, 16537 }, // 0.75 x 500 x 44.1 = 16537.5
        { "1/32T", 120.0, 44100.0, 1837 }, // 0.083333336 x 500 x 44.1 = 1837.5
        { "1", 120.0, 48000.0, 96000 }, // 2 s
        { "1/16", 120.0, 48000.0, 6000 }, // 125 ms
        { "1/32T", 120.0, 48000.0, 2000 }, // 41.67 ms
        { "1/4", 133.0, 44100.0, 19894 }, // 451.13 ms = 19894.7
        { "1", 40.0, 48000.0, 288000 }, // 6 s, the longest a line takes
        { "1D", 40.0, 48000.0, 432000 }, // 9 s, cut by the line, not here
        { "1", 60.0, 96000.0, 384000 }, // 4 s
        { "1/2D", 60.0, 96000.0, 288000 }, // 3 s
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.note << " at " << c.bpm << " BPM, " << c.sampleRate << " Hz");
        EXPECT_EQ (noteSamples (c.note, c.bpm, c.sampleRate), c.expected);
    }
}

TEST (HostTempo, IndicesOutsideTheTableGiveNoDelay)
{
    for (const auto index : { -1, 18, 19, 1000, std::numeric_limits<int>::min() })
        EXPECT_EQ (ProcessorInspector::noteIndexToSamples (index, 120.0, 48000.0), 0) << index;
}

TEST (HostTempo, TemposFarBelowOneBeatPerMinuteGiveTheLargestInt)
{
    // "1D" at 1e-9 BPM: 6 x 6e13 ms x 48 = 1.7e16 samples.
    EXPECT_EQ (noteSamples ("1D", 1.0e-9, 48000.0), std::numeric_limits<int>::max());
}

TEST (HostTempo, FollowsOnlyAPositiveHostTempo)
{
    PreparedProcessor p;
    ProcessorInspector inspect (p.processor);
    FixedTempoPlayHead head;

    struct Step
    {
        const char* what;
        bool attach, hasPosition;
        std::optional<double> bpm;
        double expectedBpm, expectedPublished;
    };
    // The tempo sticks at the last positive one; what is published says what the host gave this block.
    const Step steps[] = {
        { "no play head", false, true, {}, 120.0, 0.0 },
        { "133.5 BPM", true, true, 133.5, 133.5, 133.5 },
        { "no position", true, false, {}, 133.5, 0.0 },
        { "no tempo", true, true, {}, 133.5, 0.0 },
        { "0 BPM", true, true, 0.0, 133.5, 0.0 },
        { "negative", true, true, -90.0, 133.5, 0.0 },
        { "87.25 BPM", true, true, 87.25, 87.25, 87.25 },
        { "play head gone", false, true, {}, 87.25, 0.0 },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        head.hasPosition = s.hasPosition;
        head.bpm = s.bpm;
        p.processor.setPlayHead (s.attach ? &head : nullptr);
        processSilence (p);
        EXPECT_EQ (inspect.currentBpm(), s.expectedBpm);
        EXPECT_EQ (p.processor.hostBpm.load(), s.expectedPublished);
    }

    // Preparing again goes back to 120.
    p.processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (inspect.currentBpm(), 120.0);
}

TEST (HostTempo, ANewTempoReachesEveryLineAtTheNextBlock)
{
    PreparedProcessor p;
    FixedTempoPlayHead head (120.0);
    p.processor.setPlayHead (&head);

    // Default notes 1/16, 1/8, 1/4, 1/2 at 48 kHz.
    processSilence (p);
    const int at120[] = { 6000, 12000, 24000, 48000 };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (p.processor.voices[i].getDelaySamples(), at120[i]) << i;

    // At 121 BPM a beat is 23801.65 samples: 5950.41, 11900.83, 23801.65, 47603.31.
    head.bpm = 121.0;
    processSilence (p);
    const int at121[] = { 5950, 11900, 23801, 47603 };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (p.processor.voices[i].getDelaySamples(), at121[i]) << i;
    EXPECT_EQ (p.processor.hostBpm.load(), 121.0);
}
