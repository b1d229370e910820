#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
/** The editor at rest after its opening, repainted whole as the 30 Hz hover refresh does. */
struct EditorFixture
{
    explicit EditorFixture (float scaleFactor)
        : image (juce::Image::ARGB, juce::roundToInt (413.0f * scaleFactor), juce::roundToInt (442.0f * scaleFactor), true), editor (std::make_unique<MORVELTAAudioProcessorEditor> (processor)), scale (scaleFactor)
    {
        // Past the opening animation and the flash, so the glow is at its steady level; the
        // overlay's own timer is ticked by hand as there is no message loop here.
        for (int tick = 0; tick < 60; ++tick)
        {
            editor->timerCallback();
            for (auto* child : editor->getChildren())
                if (auto* timer = dynamic_cast<juce::Timer*> (child))
                    timer->timerCallback();
        }
    }

    void paintOnce()
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor->paintEntireComponent (g, true);
    }

    MORVELTAAudioProcessor processor;
    juce::Image image;
    std::unique_ptr<MORVELTAAudioProcessorEditor> editor;
    float scale;
};

void editorRepaint (benchmark::State& state)
{
    EditorFixture fixture ((float) state.range (0));
    for (auto _ : state)
    {
        fixture.paintOnce();
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (editorRepaint)->ArgName ("scale")->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
