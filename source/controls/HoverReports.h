#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the knobs and the mix slider tell the editor's hover information. Each looks the editor
    up as the control's parent; with any other parent nothing happens. Message thread. */
namespace HoverReports
{
/** The control becomes the hovered one and its text shows at once. */
void entered (juce::Component& control);

/** Hides the label, but only when this control is the hovered one. */
void exited (juce::Component& control);

/** Shows the control's text and makes it the hovered one, also for a drag that starts here. */
void pressed (juce::Component& control);
} // namespace HoverReports
