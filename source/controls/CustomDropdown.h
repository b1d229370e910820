#pragma once

#include "controls/PostedUpdate.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The note-value selector of one line. The framework combo box is its model; a click opens a
    list that the editor paints from the state held here and whose mouse events the editor
    routes back (updateHover, selectRowAt). The framework's popup menu never opens.
    Listens to its parameter, so automation and state restores move the shown note. */
class CustomDropdown : public juce::ComboBox
    , public juce::ComboBox::Listener
    , public juce::AudioProcessorValueTreeState::Listener
{
public:
    CustomDropdown (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::Image& openImage, const juce::Image& hoverImage);
    ~CustomDropdown() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;

    /** Any thread; the box itself is updated on the message thread only. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The open list's top-left corner in the editor's pixels; the list is always 42 x 253. */
    void setListPosition (int x, int y);

    /** The x of the row texts in the editor's pixels; the first row's top is at 126. */
    void setTextOrigin (int x);

    void openList();
    void closeList();

    /** The editor's mouse moves while this list is open. */
    void updateHover (const juce::MouseEvent& e);

    /** The editor's mouse releases while this list is open: picks a row or closes the list. */
    void selectRowAt (const juce::MouseEvent& e);

    static constexpr int rowHeight = 13;
    static constexpr int listWidth = 42;
    static constexpr int listHeight = 253;

    // The open list's state, painted by the editor.
    bool isOpen = false;
    juce::Rectangle<int> listBounds;
    juce::Image openImage;
    juce::Image hoverImage;
    int hoveredRow = -1;
    juce::Colour textColour;
    int textX = 0;
    int listTop = 0;

private:
    /** Shows the parameter's current index in the box. Message thread. */
    void showParameterValue();

    /** The event's position in the parent's pixels (the editor's, for the editor's events). */
    juce::Point<int> positionInParent (const juce::MouseEvent& e);

    /** The row whose band holds y in the parent's pixels, or -1. */
    int rowAt (int y) const;

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    juce::String parameterID;

    /** Shows the parameter's value on the message thread when it changed on another thread. */
    PostedUpdate parameterUpdate { [this]
                                   { showParameterValue(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomDropdown)
};
