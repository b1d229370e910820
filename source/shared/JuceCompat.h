#pragma once

#include <juce_core/juce_core.h>

// The code is written against JUCE 8; this header alone maps what JUCE 7.0.5 lacks.
