/*
 * Exposes a glow overlay's internal levels, phases, flags and images, and runs its timer callback
 * one step per tick(). Values are read from the overlay at each call, so they show its state after
 * the latest tick.
 */
#pragma once

#include "controls/GlowOverlay.h"

/** Test-side view of a GlowOverlay's private state; ticks run by hand instead of by the timer. */
class GlowOverlayInspector
{
public:
    explicit GlowOverlayInspector (GlowOverlay& o)
        : overlay (o) {}

    void tick() { overlay.timerCallback(); }

    float pulseLevel() const { return overlay.pulseLevel; }
    float baseLevel() const { return overlay.baseLevel; }
    float flashPhase() const { return overlay.flashPhase; }
    bool flashActive() const { return overlay.flashActive; }
    float breathingPhase() const { return overlay.breathingPhase; }
    bool breathingEnabled() const { return overlay.breathingEnabled; }
    float centreX() const { return overlay.centreX; }
    float centreY() const { return overlay.centreY; }
    bool needsRender() const { return overlay.needsRender; }
    /* Writes to the overlay, unlike the getters: clearing the flag before a step shows whether
       that step sets it again. */
    void setNeedsRender (bool needed) { overlay.needsRender = needed; }
    const juce::Image& glowImage() const { return overlay.glowImage; }
    const juce::Image& maskImage() const { return overlay.maskImage; }

private:
    GlowOverlay& overlay;
};
