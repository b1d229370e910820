/*
 * Draws up to two radial gradients into an image, then cuts a mask's shape out of it and fades the
 * pixels around the cut. The two functions share no state beyond the image: render wipes it first,
 * so applyMask has to come second. The mask step works in place, clearing covered pixels before it
 * scales the alpha of those nearby.
 */
#pragma once

#include "controls/GlowSettings.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

/** The glow drawn and masked the plain way, one Image::getPixelAt / setPixelAt call per pixel
    and a full (2R + 1)^2 window per feathered pixel: what GlowOverlay must match pixel for pixel. */
namespace referenceGlow
{
inline void render (juce::Image& glow, const GlowSettings& s, float pulseLevel, float baseLevel, float centreX, float centreY)
{
    glow.clear (glow.getBounds());

    juce::Graphics g (glow);
    const auto w = (float) glow.getWidth();
    const auto h = (float) glow.getHeight();
    const auto m = std::max (w, h);

    // At or below 0.001 a layer is skipped; with both skipped the image stays fully transparent.
    if (pulseLevel > 0.001f)
    {
        const auto l = pulseLevel;
        juce::ColourGradient gradient (s.colourB.withAlpha (l), w * 0.5f, h * 0.5f, s.colourB.withAlpha (0.0f), w * 0.5f + m * 0.9f, h * 0.5f, true);
        gradient.addColour (0.1, s.colourA.withAlpha (l * 0.9f));
        gradient.addColour (0.4, s.colourC.withAlpha (l * 0.5f));
        gradient.addColour (0.7, s.colourB.withAlpha (l * 0.1f));
        g.setGradientFill (gradient);
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, h));
    }

    if (baseLevel > 0.001f)
    {
        const auto l = baseLevel;
        // The centre is a fraction of each side, but the radius scales with the longer one, so the
        // glow stays circular in a non-square image.
        juce::ColourGradient gradient (s.colourB.withAlpha (l), w * centreX, h * centreY, s.colourB.withAlpha (0.0f), w * centreX + m * s.radiusFactor, h * centreY, true);
        gradient.addColour (0.15, s.colourA.withAlpha (l * 0.8f));
        gradient.addColour (0.5, s.colourC.withAlpha (l * 0.3f));
        gradient.addColour (0.8, s.colourB.withAlpha (l * 0.05f));
        g.setGradientFill (gradient);
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, h));
    }
}

inline void applyMask (juce::Image& glow, const juce::Image& mask, const GlowSettings& s)
{
    if (glow.isNull() || mask.isNull())
        return;

    const auto ox = (int) s.maskOffsetX;
    const auto oy = (int) s.maskOffsetY;
    const auto r = s.featherRadius;
    const auto insideGlow = [&] (int x, int y)
    { return x >= 0 && y >= 0 && x < glow.getWidth() && y < glow.getHeight(); };
    const auto insideMask = [&] (int x, int y)
    { return x >= 0 && y >= 0 && x < mask.getWidth() && y < mask.getHeight(); };

    for (int my = 0; my < mask.getHeight(); ++my)
        for (int mx = 0; mx < mask.getWidth(); ++mx)
            if (mask.getPixelAt (mx, my).getAlpha() != 0 && insideGlow (mx + ox, my + oy))
                glow.setPixelAt (mx + ox, my + oy, juce::Colour());

    // Pixels more than r outside the mask's rectangle cannot have a mask pixel within r, so the
    // scan stops there.
    for (int gy = oy - r; gy < oy + mask.getHeight() + r; ++gy)
    {
        for (int gx = ox - r; gx < ox + mask.getWidth() + r; ++gx)
        {
            if (! insideGlow (gx, gy))
                continue;

            const auto colour = glow.getPixelAt (gx, gy);
            const auto a = colour.getAlpha();

            // This also skips the pixels cleared above, the only ones at distance 0, so a radius
            // of 0 never reaches the division below.
            if (a == 0)
                continue;

            // Starts beyond r, meaning no mask pixel is near enough.
            auto d = (float) r + 1.0f;

            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (insideMask (gx - ox + dx, gy - oy + dy) && mask.getPixelAt (gx - ox + dx, gy - oy + dy).getAlpha() != 0)
                        d = std::min (d, std::sqrt ((float) (dx * dx + dy * dy)));

            // With r = 4, a = 200 and the nearest mask pixel 2 away, alpha becomes 2 / 4 * 200 =
            // 100. An offset of (3, 3) is about 4.24 away, so it leaves the pixel alone although
            // it lies in the square window.
            if (d <= (float) r)
                glow.setPixelAt (gx, gy, colour.withAlpha ((juce::uint8) (int) (d / (float) r * (float) a)));
        }
    }
}
} // namespace referenceGlow
