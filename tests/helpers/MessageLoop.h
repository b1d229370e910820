#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace juce
{
// The framework's own dispatch step (Linux and Windows). The plug-in is built without modal
// loops, so MessageManager::runDispatchLoopUntil does not exist; tests pump with this instead.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Runs the message loop on the calling (message) thread for about the given time. */
inline void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Runs the message loop until done() holds or the time runs out; returns done(). */
inline bool runMessageLoopUntil (const std::function<bool()>& done, int timeoutMilliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! done() && juce::Time::getMillisecondCounter() < end)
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
    return runMessageLoopUntil ([marker]
                                { return marker->load(); });
}
