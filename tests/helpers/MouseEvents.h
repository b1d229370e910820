#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys middleButton { juce::ModifierKeys::middleButtonModifier };

/** A real mouse event on the desktop's main mouse source with every field given, in target's
    own coordinates, as the framework hands it to the component's handlers. */
inline juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers, juce::Point<float> downPosition, juce::Time eventTime, juce::Time downTime, bool dragged)
{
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
                             eventTime,
                             downPosition,
                             downTime,
                             1,
                             dragged);
}

/** A real mouse event at position, pressed now at downPosition (at position when not given). */
inline juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers = leftButton, juce::Point<float> downPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    return mouseEventAt (target, position, modifiers, downPosition.isOrigin() ? position : downPosition, now, now, false);
}

/** The same for whole-pixel positions. */
inline juce::MouseEvent mouseEventAt (juce::Component& target, int x, int y, juce::ModifierKeys modifiers = leftButton)
{
    return mouseEventAt (target, juce::Point<float> ((float) x, (float) y), modifiers);
}

/** One pointer's gestures on one component, handed straight to its own handlers, as the
    framework would after its hit test. Positions are in the component's coordinates; every
    event of a press carries the given buttons, the release included, as JUCE's does, and knows
    where and when the press began. */
class ControlMouse
{
public:
    ControlMouse (juce::Component& targetComponent, juce::ModifierKeys pressedButtons)
        : target (targetComponent), buttons (pressedButtons)
    {
    }

    void enter (juce::Point<float> at) { target.mouseEnter (make (at, {}, false)); }
    void exit (juce::Point<float> at) { target.mouseExit (make (at, {}, false)); }

    void press (juce::Point<float> at)
    {
        downPosition = lastPosition = at;
        downTime = juce::Time::getCurrentTime();
        target.mouseDown (make (at, buttons, false));
    }

    void dragTo (juce::Point<float> at)
    {
        lastPosition = at;
        target.mouseDrag (make (at, buttons, true));
    }

    void release() { target.mouseUp (make (lastPosition, buttons, lastPosition != downPosition)); }

private:
    juce::MouseEvent make (juce::Point<float> at, juce::ModifierKeys mods, bool dragged) const
    {
        return mouseEventAt (target, at, mods, downPosition, juce::Time::getCurrentTime(), downTime, dragged);
    }

    juce::Component& target;
    juce::ModifierKeys buttons;
    juce::Point<float> downPosition, lastPosition;
    juce::Time downTime;
};
