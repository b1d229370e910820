/*
 * Builds JUCE mouse events and passes them directly to a component's handlers, without the message
 * queue or a hit test. press() records where and when the button went down, dragTo() moves the
 * last position, and release() ends at that last position, so a gesture has to run in that order.
 * The component is held by reference and must outlive this object.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Mouse events of the desktop's main mouse source for one component, handed straight to its
    own handlers, as the framework would after its hit test. Positions are in the component's
    coordinates; every event carries the given buttons, the release included, as JUCE's does. */
class ControlMouse
{
public:
    ControlMouse (juce::Component& targetComponent, juce::ModifierKeys pressedButtons)
        : target (targetComponent), buttons (pressedButtons)
    {
    }

    /* Enter and exit are sent without buttons, as plain hovering; only press, drag and release use
       the stored ones. */
    void enter (juce::Point<float> at) { target.mouseEnter (make (at, {}, false)); }
    void exit (juce::Point<float> at) { target.mouseExit (make (at, {}, false)); }

    void press (juce::Point<float> at)
    {
        /* Both positions and the time are set before make() runs, because it copies the down
           position and time into the event. */
        downPosition = lastPosition = at;
        downTime = juce::Time::getCurrentTime();
        target.mouseDown (make (at, buttons, false));
    }

    void dragTo (juce::Point<float> at)
    {
        lastPosition = at;
        target.mouseDrag (make (at, buttons, true));
    }

    /* The release counts as dragged only if it ends away from the press: down at (10, 10) and
       dragged to (30, 10) gives true, but dragged back to (10, 10) gives false. */
    void release() { target.mouseUp (make (lastPosition, buttons, lastPosition != downPosition)); }

    static juce::ModifierKeys left() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys right() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }
    static juce::ModifierKeys middle() { return juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier); }

private:
    /* The click count is fixed at 1, and the target is both the event's component and its
       originator, so positions need no conversion. */
    juce::MouseEvent make (juce::Point<float> at, juce::ModifierKeys mods, bool dragged) const
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                                 at,
                                 mods,
                                 juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY,
                                 &target,
                                 &target,
                                 juce::Time::getCurrentTime(),
                                 downPosition,
                                 downTime,
                                 1,
                                 dragged);
    }

    juce::Component& target;
    juce::ModifierKeys buttons;
    juce::Point<float> downPosition, lastPosition;
    juce::Time downTime;
};
