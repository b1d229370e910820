#include "helpers/MessageLoop.h"
#include "helpers/ParameterSnapshot.h"
#include "host/HostedEditor.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
/** Runs blocks on a thread of its own for as long as it lives, as a host's audio thread would. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioProcessor& p)
        : processor (p), thread ([this]
                                 { run(); })
    {
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (7);
        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    juce::AudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};
} // namespace

TEST (HostedEditor, OpensRunsClosesAndReopensWithoutTouchingTheParameters)
{
    juce::String error;
    auto instance = HostedPlugin::create (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    ASSERT_TRUE (instance->hasEditor());

    instance->prepareToPlay (48000.0, 512);
    const auto before = parameterSnapshot (*instance);

    {
        AudioThread audio (*instance);

        for (int opening = 0; opening < 2; ++opening)
        {
            SCOPED_TRACE (testing::Message() << "opening " << opening + 1);
            auto editor = openHostedEditor (*instance);
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getWidth(), 413);
            EXPECT_EQ (editor->getHeight(), 442);

            // A second of ticks: the opening animation, the glow's flash and breathing.
            runMessageLoopFor (1000);
            EXPECT_EQ (parameterSnapshot (*instance), before);

            // Closed while its timers run.
            editor.reset();
            runMessageLoopFor (50);
        }
    }

    instance->releaseResources();
    EXPECT_EQ (parameterSnapshot (*instance), before);
}

TEST (HostedEditor, DeletedRightAfterOpeningIsSafe)
{
    juce::String error;
    auto instance = HostedPlugin::create (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    // Its posted start step and first ticks find the editor gone.
    for (int i = 0; i < 3; ++i)
    {
        auto editor = openHostedEditor (*instance);
        ASSERT_NE (editor, nullptr);
        editor.reset();
    }
    runMessageLoopFor (200);

    // The instance goes while nothing of its editors is left.
    instance.reset();
    runMessageLoopFor (50);
}
