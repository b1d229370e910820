#pragma once

#include "controls/GlowSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A transparent overlay over the whole editor that draws an animated glow: one flash when it
    opens, a breathing pulse while the plug-in sounds, and a steady glow centred on the mouse.
    The glow is cut out where the mask is opaque and fades in next to the cut. It takes no
    mouse input and runs its own animation timer. Message thread only. */
class GlowOverlay : public juce::Component
    , public juce::Timer
{
public:
    explicit GlowOverlay (const GlowSettings& s);
    ~GlowOverlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The glow is cut where this image is opaque; its top-left lies at the settings' mask
        offset. A null image removes the mask. */
    void setMask (const juce::Image& mask);

    /** Starts the opening flash, from its beginning when one is already running. */
    void triggerFlash();

    /** Turns the breathing pulse on or off; its phase stays where it is. */
    void setBreathing (bool on);

    /** Centres the steady glow at fractions of the overlay's width and height, each limited to
        0..1. Moves of 0.01 or less are ignored, so a resting mouse costs nothing. */
    void setCentre (float x, float y);

private:
    friend class GlowOverlayInspector;

    void timerCallback() override;
    void renderGlow();
    void applyMask();
    void buildMaskTable();
    void fillWhereVisible (juce::Graphics& g, const juce::ColourGradient& gradient) const;

    GlowSettings settings;
    juce::Image maskImage;
    juce::Image glowImage;
    bool needsRender = true;
    float breathingPhase = 0.0f;
    float pulseLevel = 0.0f;
    float baseLevel = 0.0f;
    float centreX = 0.5f;
    float centreY = 0.5f;
    bool flashActive = false;
    float flashPhase = 0.0f;
    bool breathingEnabled = false;

    // What the mask does to the glow depends only on the mask, its offset, the feather radius
    // and the glow image's size, so it is worked out once and replayed on every paint.
    struct CutSpan
    {
        int y, x0, x1;
    };

    struct FeatherPixel
    {
        int x, y;
        float distanceOverRadius;
    };

    std::vector<CutSpan> cutSpans;
    std::vector<FeatherPixel> featherPixels;
    juce::RectangleList<float> uncutArea; // the glow image less the cut-out, in few rectangles
    bool maskTableValid = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlowOverlay)
};
