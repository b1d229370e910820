/*
 * Drives the whole processor with randomised parameters, block lengths and tempo and counts the
 * heap allocations made while processBlock runs. The first test proves that the counter notices
 * both new and malloc, which the zero in the second test depends on. The third prices one tone
 * design and predicts from the parameter values how many designs the blocks need. In the block
 * loops a counter is created only after the parameters have been moved, so setup work stays out of
 * the totals.
 */
#include "helpers/AllocationCounter.h"
#include "helpers/AudioFixtures.h"
#include "helpers/FixedTempoPlayHead.h"
#include "helpers/PreparedProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <random>

namespace
{
// Keeps the compiler from dropping an allocation it could prove unused.
void* volatile sink = nullptr;

/** Moves every parameter the audio path reads, except the tones, to a random value. */
void moveParameters (PreparedProcessor& p, std::mt19937& rng, bool linesMayGoOff)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
    {
        const auto& ids = ParameterIDs::lines[i];
        const auto lowestNote = linesMayGoOff ? 0 : 1;
        // With linesMayGoOff, 0 + rng() % 19 gives notes 0 to 18; without it, 1 + rng() % 18 gives
        // 1 to 18, leaving out note 0, which the last test reads as a line being off.
        p.set (ids.note, (float) (lowestNote + (int) (rng() % (size_t) (19 - lowestNote))));
        p.set (ids.mode, (float) (rng() % 3));
        p.set (ids.feedback, unit (rng) * 0.95f);
        p.set (ids.volume, unit (rng));
    }
    p.set (ParameterIDs::mix, unit (rng));
}

// Points view at the start of storage without copying, so numSamples must not exceed the storage
// length, and each block takes in whatever the previous one left there. The loops call it while a
// counter is live, so it must not allocate either.
juce::AudioBuffer<float>& blockOf (juce::AudioBuffer<float>& storage, int numSamples, juce::AudioBuffer<float>& view)
{
    view.setDataToReferTo (storage.getArrayOfWritePointers(), 2, numSamples);
    return view;
}
} // namespace

TEST (RealTimeSafety, TheCounterSeesNewAndMalloc)
{
    AllocationCounter counter;
    sink = new int (3);
    delete static_cast<int*> (sink);
    juce::HeapBlock<float> block (100);
    sink = block.get();
    EXPECT_GE (counter.count(), 2);
}

TEST (RealTimeSafety, ProcessBlockAllocatesNothingWhileTheTonesStand)
{
    for (const auto numInputs : { 2, 1 })
    {
        SCOPED_TRACE (numInputs);
        PreparedProcessor p (48000.0, 512, numInputs);
        FixedTempoPlayHead head (120.0);
        p.processor.setPlayHead (&head);
        std::mt19937 rng (1234);

        for (int i = 0; i < 4; ++i)
            p.set (ParameterIDs::lines[i].tone, 0.1f + 0.2f * (float) i);

        auto storage = noiseBuffer (2, 3000, 5);
        juce::AudioBuffer<float> view;
        juce::MidiBuffer midi;

        // One block with every line on designs the tone coefficients; from then on the tones stand.
        p.process (blockOf (storage, 512, view));

        long allocations = 0;
        for (int block = 0; block < 600; ++block)
        {
            moveParameters (p, rng, true);
            head.bpm = rng() % 5 == 0 ? std::optional<double>() : std::optional<double> (40.0 + (double) (rng() % 200));
            const auto num = (int) (rng() % 3000); // empty, short and longer than prepared

            AllocationCounter counter;
            p.processor.processBlock (blockOf (storage, num, view), midi);
            allocations += counter.count();
        }

        EXPECT_EQ (allocations, 0);
    }
}

TEST (RealTimeSafety, OnlyTheNewToneCoefficientSetsAllocate)
{
    // What one design of the two shelves costs, measured on the framework's own calls.
    long perDesign = 0;
    {
        AllocationCounter counter;
        using C = juce::dsp::IIR::Coefficients<float>;
        auto low = C::makeLowShelf (48000.0, 250.0f, 0.707f, 1.5f);
        auto high = C::makeHighShelf (48000.0, 8000.0f, 0.707f, 0.5f);
        sink = low.get();
        sink = high.get();
        perDesign = counter.count();
    }
    ASSERT_GT (perDesign, 0);

    PreparedProcessor p;
    std::mt19937 rng (99);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    auto storage = noiseBuffer (2, 2000, 6);
    juce::AudioBuffer<float> view;
    juce::MidiBuffer midi;

    // Each line designs anew in a block where it runs and its tone moved by more than 0.001.
    float lastTone[4] = { 0.5f, 0.5f, 0.5f, 0.5f };
    long designs = 0, allocations = 0;

    for (int block = 0; block < 400; ++block)
    {
        moveParameters (p, rng, true);
        for (int i = 0; i < 4; ++i)
            if (rng() % 3 == 0)
                p.set (ParameterIDs::lines[i].tone, unit (rng));

        for (int i = 0; i < 4; ++i)
        {
            const auto& ids = ParameterIDs::lines[i];
            const auto tone = p.processor.parameters.getRawParameterValue (ids.tone)->load();
            const auto on = (int) p.processor.parameters.getRawParameterValue (ids.note)->load() != 0;
            // lastTone moves only when a design is counted, so small steps add up: from 0.5, a
            // tone of 0.5006 designs nothing, but a following 0.5012 differs by 0.0012 and does. A
            // line that is off keeps its old value and is compared again once it is on.
            if (on && std::abs (tone - lastTone[i]) > 0.001f)
            {
                ++designs;
                lastTone[i] = tone;
            }
        }

        AllocationCounter counter;
        p.processor.processBlock (blockOf (storage, (int) (rng() % 2000), view), midi);
        allocations += counter.count();
    }

    // Without a minimum, a run with no designs would pass the equality below as 0 == 0.
    EXPECT_GT (designs, 50);
    EXPECT_EQ (allocations, designs * perDesign);
}
