#include "controls/GlowOverlay.h"
#include "helpers/EmbeddedPicture.h"
#include "helpers/GlowOverlayInspector.h"
#include "helpers/PictureComparison.h"
#include "helpers/ReferenceGlow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace
{
constexpr int editorWidth = 413;
constexpr int editorHeight = 442;

juce::Image pillMask()
{
    return loadEmbeddedPicture ("MORV_Main_pill_mask_png");
}

/** An ARGB mask of random colours where about coverChance of the pixels have a random alpha
    above 0 and the rest are fully transparent. */
juce::Image noiseMask (int width, int height, unsigned seed, double coverChance)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> chance (0.0, 1.0);
    std::uniform_int_distribution<int> byte (0, 255);
    juce::Image mask (juce::Image::ARGB, width, height, true);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (chance (rng) < coverChance)
                mask.setPixelAt (x, y, juce::Colour ((juce::uint8) byte (rng), (juce::uint8) byte (rng), (juce::uint8) byte (rng), (juce::uint8) juce::jmax (1, byte (rng))));

    return mask;
}

/** A single-channel mask with a few scattered pixels above 0. */
juce::Image sparseAlphaMask (int width, int height)
{
    juce::Image mask (juce::Image::SingleChannel, width, height, true);

    for (int i = 0; i < 12; ++i)
        mask.setPixelAt ((i * 37) % width, (i * 23) % height, juce::Colour::fromRGBA (0, 0, 0, (juce::uint8) (1 + i * 20)));

    return mask;
}

/** Records the repaints a child asks of its parent, which is what reaches the window. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return invalidate ({}); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    std::vector<juce::Rectangle<int>> areas;
};

/** An overlay on a visible parent, as the editor holds it. Its timer is stopped: the test runs
    every tick itself. */
struct OverlayOnParent
{
    explicit OverlayOnParent (const GlowSettings& s = {}, int width = editorWidth, int height = editorHeight)
        : settings (s), overlay (settings), inspector (overlay)
    {
        overlay.stopTimer();
        parent.setCachedComponentImage (recorder);
        parent.setSize (width, height);
        parent.setVisible (true);
        parent.addAndMakeVisible (overlay);
        overlay.setBounds (parent.getLocalBounds());
    }

    /** One tick; true when it asked for a repaint of the whole overlay. */
    bool tickRepaints()
    {
        const auto before = recorder->areas.size();
        inspector.tick();

        if (recorder->areas.size() == before)
            return false;

        EXPECT_EQ (recorder->areas.size(), before + 1);
        EXPECT_EQ (recorder->areas.back(), overlay.getBounds());
        return true;
    }

    void ticks (int count)
    {
        for (int i = 0; i < count; ++i)
            inspector.tick();
    }

    juce::Image snapshot() { return overlay.createComponentSnapshot (overlay.getLocalBounds()); }

    /** The overlay's current levels and centre drawn and masked the plain, per-pixel way. */
    juce::Image reference (const juce::Image& mask) const
    {
        juce::Image glow (juce::Image::ARGB, overlay.getWidth(), overlay.getHeight(), true);
        referenceGlow::render (glow, settings, inspector.pulseLevel(), inspector.baseLevel(), inspector.centreX(), inspector.centreY());
        referenceGlow::applyMask (glow, mask, settings);
        return glow;
    }

    GlowSettings settings;
    RepaintRecorder* recorder = new RepaintRecorder(); // owned by the parent
    juce::Component parent;
    GlowOverlay overlay;
    GlowOverlayInspector inspector;
};

int alphaAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha();
}

juce::uint32 storedPixel (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, x, y, 1, 1);
    return reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (0, 0))->getNativeARGB();
}

/** A channel read back from an 8-bit premultiplied pixel is only known to within 255 / alpha. */
void expectColourNear (juce::Colour actual, juce::Colour expected, float extraTolerance = 1.0f)
{
    const auto tolerance = 255.0f / (float) juce::jmax (1, (int) actual.getAlpha()) + extraTolerance;
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance);
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance);
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance);
}

/** The tick's arithmetic again, in double precision. */
struct LevelModel
{
    void tick()
    {
        if (flashActive)
        {
            flashPhase += settings.flashStep;

            if (flashPhase >= juce::MathConstants<double>::pi)
            {
                flashActive = false;
                flashPhase = 0.0;
            }
        }

        if (breathing)
        {
            breathingPhase += settings.breathingStep;

            if (breathingPhase >= juce::MathConstants<double>::twoPi)
                breathingPhase -= juce::MathConstants<double>::twoPi;
        }

        double target = 0.0;

        if (flashActive)
            target = std::sin (flashPhase) * settings.peakLevel;
        else if (breathing)
            target = (std::sin (breathingPhase) + 1.0) * 0.5 * (settings.peakLevel - settings.minimumLevel) + settings.minimumLevel;

        base += (settings.baseLevel - base) * settings.attack;
        pulse += (target - pulse) * (target < pulse ? settings.release : settings.attack);
    }

    GlowSettings settings;
    bool flashActive = false, breathing = false;
    double flashPhase = 0.0, breathingPhase = 0.0, pulse = 0.0, base = 0.0;
};
} // namespace

//==============================================================================
TEST (GlowOverlay, IsTransparentToTheMouseAndTicksAtTheSettingsRate)
{
    // The timer period is 1000 / Hz milliseconds by integer division, at least 1 ms.
    struct Case
    {
        int hz;
        bool running;
        int periodMs;
    };
    const Case cases[] = { { 30, true, 33 }, { 1000, true, 1 }, { 3000, true, 1 }, { 0, false, 0 }, { -5, false, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.hz << " Hz");
        GlowSettings settings;
        settings.timerHz = c.hz;
        GlowOverlay overlay (settings);

        EXPECT_EQ (overlay.isTimerRunning(), c.running);
        EXPECT_EQ (overlay.getTimerInterval(), c.periodMs);

        bool clicks = true, childClicks = true;
        overlay.getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
        EXPECT_FALSE (childClicks);
        EXPECT_FALSE (overlay.isOpaque());
    }
}

TEST (GlowOverlay, FirstTickOfTheOpeningFlash)
{
    OverlayOnParent glow;
    glow.overlay.triggerFlash();

    EXPECT_TRUE (glow.tickRepaints());
    EXPECT_TRUE (glow.inspector.flashActive());
    EXPECT_NEAR (glow.inspector.flashPhase(), 0.12f, 1e-7f);
    // Target sin (0.12) x 0.8 = 0.119712 x 0.8 = 0.0957698, rising, so 5 % of it: 0.00478849.
    EXPECT_NEAR (glow.inspector.pulseLevel(), 0.00478849f, 1e-7f);
    // 0 + (0.2 - 0) x 0.05.
    EXPECT_NEAR (glow.inspector.baseLevel(), 0.01f, 1e-7f);
}

TEST (GlowOverlay, LevelsFollowFlashesAndBreathing)
{
    // Before the given tick: 0 opens the flash; breathing starts during it; a flash starts
    // during the breathing and is restarted during itself; then the breathing stops.
    struct Event
    {
        int tick;
        std::function<void (GlowOverlay&, LevelModel&)> apply;
    };
    const Event events[] = {
        { 1, [] (GlowOverlay& o, LevelModel& m)
          { o.triggerFlash(); m.flashActive = true; m.flashPhase = 0.0; } },
        { 10, [] (GlowOverlay& o, LevelModel& m)
          { o.setBreathing (true); m.breathing = true; } },
        { 60, [] (GlowOverlay& o, LevelModel& m)
          { o.triggerFlash(); m.flashActive = true; m.flashPhase = 0.0; } },
        { 70, [] (GlowOverlay& o, LevelModel& m)
          { o.triggerFlash(); m.flashActive = true; m.flashPhase = 0.0; } },
        { 110, [] (GlowOverlay& o, LevelModel& m)
          { o.setBreathing (false); m.breathing = false; } },
    };

    OverlayOnParent glow;
    OverlayOnParent flashOnly;
    flashOnly.overlay.triggerFlash();
    LevelModel model;
    float previousPulse = 0.0f, breathingPhaseWhenStopped = 0.0f;

    for (int tick = 1; tick <= 160; ++tick)
    {
        SCOPED_TRACE (testing::Message() << "tick " << tick);

        for (const auto& e : events)
            if (e.tick == tick)
                e.apply (glow.overlay, model);

        // The base level exceeds 0.001 from the first tick on, so every tick repaints.
        EXPECT_TRUE (glow.tickRepaints());
        flashOnly.inspector.tick();
        model.tick();

        const auto& state = glow.inspector;
        EXPECT_EQ (state.flashActive(), model.flashActive);
        EXPECT_NEAR (state.flashPhase(), model.flashPhase, 1e-5);
        EXPECT_NEAR (state.breathingPhase(), model.breathingPhase, 1e-4);
        EXPECT_NEAR (state.pulseLevel(), model.pulse, 1e-5);
        EXPECT_NEAR (state.baseLevel(), model.base, 1e-5);
        // The base level closes 5 % of its distance to 0.2 per tick: 0.2 x (1 - 0.95^k).
        EXPECT_NEAR (state.baseLevel(), 0.2 * (1.0 - std::pow (0.95, tick)), 1e-5);

        // The first flash runs for ticks 1 to 26 (phase 26 x 0.12 = 3.12) and ends on tick 27
        // (3.24 >= pi); the breathing underneath changes none of it.
        if (tick <= 26)
        {
            EXPECT_TRUE (state.flashActive());
            EXPECT_EQ (state.pulseLevel(), flashOnly.inspector.pulseLevel());
        }
        else if (tick == 27)
        {
            EXPECT_FALSE (state.flashActive());
            EXPECT_EQ (state.flashPhase(), 0.0f);
        }

        // The flash restarted before tick 70 runs its 26 ticks again and ends on tick 96.
        if (tick >= 70 && tick <= 95)
        {
            EXPECT_TRUE (state.flashActive());
        }
        else if (tick == 96)
        {
            EXPECT_FALSE (state.flashActive());
        }

        // Breathing ran from tick 10: 17 steps of 0.14 by tick 26.
        if (tick == 26)
        {
            EXPECT_NEAR (state.breathingPhase(), 17 * 0.14, 1e-4);
        }

        if (tick == 109)
            breathingPhaseWhenStopped = state.breathingPhase();

        // Breathing off and no flash: the phase stays, the pulse falls by 25 % per tick.
        if (tick >= 110)
        {
            EXPECT_EQ (state.breathingPhase(), breathingPhaseWhenStopped);
            EXPECT_NEAR (state.pulseLevel(), previousPulse * 0.75f, 1e-6f);
        }

        previousPulse = state.pulseLevel();
    }
}

TEST (GlowOverlay, TickRepaintsOnlyWhenSomethingChanged)
{
    // No steady glow, so only the action can make the tick after a full paint repaint.
    struct Case
    {
        const char* name;
        std::function<void (OverlayOnParent&)> action;
        bool repaints;
    };
    const Case cases[] = {
        { "nothing", [] (OverlayOnParent&) {}, false },
        { "centre moved", [] (OverlayOnParent& g)
          { g.overlay.setCentre (0.8f, 0.5f); },
          true },
        { "centre moved within the dead band", [] (OverlayOnParent& g)
          { g.overlay.setCentre (0.505f, 0.5f); },
          false },
        { "new mask", [] (OverlayOnParent& g)
          { g.overlay.setMask (pillMask()); },
          true },
        { "resized", [] (OverlayOnParent& g)
          { g.overlay.setSize (200, 100); },
          true },
        { "flash", [] (OverlayOnParent& g)
          { g.overlay.triggerFlash(); },
          true },
        { "breathing", [] (OverlayOnParent& g)
          { g.overlay.setBreathing (true); },
          true },
        { "centre moved, then a paint of part of the overlay", [] (OverlayOnParent& g)
          {
              g.overlay.setCentre (0.8f, 0.5f);
              juce::Image target (juce::Image::ARGB, g.overlay.getWidth(), g.overlay.getHeight(), true);
              juce::Graphics graphics (target);
              graphics.reduceClipRegion (0, 0, 10, 10);
              g.overlay.paintEntireComponent (graphics, false);
          },
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GlowSettings settings;
        settings.baseLevel = 0.0f;
        OverlayOnParent glow (settings);

        // Construction asks for a render; a paint of the whole overlay answers it.
        EXPECT_TRUE (glow.tickRepaints());
        glow.snapshot();
        EXPECT_FALSE (glow.tickRepaints());

        c.action (glow);
        EXPECT_EQ (glow.tickRepaints(), c.repaints);
    }
}

TEST (GlowOverlay, CentreIsLimitedAndIgnoresMovesOfAHundredthOrLess)
{
    // Applied one after the other from the start at (0.5, 0.5).
    struct Step
    {
        float x, y, expectedX, expectedY;
        bool moves;
    };
    const Step steps[] = {
        { 0.505f, 0.5f, 0.5f, 0.5f, false },
        { 0.5f, 0.489f, 0.5f, 0.489f, true },
        { 0.52f, 0.5f, 0.52f, 0.5f, true },
        { 1.7f, -2.0f, 1.0f, 0.0f, true },
        { 1.005f, -0.3f, 1.0f, 0.0f, false }, // limited first, then no move at all
        { 0.995f, 0.004f, 1.0f, 0.0f, false },
        { -0.5f, 0.5f, 0.0f, 0.5f, true },
    };

    GlowOverlay overlay { GlowSettings() };
    GlowOverlayInspector inspector (overlay);

    for (const auto& s : steps)
    {
        SCOPED_TRACE (testing::Message() << "setCentre (" << s.x << ", " << s.y << ")");
        inspector.setNeedsRender (false);
        overlay.setCentre (s.x, s.y);
        EXPECT_EQ (inspector.centreX(), s.expectedX);
        EXPECT_EQ (inspector.centreY(), s.expectedY);
        EXPECT_EQ (inspector.needsRender(), s.moves);
    }
}

TEST (GlowOverlay, GradientsHaveTheirCentresRadiiAndColours)
{
    // Alpha along a gradient is linear between the stops, so at t (distance over radius)
    // it is 255 x level x the interpolated stop factor.
    struct Stop
    {
        double t, factor;
    };
    const auto factorAt = [] (const std::vector<Stop>& stops, double t)
    {
        for (size_t i = 1; i < stops.size(); ++i)
            if (t <= stops[i].t)
                return stops[i - 1].factor + (stops[i].factor - stops[i - 1].factor) * (t - stops[i - 1].t) / (stops[i].t - stops[i - 1].t);

        return 0.0;
    };

    struct Case
    {
        const char* name;
        float baseLevel;
        std::function<void (GlowOverlay&)> setUp;
        double centreX, centreY, radius;
        std::vector<Stop> stops;
        float level = 0.0f;
    };

    // Steady glow alone: centre at (413 x 0.45, 442 x 0.5) = (185.85, 221), radius 442 x 0.25
    // = 110.5. Pulse alone (breathing, no steady glow): centre (206.5, 221), radius 442 x 0.9 = 397.8.
    const Case cases[] = {
        { "steady glow", 0.2f, [] (GlowOverlay& o)
          { o.setCentre (0.45f, 0.5f); },
          185.85,
          221.0,
          110.5,
          { { 0.0, 1.0 }, { 0.15, 0.8 }, { 0.5, 0.3 }, { 0.8, 0.05 }, { 1.0, 0.0 } } },
        { "pulse", 0.0f, [] (GlowOverlay& o)
          { o.setBreathing (true); },
          206.5,
          221.0,
          397.8,
          { { 0.0, 1.0 }, { 0.1, 0.9 }, { 0.4, 0.5 }, { 0.7, 0.1 }, { 1.0, 0.0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GlowSettings settings;
        settings.baseLevel = c.baseLevel;
        OverlayOnParent glow (settings);
        c.setUp (glow.overlay);
        glow.ticks (40);

        const auto level = (double) (c.baseLevel > 0.0f ? glow.inspector.baseLevel() : glow.inspector.pulseLevel());
        ASSERT_EQ (c.baseLevel > 0.0f ? glow.inspector.pulseLevel() : glow.inspector.baseLevel(), 0.0f);
        const auto picture = glow.snapshot();

        // Pixel centres (x + 0.5, y + 0.5) at fractions of the radius along the row, and in
        // the four directions just past the rim.
        for (const auto t : { 0.0, 0.1, 0.15, 0.4, 0.5, 0.7, 0.8 })
        {
            const auto x = (int) std::floor (c.centreX + t * c.radius);
            const auto y = (int) std::floor (c.centreY);

            if (x >= picture.getWidth())
                continue;

            SCOPED_TRACE (testing::Message() << "t " << t << " at (" << x << ", " << y << ")");
            const auto exactT = std::hypot (x + 0.5 - c.centreX, y + 0.5 - c.centreY) / c.radius;
            EXPECT_NEAR (alphaAt (picture, x, y), 255.0 * level * factorAt (c.stops, exactT), 2.0);

            // Rim and centre are colourB (white), the first inner stop colourA.
            if (t == 0.0)
                expectColourNear (picture.getPixelAt (x, y), juce::Colour (0xFFFFFFFF));
            if (t == 0.1 && c.baseLevel == 0.0f)
                expectColourNear (picture.getPixelAt (x, y), juce::Colour (0xFFFFE4B5));
            if (t == 0.15 && c.baseLevel > 0.0f)
                expectColourNear (picture.getPixelAt (x, y), juce::Colour (0xFFFFE4B5));
        }

        if (c.radius < 200.0)
            for (const auto& direction : { juce::Point<double> (1, 0), { -1, 0 }, { 0, 1 }, { 0, -1 } })
            {
                const auto p = juce::Point<double> (c.centreX, c.centreY) + direction * (c.radius * 1.02);
                EXPECT_EQ (storedPixel (picture, (int) p.x, (int) p.y), 0u) << "past the rim at " << p.toString();
            }
    }
}

TEST (GlowOverlay, MaskedPaintMatchesThePerPixelVersion)
{
    struct Case
    {
        const char* name;
        int width, height;
        float offsetX, offsetY;
        int radius;
        std::function<juce::Image()> mask;
        bool coloured = false;
    };
    // The editor's near-white glow hides rounding in the colour channels; the coloured cases
    // show it.
    const Case cases[] = {
        { "pill at the editor's place", editorWidth, editorHeight, 32.0f, 27.0f, 8, pillMask },
        { "coloured glow, pill", editorWidth, editorHeight, 32.0f, 27.0f, 8, pillMask, true },
        { "pill hanging off the top left", editorWidth, editorHeight, -100.7f, -50.2f, 8, pillMask }, // at (-100, -50)
        { "pill hanging off the bottom right", editorWidth, editorHeight, 300.0f, 400.9f, 1, pillMask },
        { "noise", 64, 48, 5.0f, -7.0f, 8, []
          { return noiseMask (40, 30, 1, 0.08); } },
        { "coloured glow, noise", 64, 48, 5.0f, -7.0f, 8, []
          { return noiseMask (40, 30, 6, 0.08); },
          true },
        { "dense noise, radius 1", 64, 48, 20.0f, 10.0f, 1, []
          { return noiseMask (40, 30, 2, 0.5); } },
        { "noise, radius 0", 64, 48, 5.0f, 3.0f, 0, []
          { return noiseMask (40, 30, 3, 0.1); } },
        { "noise, negative radius", 64, 48, 5.0f, 3.0f, -3, []
          { return noiseMask (40, 30, 4, 0.1); } },
        { "noise larger than the overlay", 64, 48, -10.0f, -10.0f, 5, []
          { return noiseMask (90, 70, 5, 0.02); } },
        { "opaque RGB block", 64, 48, 20.0f, 10.0f, 3, []
          { return juce::Image (juce::Image::RGB, 6, 4, true); } },
        { "single-channel dots", 64, 48, 2.0f, 1.0f, 4, []
          { return sparseAlphaMask (50, 40); } },
        { "no mask", 64, 48, 0.0f, 0.0f, 8, []
          { return juce::Image(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GlowSettings settings;
        settings.maskOffsetX = c.offsetX;
        settings.maskOffsetY = c.offsetY;
        settings.featherRadius = c.radius;

        if (c.coloured)
        {
            settings.colourA = juce::Colour (0xFF2080C0);
            settings.colourB = juce::Colour (0xFF40FF10);
            settings.colourC = juce::Colour (0xFFC03070);
        }

        OverlayOnParent glow (settings, c.width, c.height);
        const auto mask = c.mask();
        glow.overlay.setMask (mask);
        glow.overlay.triggerFlash();

        // Rising flash, flash at its height with the mouse moved, breathing alone.
        const int checkedTicks[] = { 1, 14, 40 };
        int tick = 0;

        for (const auto until : checkedTicks)
        {
            glow.ticks (until - tick);
            tick = until;

            if (tick == 14)
                glow.overlay.setCentre (0.3f, 0.8f);
            if (tick == 40)
                glow.overlay.setBreathing (true);

            EXPECT_TRUE (samePixels (glow.snapshot(), glow.reference (mask), juce::String ("glow ") + c.name + " tick " + juce::String (tick)));
        }
    }
}

TEST (GlowOverlay, FollowsNewMasksAndSizes)
{
    GlowSettings settings;
    settings.maskOffsetX = 4.0f;
    settings.maskOffsetY = 6.0f;
    OverlayOnParent glow (settings, 64, 48);
    glow.overlay.triggerFlash();
    glow.ticks (15);

    const auto first = noiseMask (30, 20, 7, 0.1);
    const auto second = noiseMask (50, 30, 8, 0.05);

    struct Step
    {
        const char* name;
        std::function<void()> change;
        juce::Image mask;
    };
    const Step steps[] = {
        { "first mask", [&]
          { glow.overlay.setMask (first); },
          first },
        { "second mask", [&]
          { glow.overlay.setMask (second); },
          second },
        { "larger", [&]
          { glow.overlay.setSize (80, 60); },
          second },
        { "smaller", [&]
          { glow.overlay.setSize (40, 30); },
          second },
        { "mask removed", [&]
          { glow.overlay.setMask ({}); },
          {} },
        { "first mask again", [&]
          { glow.overlay.setMask (first); },
          first },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.name);
        s.change();
        glow.inspector.tick();
        EXPECT_TRUE (samePixels (glow.snapshot(), glow.reference (s.mask), juce::String ("glow after ") + s.name));
    }
}

TEST (GlowOverlay, FeatherScalesAlphaByTheDistanceToTheCut)
{
    // One covering mask pixel at mask (10, 10), placed over glow pixel (32, 32), the middle of
    // a 64 x 64 overlay, where the flash is bright; the same overlay without a mask beside it.
    GlowSettings settings;
    settings.maskOffsetX = 22.0f;
    settings.maskOffsetY = 22.0f;
    juce::Image mask (juce::Image::ARGB, 21, 21, true);
    mask.setPixelAt (10, 10, juce::Colours::black);

    OverlayOnParent masked (settings, 64, 64);
    OverlayOnParent plain (settings, 64, 64);
    masked.overlay.setMask (mask);

    for (auto* glow : { &masked, &plain })
    {
        glow->overlay.triggerFlash();
        glow->ticks (20);
    }

    const auto after = masked.snapshot();
    const auto before = plain.snapshot();
    ASSERT_GT (alphaAt (before, 32, 32), 100);

    // New alpha trunc (d / 8 x a) within 8 px of the cut: trunc (a / 8) at 1 px,
    // trunc (a x 1.4142 / 8) diagonally, trunc (a / 4) at 2 px, trunc (a x 5 / 8) at (3, 4),
    // the full alpha at exactly 8 px; beyond 8 px (8.06 at (8, 1), 8.49 at (6, 6)) the pixel
    // is left as it was.
    struct Case
    {
        int dx, dy;
    };
    const Case cases[] = { { 1, 0 }, { 0, -1 }, { -1, 1 }, { 1, 1 }, { 2, 0 }, { 3, 4 }, { -4, -3 }, { 8, 0 }, { 0, -8 }, { 8, 1 }, { 6, 6 }, { -9, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "(" << c.dx << ", " << c.dy << ") from the cut");
        const auto x = 32 + c.dx, y = 32 + c.dy;
        const auto a = alphaAt (before, x, y);
        const auto d = std::hypot ((double) c.dx, (double) c.dy);
        ASSERT_GT (a, 60);

        if (d > 8.0)
        {
            EXPECT_EQ (storedPixel (after, x, y), storedPixel (before, x, y));
            continue;
        }

        EXPECT_EQ (alphaAt (after, x, y), (int) (d / 8.0 * a));
        // The colour stays, to within what 8-bit premultiplied alpha can hold.
        expectColourNear (after.getPixelAt (x, y), before.getPixelAt (x, y).withAlpha (after.getPixelAt (x, y).getAlpha()), 255.0f / (float) a + 1.0f);
    }

    // The covered pixel is transparent black; everything farther than 8 px is untouched.
    EXPECT_EQ (storedPixel (after, 32, 32), 0u);

    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            if (std::hypot (x - 32.0, y - 32.0) > 8.0)
            {
                ASSERT_EQ (storedPixel (after, x, y), storedPixel (before, x, y)) << "at (" << x << ", " << y << ")";
            }
        }
}

TEST (GlowOverlay, PillMaskFeatherStaysWithinItsRadius)
{
    // The pill lies over glow pixels (32, 27) to (381, 412); with R = 8 the feather can reach
    // x 24 to 389 and y 19 to 420 and nothing outside.
    OverlayOnParent masked;
    OverlayOnParent plain;
    const auto mask = pillMask();
    ASSERT_EQ (mask.getBounds(), juce::Rectangle<int> (0, 0, 350, 386));
    masked.overlay.setMask (mask);

    for (auto* glow : { &masked, &plain })
    {
        glow->overlay.triggerFlash();
        glow->overlay.setCentre (0.1f, 0.5f);
        glow->ticks (20);
    }

    const auto after = masked.snapshot();
    const auto before = plain.snapshot();
    const juce::Rectangle<int> reach (24, 19, 366, 402);

    for (int y = 0; y < editorHeight; ++y)
        for (int x = 0; x < editorWidth; ++x)
        {
            if (! reach.contains (x, y))
            {
                ASSERT_EQ (storedPixel (after, x, y), storedPixel (before, x, y)) << "at (" << x << ", " << y << ")";
            }
        }

    // Beside the pill's left edge, 1 px from the cut: an eighth of the alpha.
    int checked = 0;

    for (int my = 0; my < mask.getHeight(); ++my)
    {
        if (mask.getPixelAt (0, my).getAlpha() == 0)
            continue;

        const auto a = alphaAt (before, 31, my + 27);
        EXPECT_EQ (alphaAt (after, 31, my + 27), a / 8) << "row " << my + 27;
        EXPECT_EQ (storedPixel (after, 32, my + 27), 0u) << "row " << my + 27;
        checked += a >= 8 ? 1 : 0;
    }

    EXPECT_GT (checked, 50);
}

TEST (GlowOverlay, DrawsNothingWhileBothLevelsAreTinyOrThereIsNoGlowImage)
{
    struct Case
    {
        const char* name;
        bool sized;
        std::function<void (GlowOverlay&, GlowOverlayInspector&)> setUp;
    };
    const Case cases[] = {
        { "just constructed", true, [] (GlowOverlay& o, GlowOverlayInspector&)
          { o.setMask (pillMask()); } },
        { "faded flash, render requested", true, [] (GlowOverlay& o, GlowOverlayInspector& i)
          {
              o.triggerFlash();
              for (int tick = 0; tick < 120; ++tick)
                  i.tick();
              o.setCentre (0.9f, 0.9f);
          } },
        { "levels up, never sized", false, [] (GlowOverlay& o, GlowOverlayInspector& i)
          {
              o.triggerFlash();
              for (int tick = 0; tick < 10; ++tick)
                  i.tick();
              o.setSize (0, 0);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GlowSettings settings;
        settings.baseLevel = 0.0f;
        GlowOverlay overlay (settings);
        GlowOverlayInspector inspector (overlay);
        overlay.stopTimer();

        if (c.sized)
            overlay.setSize (editorWidth, editorHeight);

        c.setUp (overlay, inspector);

        juce::Image target (juce::Image::ARGB, editorWidth, editorHeight, true);
        target.clear (target.getBounds(), juce::Colour (0xFF203040));
        const auto untouched = target.createCopy();
        {
            juce::Graphics g (target);
            overlay.paint (g);
        }
        EXPECT_TRUE (samePixels (target, untouched, juce::String ("nothing drawn ") + c.name));
    }
}

TEST (GlowOverlay, ResizeToAnEmptySizeKeepsTheGlowImage)
{
    GlowOverlay overlay { GlowSettings() };
    GlowOverlayInspector inspector (overlay);
    EXPECT_TRUE (inspector.glowImage().isNull());

    overlay.setSize (100, 80);
    const auto first = inspector.glowImage();
    ASSERT_EQ (first.getBounds(), juce::Rectangle<int> (0, 0, 100, 80));
    EXPECT_TRUE (first.isARGB());
    EXPECT_EQ (storedPixel (first, 50, 40), 0u);

    for (const auto& empty : { juce::Point<int> (0, 80), { 100, 0 }, { 0, 0 } })
    {
        SCOPED_TRACE (empty.toString());
        inspector.setNeedsRender (false);
        overlay.setSize (empty.x, empty.y);
        EXPECT_TRUE (inspector.glowImage() == first);
        EXPECT_FALSE (inspector.needsRender());
    }

    overlay.setSize (60, 40);
    EXPECT_FALSE (inspector.glowImage() == first);
    EXPECT_EQ (inspector.glowImage().getBounds(), juce::Rectangle<int> (0, 0, 60, 40));
    EXPECT_TRUE (inspector.needsRender());
}
