#include "controls/GlowOverlay.h"
#include "helpers/EmbeddedPicture.h"
#include "helpers/GlowOverlayInspector.h"
#include "helpers/ReferenceGlow.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int editorWidth = 413;
constexpr int editorHeight = 442;

juce::Image pillMask()
{
    return loadEmbeddedPicture ("MORV_Main_pill_mask_png");
}

/** An overlay as the editor sets it up, 20 ticks into its opening flash with the mouse off
    centre, so both gradients are drawn. */
struct EditorGlow
{
    EditorGlow()
    {
        overlay.stopTimer();
        overlay.setBounds (0, 0, editorWidth, editorHeight);
        overlay.setMask (pillMask());
        overlay.triggerFlash();
        overlay.setCentre (0.3f, 0.6f);

        for (int i = 0; i < 20; ++i)
            inspector.tick();
    }

    GlowSettings settings;
    GlowOverlay overlay { settings };
    GlowOverlayInspector inspector { overlay };
};
} // namespace

/** One paint of the overlay into an editor-sized ARGB image. Argument: the display scale, as a
    HiDPI host paints the editor through a scaled graphics context. */
static void glowOverlayPaint (benchmark::State& state)
{
    const auto scale = (int) state.range (0);
    EditorGlow glow;
    juce::Image target (juce::Image::ARGB, editorWidth * scale, editorHeight * scale, true);

    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        glow.overlay.paintEntireComponent (g, false);
    }
}
BENCHMARK (glowOverlayPaint)->ArgName ("scale")->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

/** The first paint after a new mask: the cut-out and feather table is built again, then the
    paint runs as above (1x). */
static void glowOverlayPaintAfterNewMask (benchmark::State& state)
{
    EditorGlow glow;
    const auto mask = pillMask();
    juce::Image target (juce::Image::ARGB, editorWidth, editorHeight, true);

    for (auto _ : state)
    {
        glow.overlay.setMask (mask);
        juce::Graphics g (target);
        glow.overlay.paintEntireComponent (g, false);
    }
}
BENCHMARK (glowOverlayPaintAfterNewMask)->Unit (benchmark::kMillisecond);

/** The same paint done the plain way: gradients, then a getPixelAt / setPixelAt call per mask
    pixel and a full window of mask reads per feathered pixel. */
static void glowOverlayPaintPerPixelCalls (benchmark::State& state)
{
    EditorGlow glow;
    const auto mask = pillMask();
    juce::Image glowImage (juce::Image::ARGB, editorWidth, editorHeight, true);
    juce::Image target (juce::Image::ARGB, editorWidth, editorHeight, true);

    for (auto _ : state)
    {
        referenceGlow::render (glowImage, glow.settings, glow.inspector.pulseLevel(), glow.inspector.baseLevel(), glow.inspector.centreX(), glow.inspector.centreY());
        referenceGlow::applyMask (glowImage, mask, glow.settings);
        juce::Graphics g (target);
        g.setOpacity (1.0f);
        g.drawImageAt (glowImage, 0, 0);
    }
}
BENCHMARK (glowOverlayPaintPerPixelCalls)->Unit (benchmark::kMillisecond);
