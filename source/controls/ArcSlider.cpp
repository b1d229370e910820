#include "controls/ArcSlider.h"

#include "controls/HoverReports.h"

#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr float pi = juce::MathConstants<float>::pi;

/** Angle of (dx, dy) in [0, 2 pi). */
float positiveAngle (float dy, float dx)
{
    const auto a = std::atan2 (dy, dx);
    return a < 0.0f ? a + twoPi : a;
}

/** Sweep from a0 to a1 the short way round, in (-pi, pi]. */
float shortSweep (float a0, float a1)
{
    auto d = a1 - a0;

    if (d > pi)
        d -= twoPi;
    else if (d < -pi)
        d += twoPi;

    return d;
}

/** The destination of a picture drawn at half size centred on centre; each value truncated. */
juce::Rectangle<int> halfSizeBoxAround (juce::Point<float> centre, const juce::Image& image)
{
    const auto w = (float) image.getWidth();
    const auto h = (float) image.getHeight();
    return { (int) (centre.x - w * 0.25f), (int) (centre.y - h * 0.25f), (int) (w * 0.5f), (int) (h * 0.5f) };
}
} // namespace

ArcSlider::ArcSlider()
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
{
    setRange (0.0, 1.0, 0.001);
}

// indicatorImage is declared after handleImage, so it is released first.
ArcSlider::~ArcSlider() = default;

void ArcSlider::setArcParameters (float newCentreX, float newCentreY, float newRadiusX, float newRadiusY, float newStartX, float newStartY, float newEndX, float newEndY, const juce::Image& handle, float newHandleWidth, float newHandleHeight)
{
    centreX = newCentreX;
    centreY = newCentreY;
    radiusX = newRadiusX;
    radiusY = newRadiusY;
    startX = newStartX;
    startY = newStartY;
    endX = newEndX;
    endY = newEndY;
    handleImage = handle;
    handleWidth = newHandleWidth;
    handleHeight = newHandleHeight;
    repaint();
}

float ArcSlider::getProportion() const
{
    return (float) ((getValue() - getMinimum()) / (getMaximum() - getMinimum()));
}

juce::Point<float> ArcSlider::handlePosition (float p) const
{
    if (p < 0.0f)
        return { startX, startY };

    p = juce::jmin (p, 1.0f);

    // The ends are exact, so the handle rests on the picture's own start and end marks.
    if (p < 0.001f)
        return { startX, startY };

    if (p > 0.999f)
        return { endX, endY };

    if (std::abs (endX - startX) < 2.0f)
    {
        // Half an ellipse from start to end, bulging sideways away from the arc's centre line.
        const auto y = startY + (endY - startY) * p;
        const auto e = juce::jlimit (-1.0f, 1.0f, (y - (startY + endY) * 0.5f) / (std::abs (endY - startY) * 0.5f));
        const auto bulge = (radiusX > 0.0f ? radiusX * 0.7f : 17.0f) + 3.0f;
        const auto side = std::abs (startX - centreX) < 15.0f ? -1.0f : 1.0f;
        return { startX + side * bulge * std::sqrt (1.0f - e * e), y };
    }

    // The radii are given as diameters; 0 takes the start point's distance on that axis.
    const auto a0 = positiveAngle (startY - centreY, startX - centreX);
    const auto a1 = positiveAngle (endY - centreY, endX - centreX);
    const auto angle = a0 + p * shortSweep (a0, a1);
    const auto rx = radiusX > 0.0f ? radiusX * 0.5f : std::abs (startX - centreX);
    const auto ry = radiusY > 0.0f ? radiusY * 0.5f : std::abs (startY - centreY);
    return { centreX + std::cos (angle) * rx, centreY + std::sin (angle) * ry };
}

void ArcSlider::paint (juce::Graphics& g)
{
    const auto p = getProportion();

    if (indicatorImage.isValid())
    {
        const auto iw = (float) indicatorImage.getWidth();
        const auto ih = (float) indicatorImage.getHeight();
        const auto theta = p * 4.537856f + 0.017453292f; // 1 to 261 degrees
        const auto transform = juce::AffineTransform::scale (0.5f)
                                   .translated (-iw * 0.25f, -ih * 0.25f)
                                   .rotated (theta)
                                   .translated (centreX + 24.0f, centreY + 27.0f);
        g.drawImageTransformed (indicatorImage, transform, false);
    }

    if (handleImage.isValid())
    {
        const auto box = halfSizeBoxAround (handlePosition (p), handleImage);
        g.drawImage (handleImage, box.getX(), box.getY(), box.getWidth(), box.getHeight(), 0, 0, handleImage.getWidth(), handleImage.getHeight());
    }
}

bool ArcSlider::hitTest (int x, int y)
{
    // Only the handle or the knob takes the mouse, whatever the intercept flags say, so the
    // three arcs sharing one rectangle each get their own presses.
    const auto fx = (float) x;
    const auto fy = (float) y;

    if (handleImage.isValid())
    {
        const auto centre = handlePosition (getProportion());
        const auto halfW = (float) handleImage.getWidth() * 0.25f;
        const auto halfH = (float) handleImage.getHeight() * 0.25f;

        if (centre.x - halfW - 10.0f <= fx && fx <= centre.x + halfW + 10.0f
            && centre.y - halfH - 10.0f <= fy && fy <= centre.y + halfH + 10.0f)
            return true;
    }

    if (indicatorImage.isValid())
    {
        const auto radius = juce::jmax ((float) indicatorImage.getWidth() * 0.5f, (float) indicatorImage.getHeight() * 0.5f) * 0.5f;
        return juce::Point<float> (fx, fy).getDistanceFrom ({ centreX + 24.0f, centreY + 27.0f }) <= radius;
    }

    return false;
}

void ArcSlider::mouseEnter (const juce::MouseEvent&)
{
    HoverReports::entered (*this);
}

void ArcSlider::mouseExit (const juce::MouseEvent&)
{
    HoverReports::exited (*this);
}

void ArcSlider::mouseDown (const juce::MouseEvent& e)
{
    HoverReports::pressed (*this);

    if (! e.mods.isLeftButtonDown() || ! (handleImage.isValid() || indicatorImage.isValid()))
    {
        juce::Slider::mouseDown (e);
        return;
    }

    dragStartX = e.position.x;
    dragStartY = e.position.y;
    dragStartProportion = getProportion();
    repaint();
}

void ArcSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || ! (handleImage.isValid() || indicatorImage.isValid()))
    {
        if (isEnabled())
            juce::Slider::mouseDrag (e);

        return;
    }

    float p = 0.0f;

    if (handleImage.isValid() && std::abs (endX - startX) < 2.0f)
    {
        // One to one with the pointer's vertical travel along the path.
        p = dragStartProportion + (e.position.y - dragStartY) / (endY - startY);
    }
    else if (handleImage.isValid())
    {
        // Follows the pointer's angle about the centre, measured along the sweep.
        const auto m = positiveAngle (e.position.y - centreY, e.position.x - centreX);
        const auto a0 = positiveAngle (startY - centreY, startX - centreX);
        const auto a1 = positiveAngle (endY - centreY, endX - centreX);
        const auto d = shortSweep (a0, a1);
        auto r = m - a0;

        if (d > 0.0f && r < 0.0f)
            r += twoPi;
        else if (d < 0.0f && r > 0.0f)
            r -= twoPi;

        p = std::abs (d) > 0.001f ? r / d : 0.0f;
    }
    else
    {
        // 150 px of vertical travel spans the knob's whole range.
        p = dragStartProportion - (e.position.y - dragStartY) / 150.0f;
    }

    p = juce::jlimit (0.0f, 1.0f, p);

    // No drag start or end reaches the slider's listeners, so the host gets no gesture.
    setValue (getMinimum() + (getMaximum() - getMinimum()) * (double) p, juce::sendNotificationSync);
    repaint();
}

void ArcSlider::mouseUp (const juce::MouseEvent& e)
{
    dragStartX = 0.0f;
    dragStartY = 0.0f;
    dragStartProportion = 0.0f;
    juce::Slider::mouseUp (e);
}

void ArcSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::Slider::mouseWheelMove (e, wheel);
}

void ArcSlider::valueChanged()
{
    repaint();
}

void ArcSlider::resized()
{
    // The framework slider's layout would place a text box and a rotary area this control
    // does not have.
}
