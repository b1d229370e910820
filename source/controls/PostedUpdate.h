#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Runs a function on the message thread after trigger() from any thread. The message is made
    once, up front, so the triggering thread (the audio thread under automation) allocates
    nothing; triggers that arrive before the function runs are folded into one run. Destroying
    the object cancels a run that is still pending, so a control that goes is never touched. */
class PostedUpdate : private juce::AsyncUpdater
{
public:
    explicit PostedUpdate (std::function<void()> updateOnMessageThread)
        : update (std::move (updateOnMessageThread)) {}
    ~PostedUpdate() override { cancelPendingUpdate(); }

    /** Any thread. */
    void trigger() { triggerAsyncUpdate(); }

private:
    void handleAsyncUpdate() override { update(); }

    std::function<void()> update;

    JUCE_DECLARE_NON_COPYABLE (PostedUpdate)
};
