#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace juce
{
// The message loop's own single step. MessageManager::runDispatchLoopUntil is compiled out with
// JUCE_MODAL_LOOPS_PERMITTED=0, so the tests pump the queue with what that loop calls.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Helpers for driving the editor's controls as the framework does: the message loop and
    repaint counts. */
namespace ControlHarness
{
/** Runs queued messages until done() holds or maxRounds rounds found it still false; a round
    dispatches what is pending and sleeps a millisecond when nothing was. Returns done(). */
inline bool pumpMessagesUntil (const std::function<bool()>& done, int maxRounds = 5000)
{
    for (int round = 0; round < maxRounds && ! done(); ++round)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    return done();
}

/** Runs the message loop until everything posted before this call has run (messages are
    delivered in order, so a marker posted now arrives after them). */
inline bool runPostedMessages()
{
    auto marker = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([marker]
                                     { marker->store (true); });
    return pumpMessagesUntil ([marker]
                              { return marker->load(); });
}

/** Counts a component's repaint requests by the thread that makes them. */
struct RepaintCounts
{
    std::atomic<int> onMessageThread { 0 };
    std::atomic<int> offMessageThread { 0 };
};

/** Installed with Component::setCachedComponentImage, it sees every repaint of its component;
    the component owns it, the counts outlive it. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder (std::shared_ptr<RepaintCounts> c)
        : counts (std::move (c)) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return record(); }
    bool invalidate (const juce::Rectangle<int>&) override { return record(); }
    void releaseResources() override {}

private:
    bool record()
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            ++counts->onMessageThread;
        else
            ++counts->offMessageThread;

        return true;
    }

    std::shared_ptr<RepaintCounts> counts;
};

inline std::shared_ptr<RepaintCounts> recordRepaints (juce::Component& component)
{
    auto counts = std::make_shared<RepaintCounts>();
    component.setCachedComponentImage (new RepaintRecorder (counts));
    counts->onMessageThread = 0;
    return counts;
}

} // namespace ControlHarness
