#include "controls/LinearImageSlider.h"

#include "controls/HoverReports.h"

#include <cmath>

namespace
{
/** A press farther than this from the handle centre makes the handle jump to the pointer. */
constexpr float jumpDistance = 20.0f;
} // namespace

LinearImageSlider::LinearImageSlider()
    : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox)
{
    setRange (0.0, 1.0, 0.001);
    setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);
    setOpaque (false);
    // The handle picture reaches above and beside the control's bounds.
    setPaintingIsUnclipped (true);
}

LinearImageSlider::~LinearImageSlider() = default;

void LinearImageSlider::setTrack (float x, float y, float width, float height, float startX, float endX, const juce::Image& handle)
{
    trackX = x;
    trackY = y;
    trackWidth = width;
    trackHeight = height;
    trackStartX = startX;
    trackEndX = endX;
    handleImage = handle;
}

float LinearImageSlider::getProportion() const
{
    return (float) ((getValue() - getMinimum()) / (getMaximum() - getMinimum()));
}

juce::Point<float> LinearImageSlider::handleCentre (float p) const
{
    return { trackStartX + (trackEndX - trackStartX) * p, trackY + trackHeight * 0.5f };
}

void LinearImageSlider::paint (juce::Graphics& g)
{
    if (! handleImage.isValid())
        return;

    const auto centre = handleCentre (getProportion());
    const auto w = (float) handleImage.getWidth();
    const auto h = (float) handleImage.getHeight();
    g.drawImage (handleImage, (int) (centre.x - w * 0.25f), (int) (centre.y - h * 0.25f), (int) (w * 0.5f), (int) (h * 0.5f), 0, 0, handleImage.getWidth(), handleImage.getHeight());
}

bool LinearImageSlider::hitTest (int x, int y)
{
    if (! handleImage.isValid())
        return false;

    const auto centre = handleCentre (getProportion());
    const auto halfW = (float) handleImage.getWidth() * 0.25f;
    const auto halfH = (float) handleImage.getHeight() * 0.25f;
    const auto fx = (float) x;
    const auto fy = (float) y;

    return centre.x - halfW - 5.0f <= fx && fx <= centre.x + halfW + 5.0f
           && centre.y - halfH - 5.0f <= fy && fy <= centre.y + halfH + 5.0f;
}

void LinearImageSlider::mouseEnter (const juce::MouseEvent&)
{
    HoverReports::entered (*this);
}

void LinearImageSlider::mouseExit (const juce::MouseEvent&)
{
    HoverReports::exited (*this);
}

void LinearImageSlider::mouseDown (const juce::MouseEvent& e)
{
    HoverReports::pressed (*this);

    // Other buttons only show the hover text; the framework slider never sees the press.
    if (! e.mods.isLeftButtonDown())
        return;

    dragStartMouseX = e.position.x;

    const auto value = (float) getValue();
    const auto minimum = (float) getMinimum();
    const auto maximum = (float) getMaximum();
    const auto handleX = (value - minimum) / (maximum - minimum) * (trackEndX - trackStartX) + trackStartX;
    dragStartHandleX = handleX;

    if (std::abs (dragStartMouseX - handleX) > jumpDistance)
    {
        const auto x = juce::jlimit (trackStartX, trackEndX, dragStartMouseX);
        setValue (getMinimum() + (getMaximum() - getMinimum()) * (double) ((x - trackStartX) / (trackEndX - trackStartX)), juce::sendNotificationSync);
        dragStartHandleX = x;
    }

    repaint();
}

void LinearImageSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    // The handle keeps the offset from the pointer that it had at the press.
    const auto x = juce::jlimit (trackStartX, trackEndX, e.position.x - dragStartMouseX + dragStartHandleX);
    setValue (getMinimum() + (getMaximum() - getMinimum()) * (double) ((x - trackStartX) / (trackEndX - trackStartX)), juce::sendNotificationSync);
    repaint();
}

void LinearImageSlider::mouseUp (const juce::MouseEvent& e)
{
    dragStartMouseX = 0.0f;
    dragStartHandleX = 0.0f;
    juce::Slider::mouseUp (e);
}

void LinearImageSlider::valueChanged()
{
    // The handle is drawn beyond the bounds, so the parent clears the old one there.
    if (auto* parent = getParentComponent())
        parent->repaint (getX() - 40, getY() - 5, juce::jmax (0, getWidth() + 80), juce::jmax (0, getHeight() + 10));

    repaint();
}

void LinearImageSlider::resized()
{
    // The framework slider's layout would place a text box this control does not have.
}
