#pragma once

#include <juce_graphics/juce_graphics.h>

/** The glow's look, handed to GlowOverlay's constructor and copied whole. A default-constructed
    record is the editor's look. Levels are 0..1, phases radians, distances overlay pixels. */
struct GlowSettings
{
    float maskOffsetX = 32.0f; // the mask's left edge in the overlay, truncated toward zero
    float maskOffsetY = 27.0f; // the mask's top edge in the overlay, truncated toward zero
    juce::Colour colourA { 0xFFFFE4B5 }; // first inner stop of both gradients
    juce::Colour colourB { 0xFFFFFFFF }; // centre, outer stop and rim of both gradients
    juce::Colour colourC { 0xFFFFF5EE }; // middle stop of both gradients
    float breathingStep = 0.14f; // breathing phase advance per tick
    float flashStep = 0.12f; // flash phase advance per tick
    float attack = 0.05f; // smoothing of the base level, and of the pulse while it rises
    float release = 0.25f; // smoothing of the pulse while it falls
    float baseLevel = 0.2f; // level of the steady glow
    float radiusFactor = 0.25f; // steady glow's radius over the overlay's larger side
    float peakLevel = 0.8f; // highest pulse level
    float minimumLevel = 0.0f; // lowest breathing level
    int featherRadius = 8; // width of the fade next to the mask; 0 or less turns it off
    int timerHz = 30; // animation ticks per second; 0 or less starts no timer
};
