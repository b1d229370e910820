#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An image-drawn rotary control: a handle that travels along a path (feedback, tone) or a
    knob indicator turned by the value (volume). It takes the mouse only on its handle or knob,
    so the three arcs of a line can share one rectangle. The left button drags with the
    control's own rules; other buttons get the framework slider's behaviour. Message thread. */
class ArcSlider : public juce::Slider
{
public:
    ArcSlider();
    ~ArcSlider() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueChanged() override;

    /** Sets the arc's geometry in the control's own pixels and the handle picture (a null image
        for a volume knob), then repaints. */
    void setArcParameters (float centreX, float centreY, float radiusX, float radiusY, float startX, float startY, float endX, float endY, const juce::Image& handle, float handleWidth, float handleHeight);

    /** The handle centre for a proportion of the range. */
    juce::Point<float> handlePosition (float p) const;

    /** (value - minimum) / (maximum - minimum) of the current range. */
    float getProportion() const;

private:
    juce::Image handleImage;

public:
    /** The volume knob's indicator; the editor assigns it right after construction. */
    juce::Image indicatorImage;

private:
    float centreX = 0.0f, centreY = 0.0f;
    float radiusX = 0.0f, radiusY = 0.0f;
    float startX = 0.0f, startY = 0.0f;
    float endX = 0.0f, endY = 0.0f;
    float handleWidth = 0.0f, handleHeight = 0.0f;
    float dragStartX = 0.0f, dragStartY = 0.0f;
    float dragStartProportion = 0.0f;

    friend class ControlInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArcSlider)
};
