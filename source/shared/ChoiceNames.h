#pragma once

#include <juce_core/juce_core.h>

/** The note-value choices of each line; index 0 switches the line off. */
static const juce::StringArray noteNames { "off", "1", "1T", "1D", "1/2", "1/2T", "1/2D", "1/4", "1/4T", "1/4D", "1/8", "1/8T", "1/8D", "1/16", "1/16T", "1/16D", "1/32", "1/32T", "1/32D" };

/** The delay-line modes, by mode choice index. */
static const juce::StringArray modeNames { "Standard", "Ping-Pong", "Offset" };
