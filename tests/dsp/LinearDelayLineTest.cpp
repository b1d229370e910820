/*
 * Drives our linear delay line and the framework's interpolating line through the same pushes,
 * pops, delay changes and resets, and demands outputs equal to the last bit. LinePair keeps the
 * two lines in step, so a test that touches one of them must do the same to the other before it
 * compares. Pushes and pops move separate positions inside a line, which makes the order and
 * number of calls part of what is compared. The last test relaxes that order on our side and
 * checks how long a run may be read before it is written.
 */
#include "dsp/LinearDelayLine.h"
#include "helpers/AudioFixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using FrameworkLine = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>;

/** Our line and the framework's line driven with the same calls. */
struct LinePair
{
    // The framework line takes its maximum in the constructor, ours through the setter, and both
    // have it before prepare. The channel count goes to both, but the tests drive only channel 0
    // of the framework line.
    LinePair (int maxDelay, juce::uint32 channels)
        : framework (maxDelay)
    {
        ours.setMaximumDelayInSamples (maxDelay);
        framework.prepare ({ 48000.0, 512, channels });
        ours.prepare ({ 48000.0, 512, channels });
    }

    // Compares the delays after both lines have limited them. A failed ASSERT here leaves only
    // this helper, so the calling test still runs on.
    void setDelay (float d)
    {
        framework.setDelay (d);
        ours.setDelay (d);
        ASSERT_EQ (floatBits (ours.getDelay()), floatBits (framework.getDelay()));
    }

    FrameworkLine framework;
    LinearDelayLine ours;
};
} // namespace

TEST (LinearDelayLine, MatchesTheFrameworkLineSampleForSample)
{
    // The fixed seed repeats the same operations on every run, so a reported trial and op can be
    // reached again.
    std::mt19937 rng (20240611);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);
    const int maxDelays[] = { 0, 1, 3, 4, 7, 50, 1102, 5000 };

    for (int trial = 0; trial < 200; ++trial)
    {
        const auto maxDelay = maxDelays[(size_t) trial % std::size (maxDelays)];
        SCOPED_TRACE (testing::Message() << "trial " << trial << ", maximum " << maxDelay);
        LinePair lines (maxDelay, (juce::uint32) (1 + trial % 2));
        // Read back from the line because a small maximum is raised: a requested 1 becomes 3, and
        // the delays drawn below then run from -2 to 6, past both limits.
        const auto top = (float) lines.ours.getMaximumDelayInSamples();
        std::uniform_real_distribution<float> delays (-2.0f, top + 3.0f);

        for (int op = 0; op < 400; ++op)
        {
            // Of eight equal draws two push, two pop and one sets the delay. Reset needs a second
            // draw of one in eight, so it comes about once in 64 operations, some six times per
            // trial.
            switch (rng() % 8)
            {
                case 0: // a fractional, whole, limit or out-of-range delay
                {
                    // The whole array is built before one entry is picked, so each visit draws two
                    // delays from rng whichever entry is used.
                    const float choices[] = { delays (rng), std::floor (delays (rng)), 0.0f, top, top + 1.5f, -1.0f };
                    lines.setDelay (choices[rng() % std::size (choices)]);
                    break;
                }
                // Pushes and pops are drawn independently, so the write and read positions drift
                // apart. The two lines must agree in that state as well.
                case 1:
                case 2:
                {
                    const auto x = signal (rng);
                    lines.framework.pushSample (0, x);
                    lines.ours.pushSample (x);
                    break;
                }
                case 3:
                case 4:
                    ASSERT_EQ (floatBits (lines.ours.popSample()), floatBits (lines.framework.popSample (0))) << "op " << op;
                    break;
                case 5:
                {
                    // Lengths run from 0 to 3 x (maximum + 4) - 1, for example 0 to 11 at maximum
                    // 0, so a block can be empty or go round the buffer more than once.
                    std::vector<float> block (rng() % (size_t) (3 * (maxDelay + 4)));
                    for (auto& x : block)
                    {
                        x = signal (rng);
                        lines.framework.pushSample (0, x);
                    }
                    lines.ours.pushBlock (block.data(), (int) block.size());
                    break;
                }
                case 6:
                {
                    std::vector<float> block (rng() % (size_t) (3 * (maxDelay + 4)));
                    // Popping the whole block from our line first is fine, since nothing is pushed
                    // to either line until both have popped the same number.
                    lines.ours.popBlock (block.data(), (int) block.size());
                    for (size_t i = 0; i < block.size(); ++i)
                        ASSERT_EQ (floatBits (block[i]), floatBits (lines.framework.popSample (0))) << "op " << op << " block sample " << i;
                    break;
                }
                default:
                    if (rng() % 8 == 0)
                    {
                        lines.framework.reset();
                        lines.ours.reset();
                    }
                    break;
            }
        }
    }
}

TEST (LinearDelayLine, KeepsTheFrameworksLimitsAndAStaleDelayAfterANewMaximum)
{
    LinePair lines (10, 2);
    EXPECT_EQ (lines.ours.getMaximumDelayInSamples(), 10);
    lines.setDelay (25.0f);
    EXPECT_EQ (lines.ours.getDelay(), 10.0f);
    lines.setDelay (-3.0f);
    EXPECT_EQ (lines.ours.getDelay(), 0.0f);

    // A maximum below four samples still holds four.
    LinearDelayLine tiny;
    tiny.setMaximumDelayInSamples (1);
    EXPECT_EQ (tiny.getMaximumDelayInSamples(), 3);

    // A delay set before a smaller maximum is read modulo the new buffer, as the framework does.
    lines.setDelay (9.5f);
    lines.framework.setMaximumDelayInSamples (4);
    lines.ours.setMaximumDelayInSamples (4);
    // The rising ramp gives each pushed sample its own value, so a read from the wrong slot shows
    // up. Forty samples go round the small buffer several times.
    for (int i = 0; i < 40; ++i)
    {
        const auto x = (float) (i + 1);
        lines.framework.pushSample (0, x);
        lines.ours.pushSample (x);
        ASSERT_EQ (floatBits (lines.ours.popSample()), floatBits (lines.framework.popSample (0))) << i;
    }
}

TEST (LinearDelayLine, RunsWithinTheLimitsMayBeReadBeforeTheyAreWritten)
{
    // The voice reads a run of samples before writing it; within the limits that gives exactly
    // what the framework line gives with the per-sample order. Both orders, many delays.
    std::mt19937 rng (77);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);

    for (const auto pushFirst : { false, true })
    {
        for (int trial = 0; trial < 300; ++trial)
        {
            const auto maxDelay = 1 + (int) (rng() % 300);
            LinePair lines (maxDelay, 1);
            // A random delay would hardly ever hit the maximum exactly, so every fifth trial sets
            // it.
            const float delay = trial % 5 == 0 ? (float) maxDelay : std::uniform_real_distribution<float> (0.0f, (float) maxDelay) (rng);
            lines.setDelay (delay);
            SCOPED_TRACE (testing::Message() << (pushFirst ? "push first" : "pop first") << ", delay " << delay << " of " << maxDelay);

            // Linear interpolation at a delay of 5.3 needs the inputs 5 and 6 samples back, so a
            // run of up to 5 samples needs nothing from itself. At the maximum the older neighbour
            // wraps round to the slot that push-first order has just written, which a read ahead
            // of the write would miss.
            const auto limit = pushFirst ? lines.ours.pushFirstRunLimit() : lines.ours.popFirstRunLimit();
            if (limit < 1)
            {
                // Only a delay below one sample, or push-first at the very maximum, has no run.
                EXPECT_TRUE (delay < 1.0f || (pushFirst && (int) delay == lines.ours.getMaximumDelayInSamples()));
                continue;
            }

            // The first run can only read the silence left by prepare. Later runs read what
            // earlier ones pushed.
            for (int block = 0; block < 20; ++block)
            {
                const auto run = 1 + (int) (rng() % (size_t) limit);
                std::vector<float> input ((size_t) run), ours ((size_t) run);
                for (auto& x : input)
                    x = signal (rng);

                // Reading before writing is the order under test. It stays the same for both
                // values of pushFirst; only the framework's order below changes.
                lines.ours.popBlock (ours.data(), run);
                lines.ours.pushBlock (input.data(), run);

                for (int i = 0; i < run; ++i)
                {
                    float expected;
                    if (pushFirst)
                    {
                        lines.framework.pushSample (0, input[(size_t) i]);
                        expected = lines.framework.popSample (0);
                    }
                    else
                    {
                        expected = lines.framework.popSample (0);
                        lines.framework.pushSample (0, input[(size_t) i]);
                    }
                    ASSERT_EQ (floatBits (ours[(size_t) i]), floatBits (expected)) << "block " << block << " sample " << i;
                }
            }
        }
    }
}
