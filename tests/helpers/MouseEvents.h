#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A real mouse event on the desktop's main mouse source, in target's own coordinates, as the
    framework hands it to the component's handlers. */
inline juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier, juce::Point<float> downPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             modifiers,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &target,
                             &target,
                             now,
                             downPosition.isOrigin() ? position : downPosition,
                             now,
                             1,
                             false);
}

/** The same for whole-pixel positions. */
inline juce::MouseEvent mouseEventAt (juce::Component& target, int x, int y, juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    return mouseEventAt (target, juce::Point<float> ((float) x, (float) y), modifiers);
}
