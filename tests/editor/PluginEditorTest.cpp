#include "editor/PluginEditor.h"

#include "editor/EditorLayout.h"
#include "helpers/EditorInspector.h"
#include "helpers/MessageLoop.h"
#include "helpers/MouseEvents.h"
#include "helpers/ParameterSnapshot.h"
#include "helpers/StandInBrowser.h"
#include "processor/PluginProcessor.h"
#include "shared/ParameterIDs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void setParameter (MORVELTAAudioProcessor& processor, const juce::String& id, float value)
{
    auto* p = processor.parameters.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

float parameterValue (MORVELTAAudioProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

/** An editor on a real processor, past its opening animation unless told otherwise. */
class OpenEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        editor = std::make_unique<MORVELTAAudioProcessorEditor> (processor);
        editor->setVisible (true); // a hidden component finds no component at a point
        inspector = std::make_unique<EditorInspector> (*editor);
    }

    void finishIntro()
    {
        for (int i = 0; i < EditorLayout::introTicks; ++i)
            inspector->tick();
    }

    MORVELTAAudioProcessor processor;
    std::unique_ptr<MORVELTAAudioProcessorEditor> editor;
    std::unique_ptr<EditorInspector> inspector;
};
} // namespace

TEST_F (OpenEditor, PlacesEveryControlAtItsFixedPosition)
{
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 413, 442));
    EXPECT_FALSE (editor->isResizable());

    struct Line
    {
        juce::Rectangle<int> dropdown, list;
        int textX;
        juce::Rectangle<int> arcs, modeBox;
    };
    const Line lines[] = {
        { { 73, 173, 40, 28 }, { 72, 122, 42, 253 }, 78, { 101, 147, 121, 89 }, { 73, 206, 60, 20 } },
        { { 313, 173, 40, 28 }, { 312, 123, 42, 253 }, 319, { 200, 147, 121, 89 }, { 313, 206, 60, 20 } },
        { { 73, 269, 40, 28 }, { 72, 122, 42, 253 }, 78, { 92, 235, 120, 89 }, { 73, 302, 60, 20 } },
        { { 313, 269, 40, 28 }, { 312, 123, 42, 253 }, 319, { 200, 242, 121, 89 }, { 313, 302, 60, 20 } },
    };

    for (size_t k = 0; k < 4; ++k)
    {
        SCOPED_TRACE (testing::Message() << "line " << k + 1);
        const auto& line = lines[k];
        auto& dropdown = inspector->dropdown (k);
        EXPECT_EQ (dropdown.getBounds(), line.dropdown);
        EXPECT_EQ (dropdown.listBounds, line.list);
        EXPECT_EQ (dropdown.textX, line.textX);
        EXPECT_EQ (dropdown.listTop, 126);
        EXPECT_TRUE (dropdown.isVisible());

        EXPECT_EQ (inspector->feedback (k).getBounds(), line.arcs);
        EXPECT_EQ (inspector->tone (k).getBounds(), line.arcs);
        EXPECT_EQ (inspector->volume (k).getBounds(), line.arcs);

        // The hidden mode box carries the parameter; the toggle on its corner is what shows.
        EXPECT_EQ (inspector->modeBox (k).getBounds(), line.modeBox);
        EXPECT_FALSE (inspector->modeBox (k).isVisible());
        EXPECT_EQ (inspector->toggle (k).getBounds(), line.modeBox.withSize (37, 10));
        EXPECT_TRUE (inspector->toggle (k).isVisible());

        // Only line 1's arcs carry names.
        const auto named = k == 0;
        EXPECT_EQ (inspector->feedback (k).getName(), named ? "Delay1_Feedback" : "");
        EXPECT_EQ (inspector->tone (k).getName(), named ? "Delay1_Tone" : "");
        EXPECT_EQ (inspector->volume (k).getName(), named ? "Delay1_Volume" : "");
    }

    // 71 x 36 handle: half width 35, leftPadding 35 / 2 + 3 = 20, half height 18.
    EXPECT_EQ (inspector->mix().getBounds(), juce::Rectangle<int> (125, 342, 185, 30));
    EXPECT_EQ (editor->infoLabel.getBounds(), juce::Rectangle<int> (106, 350, 200, 24));
    EXPECT_FALSE (editor->infoLabel.isVisible());
    EXPECT_EQ (inspector->tempoBox().getBounds(), juce::Rectangle<int>());
    EXPECT_EQ (inspector->glow().getBounds(), editor->getLocalBounds());
    EXPECT_EQ (editor->getChildren().getLast(), &inspector->glow());
}

TEST (EditorLayout, BannerFillsTheTopStripOfAnyEditorSize)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { 413, 442, { 10, 5, 393, 50 } }, // the editor's own size
        { 20, 442, { 10, 5, 0, 50 } }, // width 20 - 20 = 0
        { 15, 442, { 10, 5, 0, 50 } }, // never below 0
        { 413, 40, { 10, 5, 393, 30 } }, // lower than the strip: min (40, 60) - 10
        { 413, 8, { 10, 5, 393, 0 } }, // 8 - 10 is clamped to 0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ (EditorLayout::bannerBounds (c.width, c.height), c.expected);
    }
}

TEST (EditorIntro, EasesTheControlsFrom85PercentAndNeverChangesAParameter)
{
    MORVELTAAudioProcessor processor;
    setParameter (processor, ParameterIDs::delay2Feedback, 0.5f);
    setParameter (processor, ParameterIDs::delay3Tone, 0.8f);
    setParameter (processor, ParameterIDs::mix, 0.6f);
    const auto before = parameterSnapshot (processor);

    MORVELTAAudioProcessorEditor editor (processor);
    EditorInspector inspector (editor);

    const auto expectShown = [&] (float f)
    {
        // (T - 0.85 T) f + 0.85 T in single precision, which the slider then snaps to its 0.01 steps.
        const auto shown = [f] (float target)
        {
            const auto eased = (target - 0.85f * target) * f + 0.85f * target;
            return std::round ((double) eased * 100.0) / 100.0;
        };
        EXPECT_NEAR (inspector.feedback (1).getValue(), shown (0.5f), 1.0e-6);
        EXPECT_NEAR (inspector.tone (2).getValue(), shown (0.8f), 1.0e-6);
        EXPECT_NEAR (inspector.volume (0).getValue(), shown (0.5f), 1.0e-6);
        EXPECT_NEAR (inspector.mix().getValue(), shown (0.6f), 1.0e-6);
    };

    expectShown (0.0f);
    EXPECT_EQ (parameterSnapshot (processor), before);

    for (int tick = 1; tick <= 15; ++tick)
    {
        SCOPED_TRACE (testing::Message() << "tick " << tick);
        inspector.tick();
        const auto e = 1.0f - (float) tick / 15.0f;
        expectShown (1.0f - e * e);
        EXPECT_EQ (inspector.introRunning(), tick < 15);
        EXPECT_EQ (parameterSnapshot (processor), before);
    }

    // Done: the controls show the parameters exactly, and further ticks leave them alone.
    EXPECT_FLOAT_EQ ((float) inspector.feedback (1).getValue(), 0.5f);
    EXPECT_FLOAT_EQ ((float) inspector.mix().getValue(), 0.6f);
    setParameter (processor, ParameterIDs::delay2Feedback, 0.25f);
    runPostedMessages();
    inspector.tick();
    EXPECT_FLOAT_EQ ((float) inspector.feedback (1).getValue(), 0.25f);
}

TEST_F (OpenEditor, HoverTextNamesTheControlAndItsValue)
{
    finishIntro();

    const auto expectText = [this] (juce::Component& control, const char* text)
    {
        SCOPED_TRACE (text);
        editor->hideParameterInfo();
        editor->showParameterInfo (&control);
        EXPECT_EQ (editor->infoLabel.getText(), juce::String (text));
        EXPECT_TRUE (editor->infoLabel.isVisible());
        EXPECT_TRUE (editor->infoVisible);
    };

    // The parameters hold their 0.01 steps in single precision, as JUCE snaps them (0.01f x 30
    // is 0.29999998), and the controls show those values: t = (float) (v x 100), truncated.
    struct SliderCase
    {
        const juce::String& id;
        float value;
        juce::Component& control;
        const char* text;
    };
    const SliderCase sliderCases[] = {
        { ParameterIDs::delay2Feedback, 0.45f, inspector->feedback (1), "DLY 2 feedback 45%" }, // 0.44999999 x 100 -> 45.0f
        { ParameterIDs::delay1Feedback, 0.29f, inspector->feedback (0), "DLY 1 feedback 29%" }, // 0.28999999 x 100 -> 29.0f
        { ParameterIDs::delay1Feedback, 0.3f, inspector->feedback (0), "DLY 1 feedback 29%" }, // 0.29999998 x 100 -> 29.999998f, as the host's own text
        { ParameterIDs::delay2Volume, 0.5f, inspector->volume (1), "DLY 2 level 50%" },
        { ParameterIDs::delay3Tone, 0.39f, inspector->tone (2), "DLY 3 tone - dark" },
        { ParameterIDs::delay3Tone, 0.41f, inspector->tone (2), "DLY 3 tone - neutral" },
        { ParameterIDs::delay3Tone, 0.6f, inspector->tone (2), "DLY 3 tone - neutral" }, // 59.999996 <= 60
        { ParameterIDs::delay3Tone, 0.61f, inspector->tone (2), "DLY 3 tone - bright" },
        { ParameterIDs::mix, 1.0f, inspector->mix(), "global mix 100%" },
    };

    for (const auto& c : sliderCases)
    {
        setParameter (processor, c.id, c.value);
        runPostedMessages(); // in case an attachment hands the value on asynchronously
        expectText (c.control, c.text);
    }

    // A mode toggle names its parameter's mode.
    const char* const modeTexts[] = { "standard mode", "alternating mode", "offset mode" };
    for (int mode = 0; mode < 3; ++mode)
    {
        setParameter (processor, ParameterIDs::delay4Mode, (float) mode);
        expectText (inspector->toggle (3), modeTexts[mode]);
    }

    // Unknown controls and null change nothing.
    editor->hideParameterInfo();
    editor->showParameterInfo (nullptr);
    editor->showParameterInfo (&inspector->dropdown (0));
    EXPECT_FALSE (editor->infoLabel.isVisible());
}

TEST_F (OpenEditor, ANoteListOpensPicksARowAndCloses)
{
    auto& dropdown = inspector->dropdown (0);

    // Press and release on the closed box: open, and the release keeps it open.
    dropdown.mouseDown (mouseEventAt (dropdown, 20, 14, leftButton));
    dropdown.mouseUp (mouseEventAt (dropdown, 20, 14, leftButton));
    ASSERT_TRUE (dropdown.isOpen);
    EXPECT_FALSE (inspector->toggle (0).isVisible());
    EXPECT_FALSE (inspector->toggle (2).isVisible());
    EXPECT_TRUE (inspector->toggle (1).isVisible());

    // Releases above the first row keep it open; the press inside waits for the release.
    editor->mouseDown (mouseEventAt (*editor, 80, 124, leftButton));
    editor->mouseUp (mouseEventAt (*editor, 80, 124, leftButton));
    EXPECT_TRUE (dropdown.isOpen);

    editor->mouseDown (mouseEventAt (*editor, 80, 200, leftButton));
    EXPECT_TRUE (dropdown.isOpen);
    editor->mouseUp (mouseEventAt (*editor, 80, 200, leftButton));

    // Row 5 covers y 126 + 65 = 191 up to 204: "1/2T".
    EXPECT_FALSE (dropdown.isOpen);
    EXPECT_EQ ((int) parameterValue (processor, ParameterIDs::delay1Note), 5);
    EXPECT_EQ (dropdown.getText(), juce::String ("1/2T"));
    EXPECT_TRUE (inspector->toggle (0).isVisible());

    // A release on the list's left margin, left of the texts, still picks the row under it.
    dropdown.mouseDown (mouseEventAt (dropdown, 20, 14, leftButton));
    editor->mouseDown (mouseEventAt (*editor, 74, 140, leftButton));
    editor->mouseUp (mouseEventAt (*editor, 74, 140, leftButton));
    EXPECT_FALSE (dropdown.isOpen);
    EXPECT_EQ ((int) parameterValue (processor, ParameterIDs::delay1Note), 1); // 126 + 13 <= 140 < 152

    // A press outside closes the list and picks nothing.
    dropdown.mouseDown (mouseEventAt (dropdown, 20, 14, leftButton));
    ASSERT_TRUE (dropdown.isOpen);
    editor->mouseDown (mouseEventAt (*editor, 60, 200, leftButton));
    EXPECT_FALSE (dropdown.isOpen);
    EXPECT_EQ ((int) parameterValue (processor, ParameterIDs::delay1Note), 1);
}

TEST_F (OpenEditor, ANoteListOfTheOtherColumnClosesTheOpenOne)
{
    auto& first = inspector->dropdown (0);
    auto& second = inspector->dropdown (1);
    first.mouseDown (mouseEventAt (first, 20, 14));
    ASSERT_TRUE (first.isOpen);

    // While a list is open no box takes the mouse, so the press reaches the editor and closes it.
    EXPECT_EQ (editor->getComponentAt (330, 185), editor.get());
    editor->mouseDown (mouseEventAt (*editor, 330, 185));
    EXPECT_FALSE (first.isOpen);

    second.mouseDown (mouseEventAt (second, 20, 14));
    EXPECT_TRUE (second.isOpen);
    editor->closeOtherDropdowns (nullptr);
    EXPECT_FALSE (second.isOpen);
}

TEST_F (OpenEditor, TheLogoRectangleShowsTheHandCursor)
{
    struct Case
    {
        int x, y;
        bool inside;
    };
    const Case cases[] = { { 191, 32, true }, { 260, 81, true }, { 191, 81, true }, { 260, 32, true }, { 190, 50, false }, { 261, 50, false }, { 220, 31, false }, { 220, 82, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.x << ", " << c.y);
        editor->mouseMove (mouseEventAt (*editor, c.x, c.y));
        EXPECT_EQ (editor->getMouseCursor() == juce::MouseCursor::PointingHandCursor, c.inside);
        EXPECT_EQ (editor->getLogoArea().contains (c.x, c.y), c.inside);
    }
}

TEST_F (OpenEditor, APressOnTheLogoOpensTheMakersPageAndNowhereElse)
{
#if JUCE_LINUX
    StandInBrowser browser ("logo-test-");
    ASSERT_TRUE (browser.isReady());

    // Presses just outside the logo rectangle open nothing.
    for (const auto& outside : { juce::Point<int> (190, 50), juce::Point<int> (261, 50), juce::Point<int> (220, 31), juce::Point<int> (220, 82) })
        editor->mouseDown (mouseEventAt (*editor, outside.x, outside.y));
    EXPECT_TRUE (browser.calls().isEmpty());

    editor->mouseDown (mouseEventAt (*editor, 260, 81));
    const auto calls = browser.waitForCalls();
    ASSERT_EQ (calls.size(), 1);
    EXPECT_EQ (StandInBrowser::argumentsIn (calls.getFirst()), std::vector<std::string> { "https://" MORVELTA_WEB_HOST "/ui" });
#else
    GTEST_SKIP() << "the stand-in browser on PATH is a Linux arrangement";
#endif
}

TEST_F (OpenEditor, TheTempoBoxSetsTheOverrideOnlyInsideItsRange)
{
    finishIntro();
    auto& box = inspector->tempoBox();

    const auto typeAndReturn = [&] (const juce::String& text)
    {
        box.setText (text, false);
        editor->commitTempoText();
        runPostedMessages(); // the slider passes its value on asynchronously
        inspector->tick();
    };

    struct Case
    {
        const char* typed;
        float expectedOverride;
        const char* shown;
    };
    const Case cases[] = {
        { "150", 150.0f, "150" },
        { "30", 40.0f, "40" }, // accepted, then limited to the range
        { "100.7", 101.0f, "101" }, // rounded to the step
        { "240", 101.0f, "101" }, // not strictly inside 20 .. 240: restored, unchanged
        { "20", 101.0f, "101" },
        { "250", 101.0f, "101" },
        { "fast", 101.0f, "101" },
        { "239.6", 240.0f, "120" }, // an override of 240 shows the host's tempo, here none
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        typeAndReturn (c.typed);
        EXPECT_EQ (parameterValue (processor, ParameterIDs::tempoOverrideBpm), c.expectedOverride);
        EXPECT_EQ (box.getText(), juce::String (c.shown));
    }

    // With the host reporting a tempo, an override of 240 shows that tempo, truncated.
    processor.hostBpm.store (133.9);
    inspector->tick();
    EXPECT_EQ (box.getText(), juce::String ("133"));

    // Escape restores the box to the override's text.
    setParameter (processor, ParameterIDs::tempoOverrideBpm, 90.0f);
    runPostedMessages();
    box.setText ("77", false);
    editor->revertTempoText();
    EXPECT_EQ (box.getText(), juce::String ("90"));
    EXPECT_EQ (parameterValue (processor, ParameterIDs::tempoOverrideBpm), 90.0f);
}
