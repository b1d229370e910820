#pragma once

#include "controls/PostedUpdate.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class MORVELTAAudioProcessorEditor;

/** The three-state mode switch of one line: shows the line's mode as a picture and steps to the
    next mode on every click, as one complete host gesture. */
class ModeToggle : public juce::Component
    , public juce::AudioProcessorValueTreeState::Listener
{
public:
    ModeToggle (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, MORVELTAAudioProcessorEditor* editor);
    ~ModeToggle() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Any thread; the toggle itself is updated on the message thread only. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The pictures of modes 0, 1 and 2; repaints. */
    void setImages (const juce::Image& standard, const juce::Image& alternating, const juce::Image& offset);

    /** The mode shown: 0 Standard, 1 Ping-Pong, 2 Offset. */
    int getMode() const noexcept { return mode; }

private:
    /** Message thread. */
    void showMode (int newMode);

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    juce::String parameterID;
    MORVELTAAudioProcessorEditor* editor = nullptr;
    juce::Image standardImage;
    juce::Image alternatingImage;
    juce::Image offsetImage;
    int mode = 0;

    /** A mode that changed on another thread, shown on the message thread. */
    std::atomic<float> postedMode { 0.0f };
    PostedUpdate modeUpdate { [this]
                              { showMode ((int) postedMode.load (std::memory_order_relaxed)); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeToggle)
};
