#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's pictures, each drawn at its own pixel size. */
namespace imagegen
{
juce::Image drawBackground();
/** line is 0 to 3. */
juce::Image drawKnobIndicator (int line);
/** line is 0 to 3; tone picks the tone handle, else the feedback handle. */
juce::Image drawHandle (int line, bool tone);
juce::Image drawOpenList();
juce::Image drawHoveredRow();
juce::Image drawMixHandle();
/** mode is 0 (Standard), 1 (Ping-Pong) or 2 (Offset). */
juce::Image drawModeToggle (int mode);
juce::Image drawPillMask();
} // namespace imagegen
