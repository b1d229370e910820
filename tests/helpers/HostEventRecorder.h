/*
 * Listens to an audio processor and appends each parameter change and gesture boundary to one
 * list, so a test can check both their number and their order. It registers itself on construction
 * and unregisters on destruction, so the processor must outlive it.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <vector>

/** What a host hears from a processor, in order: parameter changes and change gestures. */
class HostEventRecorder : private juce::AudioProcessorListener
{
public:
    enum class Kind
    {
        gestureBegin,
        change,
        gestureEnd
    };

    struct Event
    {
        Kind kind;
        int parameterIndex;
        /* Meaningful for changes only; gesture events store 0. */
        float value;
    };

    explicit HostEventRecorder (juce::AudioProcessor& p)
        : processor (p) { processor.addListener (this); }
    ~HostEventRecorder() override { processor.removeListener (this); }

    std::ptrdiff_t count (Kind kind) const
    {
        return std::count_if (events.begin(), events.end(), [kind] (const Event& e)
                              { return e.kind == kind; });
    }

    /* Filled on whichever thread makes the change and not locked, so read it only when no other
       thread is changing parameters. */
    std::vector<Event> events;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { events.push_back ({ Kind::change, index, value }); }
    /* Required by the listener interface; other processor changes leave no event. */
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ({ Kind::gestureBegin, index, 0.0f }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ({ Kind::gestureEnd, index, 0.0f }); }

    juce::AudioProcessor& processor;
};
