#include "helpers/ParameterSnapshot.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

/*  Races between the audio thread and the other threads a host uses. They check what can be
    checked from outside (finite output, a consistent saved state afterwards); the data races
    themselves are found by running them in the ThreadSanitizer build (tools/run-sanitizers.sh).
    Each race runs until both sides have done a fixed amount of work, so they overlap on any
    machine without measuring time.
*/
namespace
{
constexpr int blockSize = 64;

/** Runs processBlock on its own thread with noise in, until stopped; calls beforeEachBlock
    first in every block, on the audio thread. */
class AudioThread
{
public:
    AudioThread (MORVELTAAudioProcessor& p, std::function<void (juce::Random&)> beforeEachBlockIn = {})
        : processor (p), beforeEachBlock (std::move (beforeEachBlockIn)), thread ([this]
                                                                                  { run(); })
    {
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    void waitForBlocks (int count) const
    {
        while (blocks.load() < count)
            std::this_thread::yield();
    }

    std::atomic<int> blocks { 0 };
    std::atomic<bool> allFinite { true };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (5);

        while (running.load())
        {
            if (beforeEachBlock)
                beforeEachBlock (random);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        allFinite = false;

            ++blocks;
        }
    }

    MORVELTAAudioProcessor& processor;
    std::function<void (juce::Random&)> beforeEachBlock;
    std::atomic<bool> running { true };
    std::thread thread;
};

juce::MemoryBlock savedState (MORVELTAAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** Every parameter's value in its own units: a switch as 0 or 1, a choice as its index. */
std::vector<float> plainValues (MORVELTAAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            values.push_back (ranged->convertFrom0to1 (ranged->getValue()));
    return values;
}

/** The saved state of processor, restored into a fresh one, gives the same values. */
void expectStateMatchesParameters (MORVELTAAudioProcessor& processor)
{
    const auto block = savedState (processor);
    MORVELTAAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (plainValues (restored), plainValues (processor));
}
} // namespace

TEST (Concurrency, ParameterChangesFromTheMessageThreadWhileProcessing)
{
    // An editor or a host's own controls set values on the message thread.
    MORVELTAAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);
    const auto& params = processor.getParameters();

    AudioThread audio (processor);
    audio.waitForBlocks (1);

    juce::Random random (17);
    for (int i = 0; i < 5000 || audio.blocks.load() < 200; ++i)
    {
        auto* p = params[random.nextInt (params.size())];
        p->beginChangeGesture();
        p->setValueNotifyingHost (random.nextFloat());
        p->endChangeGesture();
    }

    audio.stop();
    EXPECT_TRUE (audio.allFinite.load());
    expectStateMatchesParameters (processor);
}

TEST (Concurrency, AutomationOnTheAudioThreadWhileTheStateIsSavedAndRestored)
{
    // A VST3 host's automation reaches the parameters on the audio thread, just before the
    // block, while the session is saved and loaded on the message thread.
    MORVELTAAudioProcessor a, b;
    randomiseParameters (a, 31);
    randomiseParameters (b, 32);
    const auto stateA = savedState (a);
    const auto stateB = savedState (b);

    MORVELTAAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);
    const auto& params = processor.getParameters();

    AudioThread audio (processor,
                       [&params] (juce::Random& random)
                       {
                           // What JUCE's VST3 wrapper does with a parameter change in the process call.
                           auto* p = params[random.nextInt (params.size())];
                           const auto value = random.nextFloat();
                           p->setValue (value);
                           p->sendValueChangedMessageToListeners (value);
                       });
    audio.waitForBlocks (1);

    for (int i = 0; i < 300 || audio.blocks.load() < 300; ++i)
    {
        const auto& state = (i % 2 == 0) ? stateA : stateB;
        processor.setStateInformation (state.getData(), (int) state.getSize());
        const auto saved = savedState (processor);
        EXPECT_GT (saved.getSize(), 9u);
    }

    audio.stop();
    EXPECT_TRUE (audio.allFinite.load());
    expectStateMatchesParameters (processor);
}
