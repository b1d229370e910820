#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The mix control: a handle picture moving along a horizontal track. Only the left button
    moves it; a press far from the handle makes it jump to the pointer. Message thread. */
class LinearImageSlider : public juce::Slider
{
public:
    LinearImageSlider();
    ~LinearImageSlider() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueChanged() override;

    /** The track rectangle and the handle centre's x at proportions 0 and 1, in the control's
        own pixels, and the handle picture. Does not repaint. */
    void setTrack (float x, float y, float width, float height, float startX, float endX, const juce::Image& handle);

    /** The handle centre for a proportion of the range. */
    juce::Point<float> handleCentre (float p) const;

    /** (value - minimum) / (maximum - minimum) of the current range. */
    float getProportion() const;

private:
    juce::Image handleImage;
    float trackX = 0.0f, trackY = 0.0f, trackWidth = 0.0f, trackHeight = 0.0f;
    float trackStartX = 0.0f;
    float trackEndX = 0.0f;
    float dragStartMouseX = 0.0f;
    float dragStartHandleX = 0.0f;

    friend class ControlInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearImageSlider)
};
