#include "editor/PluginEditor.h"

#include "helpers/EditorInspector.h"
#include "helpers/MouseEvents.h"
#include "helpers/PictureComparison.h"
#include "processor/PluginProcessor.h"
#include "shared/ParameterIDs.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
juce::Image referencePicture (const char* name)
{
    return juce::ImageFileFormat::loadFrom (juce::File (MORVELTA_EDITOR_REFERENCES).getChildFile (name));
}

/** The editor as it looks once opened and settled: the opening animation over, the glow's flash
    gone and its steady glow centred. Ticks are run by hand, so the picture is the same on every run. */
juce::Image settledEditorPicture (MORVELTAAudioProcessorEditor& editor, const std::function<void()>& beforeSnapshot = {})
{
    EditorInspector inspector (editor);
    for (int tick = 0; tick < 15; ++tick)
        inspector.tick();

    auto& glow = inspector.glow();
    glow.setCentre (0.5f, 0.5f);
    for (int tick = 0; tick < 60; ++tick)
        static_cast<juce::Timer&> (glow).timerCallback();

    if (beforeSnapshot)
        beforeSnapshot();

    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

/** Whether a pixel is clearly lighter than the open list's brown. */
bool isLight (juce::Colour c)
{
    return c.getBrightness() > 0.6f;
}

/** Bounding box of the pixels in which two pictures differ. */
juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> within)
{
    juce::Rectangle<int> area;
    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}
} // namespace

// Fonts and the glow's gradients may move single pixels by a step or two on another FreeType;
// anything that moves a control shifts hundreds of pixels by far more than that.
constexpr int channelTolerance = 8;
constexpr int maxDifferingPixels = 40;

TEST (EditorPicture, DefaultParametersLookAsTheReference)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "the reference pictures are drawn with Linux's fonts";
#endif
    MORVELTAAudioProcessor processor;
    MORVELTAAudioProcessorEditor editor (processor);
    const auto picture = settledEditorPicture (editor);
    EXPECT_TRUE (picturesMatch (picture, referencePicture ("editor-default.png"), "editor-default", channelTolerance, maxDifferingPixels));
}

TEST (EditorPicture, AnOpenNoteListLooksAsTheReference)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "the reference pictures are drawn with Linux's fonts";
#endif
    MORVELTAAudioProcessor processor;
    MORVELTAAudioProcessorEditor editor (processor);
    EditorInspector inspector (editor);
    const auto openFirstList = [&]
    {
        auto& dropdown = inspector.dropdown (0);
        dropdown.mouseDown (mouseEventAt (dropdown, 20, 14));
        // Over row 5: 126 + 5 x 13 = 191 <= 200 < 204.
        editor.mouseMove (mouseEventAt (editor, 90, 200));
    };
    const auto picture = settledEditorPicture (editor, openFirstList);
    EXPECT_TRUE (picturesMatch (picture, referencePicture ("editor-note-list-open.png"), "editor-note-list-open", channelTolerance, maxDifferingPixels));

    // Row 0's text "off" starts at the text origin x 78 and lies inside its row, from 1.1 px below
    // the row's top 126 to above the next row's top 139.
    juce::Rectangle<int> text;
    for (int y = 126; y < 139; ++y)
        for (int x = 72; x < 114; ++x)
            if (isLight (picture.getPixelAt (x, y)))
                text = text.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : text.getUnion ({ x, y, 1, 1 });

    ASSERT_FALSE (text.isEmpty());
    EXPECT_GE (text.getX(), 78);
    EXPECT_LE (text.getX(), 79);
    EXPECT_GE (text.getY(), 127);
    EXPECT_LE (text.getBottom(), 139);
}

TEST (EditorPicture, TheMixHandleSitsAtTheTrackEndAtFullMix)
{
    MORVELTAAudioProcessor processor;
    const auto pictureAtMix = [&processor] (float mix)
    {
        auto* p = processor.parameters.getParameter (ParameterIDs::mix);
        p->setValueNotifyingHost (mix);
        MORVELTAAudioProcessorEditor editor (processor);
        return settledEditorPicture (editor);
    };

    const auto full = pictureAtMix (1.0f);
    const auto none = pictureAtMix (0.0f);

    // The 71 x 36 handle is drawn 35 x 18 around its centre: at mix 1 the centre is at slider
    // x 155, so x (int) (155 - 17.75) = 137 and y (int) (6 - 9) = -3, i.e. editor pixels
    // (125 + 137, 342 - 3); at mix 0 the centre is at 24, so x 6, editor x 131. Only the handles
    // differ between the two pictures, by the visible part of the handle picture.
    const auto visiblePartAt = [] (juce::Rectangle<int> destination)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource ("bottom_slider_handle_png", size);
        const auto handle = juce::ImageCache::getFromMemory (data, size);
        juce::Image alone (juce::Image::ARGB, 413, 442, true);
        juce::Graphics g (alone);
        g.drawImage (handle, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(), 0, 0, handle.getWidth(), handle.getHeight());
        const juce::Image empty (juce::Image::ARGB, 413, 442, true);
        return differingArea (alone, empty, alone.getBounds());
    };

    EXPECT_EQ (differingArea (full, none, { 200, 320, 213, 60 }), visiblePartAt ({ 262, 339, 35, 18 }));
    EXPECT_EQ (differingArea (full, none, { 100, 320, 100, 60 }), visiblePartAt ({ 131, 339, 35, 18 }));
}
