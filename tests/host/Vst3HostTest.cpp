/*
 * Takes the plug-in through what a host does with it: scanning, choosing a bus layout, listing
 * parameters, saving and restoring state, and processing audio. The fixture creates a new instance
 * for each of its tests, so changes made by one never reach the next. It does not prepare the
 * instance; the tests that process audio do so themselves, with the rate and block size they need.
 * Parameters are mostly set by display name, so the names in the table below matter to the other
 * tests too.
 */
#include "helpers/ParameterSnapshot.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** What a host shows: every parameter's name and its default text, in host order. */
struct ExpectedParameter
{
    const char* name;
    const char* defaultText; // null for the wrapper's own bypass
};

// Row i is compared with parameter i, so a parameter that is added, removed or moved needs the
// same change here. The texts are those of an untouched instance.
const ExpectedParameter expectedParameters[] = {
    { "Delay 1 Enabled", "On" },
    { "Delay 1 Note", "1/16" },
    { "Delay 1 Mode", "Standard" },
    { "Delay 1 Feedback", "29%" },
    { "Delay 1 Tone", "Neutral" },
    { "Delay 1 Volume", "50%" },
    { "Delay 2 Enabled", "On" },
    { "Delay 2 Note", "1/8" },
    { "Delay 2 Mode", "Standard" },
    { "Delay 2 Feedback", "29%" },
    { "Delay 2 Tone", "Neutral" },
    { "Delay 2 Volume", "50%" },
    { "Delay 3 Enabled", "On" },
    { "Delay 3 Note", "1/4" },
    { "Delay 3 Mode", "Standard" },
    { "Delay 3 Feedback", "29%" },
    { "Delay 3 Tone", "Neutral" },
    { "Delay 3 Volume", "50%" },
    { "Delay 4 Enabled", "On" },
    { "Delay 4 Note", "1/2" },
    { "Delay 4 Mode", "Standard" },
    { "Delay 4 Feedback", "29%" },
    { "Delay 4 Tone", "Neutral" },
    { "Delay 4 Volume", "50%" },
    { "Mix", "100%" },
    { "Tempo Override BPM", "120 BPM" },
    { "Bypass", nullptr },
};

class LoadedPlugin : public testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        instance = HostedPlugin::create (48000.0, 512, error);
        // A fatal failure here keeps the test body from running, so the tests can use instance
        // without checking it.
        ASSERT_NE (instance, nullptr) << error;
    }

    std::vector<float> values() const { return parameterSnapshot (*instance); }
    juce::MemoryBlock state() const { return HostedPlugin::savedState (*instance); }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST (Vst3Host, ScanFindsOneDelayEffect)
{
    const auto found = HostedPlugin::scan();
    ASSERT_EQ (found.size(), 1) << HostedPlugin::modulePath();

    const auto& d = *found[0];
    EXPECT_EQ (d.name, juce::String ("MORVELTA"));
    EXPECT_EQ (d.descriptiveName, juce::String ("MORVELTA"));
    EXPECT_EQ (d.manufacturerName, juce::String ("ZELWYN AUDIO"));
    EXPECT_EQ (d.version, juce::String ("1.4.0"));
    EXPECT_EQ (d.pluginFormatName, juce::String ("VST3"));
    EXPECT_TRUE (d.category.contains ("Delay")) << d.category;
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST_F (LoadedPlugin, OffersStereoAndAcceptsMonoIn)
{
    EXPECT_EQ (instance->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance->getMainBusNumOutputChannels(), 2);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());

    using Set = juce::AudioChannelSet;
    // Builds a layout with one input bus and one output bus.
    auto layout = [] (const Set& in, const Set& out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };

    // These four calls only ask whether a layout would do: stereo output is accepted from stereo
    // or mono input, while stereo to mono and 5.1 are refused.
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout (Set::create5point1(), Set::create5point1())));

    // This one applies the layout, so the channel counts must follow it: one in, two out.
    EXPECT_TRUE (instance->setBusesLayout (layout (Set::mono(), Set::stereo())));
    EXPECT_EQ (instance->getMainBusNumInputChannels(), 1);
    EXPECT_EQ (instance->getMainBusNumOutputChannels(), 2);
}

TEST_F (LoadedPlugin, ShowsTheParametersInOrderWithTheWrappersBypassLast)
{
    const auto& params = instance->getParameters();
    // Fatal on a mismatch, since the loop indexes the table by parameter number.
    ASSERT_EQ (params.size(), (int) std::size (expectedParameters));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.name);
        EXPECT_EQ (params[i]->getName (100), juce::String (expected.name));
        EXPECT_TRUE (params[i]->isAutomatable());

        if (expected.defaultText != nullptr)
            EXPECT_EQ (params[i]->getCurrentValueAsText(), juce::String (expected.defaultText));
    }

    // Compares pointers: the host must recognise the last parameter itself as its bypass, not just
    // one with that name.
    EXPECT_EQ (instance->getBypassParameter(), params.getLast());
}

// Changes parameters of several kinds, saves, and loads the state into a second instance. That one
// is created with another sample rate and block size, so the restored values must not depend on
// either.
TEST_F (LoadedPlugin, StateSavedThroughTheHostRestoresEveryValue)
{
    const auto defaults = values();

    // Entry 3 of 19 is sent as 3 / 18 = 0.1667 and must come back as the text "1D" below; entry 2
    // of 3 is sent as 2 / 2 = 1.
    HostedPlugin::setChoice (*instance, "Delay 2 Note", 3, 19);
    HostedPlugin::setChoice (*instance, "Delay 4 Mode", 2, 3);
    HostedPlugin::setNormalised (*instance, "Delay 1 Enabled", 0.0f);
    HostedPlugin::setNormalised (*instance, "Delay 3 Tone", 0.25f);
    HostedPlugin::setNormalised (*instance, "Mix", 0.4f);
    HostedPlugin::setNormalised (*instance, "Tempo Override BPM", 0.5f);
    const auto changed = values();
    // Without this, changes that had no effect would let the comparison pass on defaults alone.
    ASSERT_NE (changed, defaults);
    EXPECT_EQ (HostedPlugin::parameterNamed (*instance, "Delay 2 Note")->getCurrentValueAsText(), juce::String ("1D"));

    const auto saved = state();

    juce::String error;
    auto other = HostedPlugin::create (44100.0, 256, error);
    ASSERT_NE (other, nullptr) << error;
    other->setStateInformation (saved.getData(), (int) saved.getSize());

    // VST3 carries normalised values as doubles; allow for the float round trip.
    const auto& restored = other->getParameters();
    // The loop reads changed by the same index, so the counts must agree first.
    ASSERT_EQ (restored.size(), (int) changed.size());
    for (int i = 0; i < restored.size(); ++i)
        EXPECT_NEAR (restored[i]->getValue(), changed[(size_t) i], 1.0e-6f) << restored[i]->getName (100);

    // Saved again, the restored instance writes the same bytes.
    juce::MemoryBlock again;
    // This is stricter than the tolerance above: a value that drifted slightly on its way through
    // the state would show up as different bytes.
    other->getStateInformation (again);
    EXPECT_EQ (again, saved);
}

// One instance goes through all nine combinations of rate and block size, so each preparation
// after the first also has to cope with what the previous run left behind.
TEST_F (LoadedPlugin, ProcessesBlocksAtSeveralRatesWithoutNonFiniteOutput)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int blockSize : { 32, 512, 1024 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << blockSize << " samples");
            // The instance is released before its rate and block size change, and prepared again
            // before the next block is processed.
            instance->releaseResources();
            instance->setRateAndBufferSizeDetails (rate, blockSize);
            instance->prepareToPlay (rate, blockSize);

            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            // The fixed seed restarts the same noise for each combination, so a failure can be
            // repeated.
            juce::Random random (42);

            for (int block = 0; block < 20; ++block)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

                instance->processBlock (buffer, midi);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                    {
                        const auto x = buffer.getSample (ch, i);
                        ASSERT_TRUE (std::isfinite (x));
                        // Rejects denormals, which can slow processing badly: a sample is either
                        // exactly zero or at least the smallest normal float, about 1.18e-38, in
                        // magnitude.
                        ASSERT_TRUE (x == 0.0f || std::abs (x) >= std::numeric_limits<float>::min());
                    }
            }
        }
}

// Splits each block into pieces and moves one parameter before each piece, as a host does when it
// renders automation finely. 512 / 32 gives 16 changes per block, 3200 over the whole run.
TEST_F (LoadedPlugin, SurvivesRandomAutomationInSmallSubBlocks)
{
    constexpr int blockSize = 512, subBlock = 32;
    instance->prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (7);
    const auto& params = instance->getParameters();

    for (int block = 0; block < 200; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        for (int start = 0; start < blockSize; start += subBlock)
        {
            // The draw covers the whole list, so the bypass is switched at times as well.
            params[random.nextInt (params.size())]->setValueNotifyingHost (random.nextFloat());

            // Refers to buffer's own samples from start onwards and copies nothing, so the
            // processed pieces end up in buffer, where the check below reads them.
            juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), 2, start, subBlock);
            instance->processBlock (piece, midi);
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "block " << block;
    }
}

// Sends one impulse through a single delay line and checks the output sample by sample: silence up
// to the echo, then the echo split over two samples.
TEST_F (LoadedPlugin, LineThreesQuarterNoteEchoesWhereItBelongs)
{
    // Lines 1, 2 and 4 off; line 3 keeps its quarter note, Standard mode, volume 50%, mix 100%.
    for (const auto* note : { "Delay 1 Note", "Delay 2 Note", "Delay 4 Note" })
        HostedPlugin::setChoice (*instance, note, 0, 19);

    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    instance->setRateAndBufferSizeDetails (rate, blockSize);
    instance->prepareToPlay (rate, blockSize);

    // A quarter note at the 120 BPM a host without tempo leaves is 24000 samples; line 3's seed
    // (25838) adds 0.6292050 samples, which linear interpolation splits over samples 24000 and 24001.
    // The delay is a float, so the fraction is what survives in 24000.629 (steps of 1/512 there).
    constexpr int echoAt = 24000;
    const float delay = (float) echoAt + 0.6292050f;
    const float fraction = delay - (float) echoAt;
    // 0.6292050 x 512 is about 322.15, so the sum rounds to 322 / 512 = 0.62890625.
    ASSERT_FLOAT_EQ (fraction, 0.62890625f);
    constexpr float volume = 0.5f;

    std::vector<float> left, right;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    // Runs whole blocks until at least 24512 samples are collected. That takes 48 blocks, or 24576
    // samples, which leaves room for the samples read after the echo.
    while ((int) left.size() < echoAt + blockSize)
    {
        buffer.clear();
        // Nothing has been collected before the first block, so the impulse is sent once; later
        // blocks are silent.
        if (left.empty())
        {
            buffer.setSample (0, 0, 1.0f);
            buffer.setSample (1, 0, 1.0f);
        }

        instance->processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);
    }

    // The comparison is exact. It includes sample 0, where the impulse went in: at 100% mix no dry
    // signal may come through.
    for (int i = 0; i < echoAt; ++i)
    {
        ASSERT_EQ (left[(size_t) i], 0.0f) << "sample " << i;
        ASSERT_EQ (right[(size_t) i], 0.0f) << "sample " << i;
    }

    // The tone filter is flat at its middle setting, up to float precision.
    for (const auto* channel : { &left, &right })
    {
        // With volume 0.5 the two samples are 0.5 x 0.37109375 = 0.1855 and 0.5 x 0.62890625 =
        // 0.3145. Together they make up the full 0.5.
        EXPECT_NEAR ((*channel)[echoAt], volume * (1.0f - fraction), 1.0e-5f);
        EXPECT_NEAR ((*channel)[echoAt + 1], volume * fraction, 1.0e-5f);
        // Linear interpolation spreads an impulse over two samples only, so the third must be
        // silent again.
        EXPECT_NEAR ((*channel)[echoAt + 2], 0.0f, 1.0e-5f);
    }
}
