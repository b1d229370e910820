#pragma once

#include <juce_core/juce_core.h>

// Value-to-text functions of the float parameters. They keep no state, so hosts may call
// them on any thread; the length limit is ignored and the whole text is returned.

/** "50%": the value times 100, fraction dropped. */
juce::String percentText (float value, int maximumLength);

/** "Dark 50%", "Neutral" or "Bright 50%" around the flat middle of 0.5. */
juce::String toneText (float value, int maximumLength);

/** "120 BPM". */
juce::String bpmText (float value, int maximumLength);
