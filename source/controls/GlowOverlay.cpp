#include "controls/GlowOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
constexpr float changeThreshold = 0.001f;
constexpr float centreDeadBand = 0.01f;

/** The stored form of an unpremultiplied colour channel, as juce::PixelARGB::premultiply
    rounds it. */
inline juce::uint8 premultiplied (juce::uint32 channel, juce::uint32 alpha) noexcept
{
    if (alpha == 0xff)
        return (juce::uint8) channel;

    return alpha == 0 ? (juce::uint8) 0 : (juce::uint8) ((channel * alpha + 0x7f) >> 8);
}

/** A channel as juce::PixelARGB::unpremultiply recovers it (alpha above 0). */
inline juce::uint32 unpremultiplied (juce::uint32 channel, juce::uint32 alpha) noexcept
{
    return alpha == 0xff ? channel : std::min ((juce::uint32) 0xff, (channel * 0xffu) / alpha);
}
} // namespace

GlowOverlay::GlowOverlay (const GlowSettings& s)
    : settings (s)
{
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
    startTimerHz (settings.timerHz);
}

GlowOverlay::~GlowOverlay()
{
    stopTimer();
}

void GlowOverlay::setMask (const juce::Image& mask)
{
    maskImage = mask;
    maskTableValid = false;
    needsRender = true;
}

void GlowOverlay::triggerFlash()
{
    flashActive = true;
    flashPhase = 0.0f;
}

void GlowOverlay::setBreathing (bool on)
{
    breathingEnabled = on;
}

void GlowOverlay::setCentre (float x, float y)
{
    x = juce::jlimit (0.0f, 1.0f, x);
    y = juce::jlimit (0.0f, 1.0f, y);

    if (std::abs (x - centreX) > centreDeadBand || std::abs (y - centreY) > centreDeadBand)
    {
        centreX = x;
        centreY = y;
        needsRender = true;
    }
}

void GlowOverlay::resized()
{
    if (getWidth() > 0 && getHeight() > 0)
    {
        glowImage = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
        maskTableValid = false;
        needsRender = true;
    }
}

void GlowOverlay::timerCallback()
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;

    if (flashActive)
    {
        flashPhase += settings.flashStep;

        if (flashPhase >= pi)
        {
            flashActive = false;
            flashPhase = 0.0f;
        }
    }

    if (breathingEnabled)
    {
        breathingPhase += settings.breathingStep;

        if (breathingPhase >= twoPi)
            breathingPhase -= twoPi;
    }

    // The flash overrides the breathing, whose phase keeps running beneath it.
    auto target = 0.0f;

    if (flashActive)
        target = std::sin (flashPhase) * settings.peakLevel;
    else if (breathingEnabled)
        target = (std::sin (breathingPhase) + 1.0f) * 0.5f * (settings.peakLevel - settings.minimumLevel) + settings.minimumLevel;

    const auto newBase = baseLevel + (settings.baseLevel - baseLevel) * settings.attack;
    const auto coefficient = target < pulseLevel ? settings.release : settings.attack;
    const auto newPulse = pulseLevel + (target - pulseLevel) * coefficient;

    if (std::abs (newPulse - pulseLevel) > changeThreshold
        || std::abs (newBase - baseLevel) > changeThreshold
        || newBase + newPulse > changeThreshold
        || needsRender)
        repaint();

    baseLevel = newBase;
    pulseLevel = newPulse;
}

void GlowOverlay::paint (juce::Graphics& g)
{
    // A paint of the whole overlay shows the current state; a partial one leaves the request
    // for a full repaint standing.
    if (g.getClipBounds().contains (getLocalBounds()))
        needsRender = false;

    if ((pulseLevel < changeThreshold && baseLevel < changeThreshold) || glowImage.isNull())
        return;

    renderGlow();
    applyMask();

    g.setOpacity (1.0f);
    g.drawImageAt (glowImage, 0, 0);
}

void GlowOverlay::renderGlow()
{
    if (glowImage.isNull())
        return;

    {
        // Transparent black is all zero bytes; cheaper than a fill through a graphics context.
        const juce::Image::BitmapData pixels (glowImage, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < pixels.height; ++y)
            std::memset (pixels.getLinePointer (y), 0, (size_t) (pixels.width * pixels.pixelStride));
    }

    if (! maskTableValid)
        buildMaskTable();

    juce::Graphics g (glowImage);
    const auto w = (float) glowImage.getWidth();
    const auto h = (float) glowImage.getHeight();
    const auto m = std::max (w, h);

    if (pulseLevel > changeThreshold)
    {
        const auto l = pulseLevel;
        juce::ColourGradient pulse (settings.colourB.withAlpha (l), w * 0.5f, h * 0.5f, settings.colourB.withAlpha (0.0f), w * 0.5f + m * 0.9f, h * 0.5f, true);
        pulse.addColour (0.1, settings.colourA.withAlpha (l * 0.9f));
        pulse.addColour (0.4, settings.colourC.withAlpha (l * 0.5f));
        pulse.addColour (0.7, settings.colourB.withAlpha (l * 0.1f));
        fillWhereVisible (g, pulse);
    }

    if (baseLevel > changeThreshold)
    {
        const auto l = baseLevel;
        juce::ColourGradient steady (settings.colourB.withAlpha (l), w * centreX, h * centreY, settings.colourB.withAlpha (0.0f), w * centreX + m * settings.radiusFactor, h * centreY, true);
        steady.addColour (0.15, settings.colourA.withAlpha (l * 0.8f));
        steady.addColour (0.5, settings.colourC.withAlpha (l * 0.3f));
        steady.addColour (0.8, settings.colourB.withAlpha (l * 0.05f));
        fillWhereVisible (g, steady);
    }
}

void GlowOverlay::fillWhereVisible (juce::Graphics& g, const juce::ColourGradient& gradient) const
{
    // The whole image filled with the gradient, less two kinds of pixel on which that changes
    // nothing: those the cut-out clears, and those beyond the gradient's radius, where it is
    // transparent black and blends to the pixel already there. Each pixel's colour depends
    // only on its position, so the pixels drawn are the same as from one fill of the image.
    const auto centre = gradient.point1;
    const auto reach = gradient.point1.getDistanceFrom (gradient.point2) + 2.0f;
    const auto box = juce::Rectangle<float>::leftTopRightBottom (std::floor (centre.x - reach), std::floor (centre.y - reach), std::ceil (centre.x + reach), std::ceil (centre.y + reach));

    auto area = uncutArea;
    area.clipTo (box);

    if (area.isEmpty())
        return;

    g.setGradientFill (gradient);
    g.fillRectList (area);
}

void GlowOverlay::applyMask()
{
    if (glowImage.isNull() || maskImage.isNull())
        return;

    if (! maskTableValid)
        buildMaskTable();

    const juce::Image::BitmapData pixels (glowImage, juce::Image::BitmapData::readWrite);

    // Transparent black under every covering mask pixel.
    for (const auto& span : cutSpans)
        std::memset (pixels.getPixelPointer (span.x0, span.y), 0, (size_t) ((span.x1 - span.x0) * pixels.pixelStride));

    // Alpha scaled by the distance to the cut. The colour makes the same round trip as through
    // Image::getPixelAt (unpremultiplied) and setPixelAt (premultiplied again), so the pixels
    // are those of the per-pixel calls.
    for (const auto& feather : featherPixels)
    {
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (feather.x, feather.y));
        const auto alpha = (juce::uint32) pixel->getAlpha();

        if (alpha == 0)
            continue;

        const auto newAlpha = (juce::uint32) (int) (feather.distanceOverRadius * (float) alpha);
        pixel->setARGB ((juce::uint8) newAlpha,
                        premultiplied (unpremultiplied (pixel->getRed(), alpha), newAlpha),
                        premultiplied (unpremultiplied (pixel->getGreen(), alpha), newAlpha),
                        premultiplied (unpremultiplied (pixel->getBlue(), alpha), newAlpha));
    }
}

void GlowOverlay::buildMaskTable()
{
    cutSpans.clear();
    featherPixels.clear();
    uncutArea.clear();
    maskTableValid = true;

    if (glowImage.isNull())
        return;

    if (maskImage.isNull())
    {
        uncutArea.add (glowImage.getBounds().toFloat());
        return;
    }

    const auto glowWidth = (int64_t) glowImage.getWidth();
    const auto glowHeight = (int64_t) glowImage.getHeight();
    const auto maskWidth = (int64_t) maskImage.getWidth();
    const auto maskHeight = (int64_t) maskImage.getHeight();
    const auto ox = (int64_t) (int) settings.maskOffsetX;
    const auto oy = (int64_t) (int) settings.maskOffsetY;
    const auto radius = (int64_t) settings.featherRadius;

    // A mask pixel covers when the alpha of its colour is not 0, as Image::getPixelAt reads it.
    std::vector<bool> covers ((size_t) (maskWidth * maskHeight));
    {
        const juce::Image::BitmapData mask (maskImage, juce::Image::BitmapData::readOnly);

        for (int my = 0; my < mask.height; ++my)
            for (int mx = 0; mx < mask.width; ++mx)
                covers[(size_t) (my * maskWidth + mx)] = mask.getPixelColour (mx, my).getAlpha() != 0;
    }

    const auto covering = [&] (int64_t mx, int64_t my)
    {
        return mx >= 0 && mx < maskWidth && my >= 0 && my < maskHeight && covers[(size_t) (my * maskWidth + mx)];
    };

    // Cut-out: runs of covering pixels on each mask row, clipped to the glow image.
    for (int64_t my = 0; my < maskHeight; ++my)
    {
        const auto gy = my + oy;

        if (gy < 0 || gy >= glowHeight)
            continue;

        const auto firstX = std::max ((int64_t) 0, -ox);
        const auto endX = std::min (maskWidth, glowWidth - ox);

        for (auto mx = firstX; mx < endX;)
        {
            if (! covering (mx, my))
            {
                ++mx;
                continue;
            }

            const auto start = mx;

            while (mx < endX && covering (mx, my))
                ++mx;

            cutSpans.push_back ({ (int) gy, (int) (start + ox), (int) (mx + ox) });
        }
    }

    // What is left of each row, with runs of rows that leave the same segments joined into one
    // rectangle per segment.
    {
        std::vector<juce::Range<int>> previous, current;
        int runStart = 0;
        size_t span = 0;

        const auto addRun = [&] (int endY)
        {
            for (const auto& segment : previous)
                uncutArea.addWithoutMerging ({ (float) segment.getStart(), (float) runStart, (float) segment.getLength(), (float) (endY - runStart) });
        };

        for (int y = 0; y < (int) glowHeight; ++y)
        {
            current.clear();
            int x = 0;

            for (; span < cutSpans.size() && cutSpans[span].y == y; ++span)
            {
                if (cutSpans[span].x0 > x)
                    current.push_back ({ x, cutSpans[span].x0 });

                x = cutSpans[span].x1;
            }

            if (x < (int) glowWidth)
                current.push_back ({ x, (int) glowWidth });

            if (y == 0 || current != previous)
            {
                addRun (y);
                std::swap (previous, current);
                runStart = y;
            }
        }

        addRun ((int) glowHeight);
    }

    if (radius <= 0)
        return;

    // Feather: glow pixels within the mask's rectangle widened by the radius.
    const auto x0 = std::max ((int64_t) 0, ox - radius);
    const auto x1 = std::min (glowWidth, ox + maskWidth + radius);
    const auto y0 = std::max ((int64_t) 0, oy - radius);
    const auto y1 = std::min (glowHeight, oy + maskHeight + radius);

    if (x0 >= x1 || y0 >= y1)
        return;

    // For each mask row and each column of that range, the horizontal distance to the nearest
    // covering pixel of the row, or radius + 1 when none lies within the radius. The scans
    // start up to a radius outside the range (no farther than the mask reaches): covering
    // pixels whose own glow pixel lies outside the glow image still count.
    const auto columns = x1 - x0;
    const auto none = radius + 1;
    std::vector<int64_t> rowDistance ((size_t) (maskHeight * columns));

    for (int64_t my = 0; my < maskHeight; ++my)
    {
        auto* distance = rowDistance.data() + my * columns;
        auto last = std::numeric_limits<int64_t>::min() / 2;

        for (auto i = std::max (-radius, std::min ((int64_t) 0, ox - x0)); i < columns; ++i)
        {
            const auto mx = x0 + i - ox;

            if (covering (mx, my))
                last = mx;

            if (i >= 0)
                distance[i] = mx - last;
        }

        auto next = std::numeric_limits<int64_t>::max() / 2;

        for (auto i = std::min (columns - 1 + radius, std::max (columns - 1, maskWidth - 1 + ox - x0)); i >= 0; --i)
        {
            const auto mx = x0 + i - ox;

            if (covering (mx, my))
                next = mx;

            if (i < columns)
                distance[i] = std::min ({ distance[i], next - mx, none });
        }
    }

    for (auto gy = y0; gy < y1; ++gy)
    {
        const auto my = gy - oy;
        const auto firstRow = std::max ((int64_t) 0, my - radius);
        const auto endRow = std::min (maskHeight, my + radius + 1);

        for (auto gx = x0; gx < x1; ++gx)
        {
            const auto mx = gx - ox;

            // Pixels over the mask's cover are cut already.
            if (covering (mx, my))
                continue;

            // The nearest covering pixel within the square window, as a squared distance; the
            // square root is monotonic, so the root of the least is the least of the roots.
            auto best = std::numeric_limits<int64_t>::max();

            for (auto row = firstRow; row < endRow; ++row)
            {
                const auto dx = rowDistance[(size_t) (row * columns + gx - x0)];

                if (dx <= radius)
                    best = std::min (best, dx * dx + (row - my) * (row - my));
            }

            if (best == std::numeric_limits<int64_t>::max())
                continue;

            const auto d = std::sqrt ((float) best);

            if (d <= (float) radius)
                featherPixels.push_back ({ (int) gx, (int) gy, d / (float) radius });
        }
    }
}
