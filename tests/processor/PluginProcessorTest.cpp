/*
 * Exercises the processor through the calls a host makes: queries, bus layouts, prepare, process
 * and release. ProcessorInspector gives the tests access to the work buffers and the current
 * tempo, which the host interface doesn't show. Several tests depend on the order of calls,
 * because they check what a second prepare or a release keeps and what it resets. Each test builds
 * its own processor, so no state carries over between them.
 */
#include "processor/PluginProcessor.h"
#include "helpers/ProcessorInspector.h"

#include <gtest/gtest.h>

#include <memory>

TEST (PluginProcessor, AnswersTheSmallQuestions)
{
    MORVELTAAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("MORVELTA"));
    // Six seconds is also the longest delay a line takes, such as a whole note at 40 BPM: 4 beats
    // of 1.5 s.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 6.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), juce::String());
    EXPECT_EQ (processor.getProgramName (7), juce::String());
    EXPECT_FALSE (processor.outputActive.load());

    // There is a single unnamed program, so selecting or renaming one must have no effect, even
    // with an index out of range.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), juce::String());
}

TEST (PluginProcessor, DeclaresStereoInputAndOutputBuses)
{
    MORVELTAAudioProcessor processor;
    // These stop the test on a wrong count, since getBus() returns null for a bus that doesn't
    // exist and the lines below dereference it.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (processor.getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabled());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabled());
}

// The number of channels decides, not the speaker names: two discrete channels pass just like
// stereo, on either side. A disabled bus has no channels and is refused.
TEST (PluginProcessor, SupportsOneOrTwoInputsIntoExactlyTwoOutputs)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        Set in, out;
        bool supported;
    };
    const Case cases[] = {
        { "mono to stereo", Set::mono(), Set::stereo(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "two discrete outputs", Set::stereo(), Set::discreteChannels (2), true },
        { "two discrete inputs", Set::discreteChannels (2), Set::stereo(), true },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "mono to mono", Set::mono(), Set::mono(), false },
        { "input disabled", Set::disabled(), Set::stereo(), false },
        { "output disabled", Set::stereo(), Set::disabled(), false },
        { "three inputs", Set::createLCR(), Set::stereo(), false },
        { "three outputs", Set::stereo(), Set::createLCR(), false },
        { "quad on both sides", Set::quadraphonic(), Set::quadraphonic(), false },
        { "5.1 out", Set::stereo(), Set::create5point1(), false },
    };

    MORVELTAAudioProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported);
    }

    // A layout without any bus entries must be refused too, rather than read as a default.
    juce::AudioProcessor::BusesLayout noBuses;
    EXPECT_FALSE (processor.isBusesLayoutSupported (noBuses));
}

TEST (PluginProcessor, PrepareSizesTheWorkBuffersAndKeepsTheirMemory)
{
    MORVELTAAudioProcessor processor;
    ProcessorInspector inspect (processor);
    EXPECT_EQ (inspect.dryBuffer().getNumChannels(), 0);

    processor.prepareToPlay (48000.0, 512);

    for (const auto* buffer : { &inspect.dryBuffer(), &inspect.wetBuffer(), &inspect.lineBuffer() })
    {
        EXPECT_EQ (buffer->getNumChannels(), 2);
        EXPECT_EQ (buffer->getNumSamples(), 512);
    }

    // Taken after the first prepare, to be compared once the processor has been released and
    // prepared again. The same block size at another sample rate must reuse the allocation.
    const auto* dryMemory = inspect.dryBuffer().getReadPointer (0);
    const auto* wetMemory = inspect.wetBuffer().getReadPointer (0);
    const auto* lineMemory = inspect.lineBuffer().getReadPointer (0);

    processor.releaseResources();
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (inspect.dryBuffer().getReadPointer (0), dryMemory);
    EXPECT_EQ (inspect.wetBuffer().getReadPointer (0), wetMemory);
    EXPECT_EQ (inspect.lineBuffer().getReadPointer (0), lineMemory);

    // Growing to 1024 samples may move the memory, so only the sizes are checked from here on.
    processor.prepareToPlay (44100.0, 1024);
    for (const auto* buffer : { &inspect.dryBuffer(), &inspect.wetBuffer(), &inspect.lineBuffer() })
    {
        EXPECT_EQ (buffer->getNumChannels(), 2);
        EXPECT_EQ (buffer->getNumSamples(), 1024);
    }
}

TEST (PluginProcessor, ReleaseResourcesZeroesTheWorkBuffers)
{
    MORVELTAAudioProcessor processor;
    ProcessorInspector inspect (processor);
    processor.prepareToPlay (48000.0, 64);

    // A block of constant 0.25 runs first, so that the release has processed audio to clear.
    juce::AudioBuffer<float> block (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            block.setSample (ch, i, 0.25f);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);

    processor.releaseResources();
    // Release must silence the buffers without freeing them. With no channels left, the loop below
    // would pass without checking anything.
    EXPECT_EQ (inspect.dryBuffer().getNumSamples(), 64);
    for (const auto* buffer : { &inspect.dryBuffer(), &inspect.wetBuffer(), &inspect.lineBuffer() })
        for (int ch = 0; ch < buffer->getNumChannels(); ++ch)
            EXPECT_EQ (buffer->findMinMax (ch, 0, buffer->getNumSamples()), juce::Range<float> (0.0f, 0.0f));
}

TEST (PluginProcessor, PrepareSetsTheTempoBackTo120Bpm)
{
    MORVELTAAudioProcessor processor;
    ProcessorInspector inspect (processor);
    EXPECT_DOUBLE_EQ (inspect.currentBpm(), 120.0);

    processor.prepareToPlay (48000.0, 256);
    // Moves the tempo away from 120 first, otherwise the second prepare would pass without
    // resetting it.
    inspect.setCurrentBpm (87.5);
    processor.prepareToPlay (48000.0, 256);
    EXPECT_DOUBLE_EQ (inspect.currentBpm(), 120.0);
}

TEST (PluginProcessor, PrepareLeavesParameterValuesAndTheFlagAlone)
{
    MORVELTAAudioProcessor processor;
    auto* mix = processor.parameters.getParameter ("mix");
    // The mix range is 0 to 1 and linear, so the host value 0.25 is also the raw value read below.
    mix->setValueNotifyingHost (0.25f);
    // The flag starts out false, so finding it true afterwards shows that prepare didn't write to
    // it.
    processor.outputActive = true;

    processor.prepareToPlay (44100.0, 128);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("mix")->load(), 0.25f);
    EXPECT_TRUE (processor.outputActive.load());
}

// Without a prepare the work buffers have no channels, so a block has to pass through unchanged,
// sample for sample.
TEST (PluginProcessor, BlockBeforePrepareLeavesTheAudioAlone)
{
    MORVELTAAudioProcessor processor;
    juce::AudioBuffer<float> block (2, 300);
    // A ramp from 0 to 0.16 that repeats every 17 samples, with the right channel inverted, so
    // swapped, summed or shifted channels would show up as well as silence.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 300; ++i)
            block.setSample (ch, i, (float) (i % 17) * 0.01f * (ch == 0 ? 1.0f : -1.0f));
    juce::AudioBuffer<float> original (block);

    juce::MidiBuffer midi;
    processor.processBlock (block, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ (block.getSample (ch, i), original.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

TEST (PluginProcessor, FactoryMakesAProcessor)
{
    // The factory returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<MORVELTAAudioProcessor*> (processor.get()), nullptr);
    EXPECT_EQ (processor->getParameters().size(), 26);
}
