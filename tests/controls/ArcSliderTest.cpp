#include "controls/ArcSlider.h"

#include "editor/PluginEditor.h"
#include "helpers/ControlInspector.h"
#include "helpers/HostEventRecorder.h"
#include "helpers/MouseEvents.h"
#include "helpers/PictureComparison.h"
#include "processor/PluginProcessor.h"
#include "shared/ParameterIDs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Kind = HostEventRecorder::Kind;

// Line 1 of the editor in its arcs' own coordinates: the arcs share (101, 147, 121, 89).
const juce::Rectangle<int> lineOneBounds { 101, 147, 121, 89 };
constexpr float centreX = 38.2599945f, centreY = 15.9900055f;
constexpr float radiusX = 24.38f, radiusY = 70.6f;
constexpr float feedbackPathX = 49.0f, tonePathX = 83.0f;
constexpr float pathStartY = 79.0f, pathEndY = 10.0f;

// The volume knob's indicator is centred 24 px right of and 27 px below the arc centre.
const juce::Point<float> knobCentre { centreX + 24.0f, centreY + 27.0f };

enum class ArcKind
{
    feedback,
    tone,
    volume,
    imageless
};

/** Gives an arc line 1's geometry and pictures, as the editor's layout does. */
void setUpLineOne (ArcSlider& arc, ArcKind kind)
{
    if (kind == ArcKind::feedback || kind == ArcKind::tone)
    {
        const auto handle = loadEmbeddedPicture (kind == ArcKind::feedback ? "feedback_handle_1_0_position_png" : "tone_handle_1_0_position_png");
        const auto x = kind == ArcKind::feedback ? feedbackPathX : tonePathX;
        arc.setArcParameters (centreX, centreY, radiusX, radiusY, x, pathStartY, x, pathEndY, handle, (float) handle.getWidth(), (float) handle.getHeight());
        return;
    }

    arc.setArcParameters (centreX, centreY, radiusX, radiusY, 0.0f, 0.0f, 0.0f, 0.0f, {}, 0.0f, 0.0f);

    if (kind == ArcKind::volume)
        arc.indicatorImage = loadEmbeddedPicture ("knob_indicator_line_1_png");
}

const juce::String& parameterFor (ArcKind kind)
{
    const auto& ids = ParameterIDs::lines[0];
    return kind == ArcKind::feedback ? ids.feedback : (kind == ArcKind::tone ? ids.tone : ids.volume);
}

/** One arc of line 1 in a plain parent of the editor's size, bound to its parameter of the
    processor's tree through the framework's slider attachment, with the host's view recorded. */
struct AttachedArc
{
    explicit AttachedArc (ArcKind kind)
        : parameter (*processor.parameters.getParameter (parameterFor (kind)))
    {
        parent.setSize (413, 442);
        parent.addAndMakeVisible (arc);
        arc.setBounds (lineOneBounds);
        setUpLineOne (arc, kind);
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, parameterFor (kind), arc);
        host = std::make_unique<HostEventRecorder> (processor);
    }

    /** Moves the parameter as host automation would, then forgets what the host saw. */
    void automate (float value)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
        host->events.clear();
    }

    float hostValue() const { return parameter.convertFrom0to1 (parameter.getValue()); }

    MORVELTAAudioProcessor processor;
    juce::RangedAudioParameter& parameter;
    juce::Component parent;
    ArcSlider arc;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    std::unique_ptr<HostEventRecorder> host;
};

/** A left drag from `from` by each offset in turn, then the release. The host must see no
    gesture and at most one change per drag event, each for this arc's parameter. */
void leftDragExpectingNoGesture (AttachedArc& a, juce::Point<float> from, const std::vector<juce::Point<float>>& offsets)
{
    ControlMouse mouse (a.arc, leftButton);
    mouse.press (from);

    for (const auto& offset : offsets)
        mouse.dragTo (from + offset);

    mouse.release();

    EXPECT_EQ (a.host->count (Kind::gestureBegin), 0);
    EXPECT_EQ (a.host->count (Kind::gestureEnd), 0);
    EXPECT_LE (a.host->count (Kind::change), (std::ptrdiff_t) offsets.size());

    for (const auto& e : a.host->events)
        EXPECT_EQ (e.parameterIndex, a.parameter.getParameterIndex());
}
} // namespace

TEST (ArcSlider, HandlePositionFollowsThePathRule)
{
    struct Geometry
    {
        const char* name;
        float cx, cy, rx, ry, sx, sy, ex, ey;
    };

    const Geometry feedback { "line 1 feedback", centreX, centreY, radiusX, radiusY, 49, 79, 49, 10 };
    const Geometry tone { "line 1 tone", centreX, centreY, radiusX, radiusY, 83, 79, 83, 10 };
    const Geometry noRadius { "vertical, radius x 0", centreX, centreY, 0, 0, 49, 79, 49, 10 };
    // Circle of radius 40 about (50, 50) from 180 to 270 degrees (y down).
    const Geometry quarter { "quarter circle", 50, 50, 80, 80, 10, 50, 50, 10 };
    // From -10 to +40 degrees and back: the short way round crosses angle 0.
    const Geometry acrossZero { "-10 to 40 degrees", 50, 50, 80, 80, 89.392305f, 43.054073f, 80.641778f, 75.711504f };
    const Geometry backAcrossZero { "40 to -10 degrees", 50, 50, 80, 80, 80.641778f, 75.711504f, 89.392305f, 43.054073f };
    // Radii 0: the start point's distances 40 and 30 serve as the semi-axes.
    const Geometry fallback { "radii from start", 50, 50, 0, 0, 10, 20, 90, 20 };

    struct Case
    {
        const Geometry& g;
        float p, x, y;
    };

    const Case cases[] = {
        { feedback, 0.5f, 28.934f, 44.5f }, // 49 - (24.38 x 0.7 + 3), bulging left
        { feedback, 0.25f, 31.6224f, 61.75f }, // y 79 - 69 / 4; e 0.5; 49 - 20.066 x sqrt (0.75)
        { feedback, 0.001f, 47.7316f, 78.931f }, // already on the curve: e 0.998, 49 - 20.066 x 0.063214
        { feedback, 0.0005f, 49.0f, 79.0f }, // exactly the start point
        { feedback, 0.9995f, 49.0f, 10.0f }, // exactly the end point
        { feedback, -0.5f, 49.0f, 79.0f },
        { feedback, 1.5f, 49.0f, 10.0f },
        { tone, 0.5f, 103.066f, 44.5f }, // 44.74 px from the centre: bulges right
        { noRadius, 0.5f, 29.0f, 44.5f }, // bulge 17 + 3
        { quarter, 0.5f, 21.7157f, 21.7157f }, // 225 degrees: 50 - 40 cos 45
        { quarter, 0.25f, 13.0448f, 34.6927f }, // 202.5 degrees: 50 - 40 x 0.92388, 50 - 40 x 0.38268
        { acrossZero, 0.5f, 88.6370f, 60.3528f }, // 15 degrees: 50 + 40 cos 15, 50 + 40 sin 15
        { backAcrossZero, 0.5f, 88.6370f, 60.3528f },
        { backAcrossZero, 0.2f, 84.6410f, 70.0f }, // 30 degrees: 50 + 40 cos 30, 50 + 40 sin 30
        { fallback, 0.5f, 50.0f, 20.0f }, // 270 degrees on semi-axes 40 and 30
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.g.name << " at p = " << c.p);
        ArcSlider arc;
        arc.setArcParameters (c.g.cx, c.g.cy, c.g.rx, c.g.ry, c.g.sx, c.g.sy, c.g.ex, c.g.ey, {}, 0.0f, 0.0f);
        const auto position = arc.handlePosition (c.p);

        if (c.p < 0.001f || c.p > 0.999f)
        {
            EXPECT_EQ (position, juce::Point<float> (c.x, c.y));
        }
        else
        {
            EXPECT_NEAR (position.x, c.x, 1.0e-3);
            EXPECT_NEAR (position.y, c.y, 1.0e-3);
        }
    }
}

TEST (ArcSlider, LeftDragOnKnobSpansTheRangeIn150Pixels)
{
    struct Case
    {
        float start, dy, expected;
    };

    const Case cases[] = {
        { 0.2f, -75.0f, 0.7f }, // 0.2 + 75 / 150
        { 0.6f, -150.0f, 1.0f }, // 150 px up from anywhere reaches the top
        { 0.0f, -150.0f, 1.0f },
        { 0.0f, 40.0f, 0.0f }, // down from 0 stays 0
        { 0.5f, 30.0f, 0.3f }, // 0.5 - 30 / 150
        { 0.5f, -300.0f, 1.0f } // farther travel keeps the top
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "from " << c.start << " by " << c.dy << " px");
        AttachedArc a (ArcKind::volume);
        a.automate (c.start);
        leftDragExpectingNoGesture (a, knobCentre, { { 0.0f, c.dy / 3.0f }, { 5.0f, c.dy * 2.0f / 3.0f }, { -5.0f, c.dy } });
        EXPECT_NEAR (a.hostValue(), c.expected, 1.0e-6);
        EXPECT_NEAR (a.arc.getValue(), c.expected, 1.0e-6);
    }
}

TEST (ArcSlider, LeftDragOnVerticalPathFollowsThePointerOneToOne)
{
    struct Case
    {
        ArcKind kind;
        float start, dy, expected;
    };

    // The paths run 69 px up from y 79 (value 0) to y 10 (value 1).
    const Case cases[] = {
        { ArcKind::tone, 0.0f, -34.5f, 0.5f },
        { ArcKind::tone, 0.0f, -69.0f, 1.0f },
        { ArcKind::tone, 0.0f, -100.0f, 1.0f },
        { ArcKind::tone, 0.5f, 34.5f, 0.0f },
        { ArcKind::tone, 0.5f, 50.0f, 0.0f },
        { ArcKind::tone, 0.5f, -13.8f, 0.7f }, // 0.5 + 13.8 / 69
        { ArcKind::feedback, 0.0f, -27.6f, 0.38f }, // p 0.4 of 0 .. 0.95
        { ArcKind::feedback, 0.19f, -69.0f, 0.95f }, // the top of feedback's range
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.kind == ArcKind::tone ? "tone" : "feedback") << " from " << c.start << " by " << c.dy << " px");
        AttachedArc a (c.kind);
        a.automate (c.start);
        const auto from = a.arc.handlePosition (a.arc.getProportion());
        // Sideways travel does not matter on a vertical path.
        leftDragExpectingNoGesture (a, from, { { 3.0f, c.dy * 0.5f }, { -7.0f, c.dy } });
        EXPECT_NEAR (a.hostValue(), c.expected, 1.0e-6);
    }
}

TEST (ArcSlider, LeftDragOnCircularPathFollowsThePointersAngle)
{
    struct Case
    {
        const char* name;
        float sx, sy, ex, ey;
        juce::Point<float> pointer;
        float expected;
    };

    // About (50, 50); angles in degrees, y down.
    const Case cases[] = {
        { "180 to 270, pointer at 225", 10, 50, 50, 10, { 30, 30 }, 0.5f },
        { "180 to 270, just short of the start", 10, 50, 50, 10, { 10.05f, 52.0f }, 1.0f },
        { "180 to 270, past the end", 10, 50, 50, 10, { 61.82f, 11.79f }, 1.0f },
        { "270 down to 180, pointer at 225", 50, 10, 10, 50, { 30, 30 }, 0.5f },
        { "270 down to 180, just short of the start", 50, 10, 10, 50, { 52.0f, 10.05f }, 1.0f },
        { "-10 to 40, pointer at 0", 89.392305f, 43.054073f, 80.641778f, 75.711504f, { 90, 50 }, 0.2f },
        { "40 down to -10, pointer at 0", 80.641778f, 75.711504f, 89.392305f, 43.054073f, { 90, 50 }, 0.8f },
        { "start and end at one angle", 10, 50, 30, 50, { 30, 30 }, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AttachedArc a (ArcKind::tone);
        a.arc.setArcParameters (50, 50, 80, 80, c.sx, c.sy, c.ex, c.ey, loadEmbeddedPicture ("tone_handle_1_0_position_png"), 47, 42);
        a.automate (0.6f);
        leftDragExpectingNoGesture (a, { 20, 20 }, { c.pointer - juce::Point<float> (20, 20) });
        EXPECT_NEAR (a.hostValue(), c.expected, 1.0e-6);
    }
}

TEST (ArcSlider, OtherButtonsAndImagelessArcsUseTheFrameworkDrag)
{
    struct Case
    {
        const char* name;
        ArcKind kind;
        juce::ModifierKeys buttons;
        juce::Point<float> offset;
    };

    // A rotary horizontal-vertical drag of the framework slider: 250 px of right-plus-up travel
    // span the range, as one gesture. Each case moves 50 px: 0.2 + 50 / 250 = 0.4.
    const Case cases[] = {
        { "right button on a handle", ArcKind::tone, rightButton, { 0, -50 } },
        { "right button on a knob", ArcKind::volume, rightButton, { 25, -25 } },
        { "middle button on a knob", ArcKind::volume, middleButton, { -10, -60 } },
        { "left button without pictures", ArcKind::imageless, leftButton, { 50, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AttachedArc a (c.kind);
        a.automate (0.2f);

        ControlMouse mouse (a.arc, c.buttons);
        mouse.press (knobCentre);
        mouse.dragTo (knobCentre + c.offset * 0.5f);
        mouse.dragTo (knobCentre + c.offset);
        mouse.release();

        EXPECT_NEAR (a.hostValue(), 0.4f, 1.0e-6);
        ASSERT_GE (a.host->events.size(), 3u);
        EXPECT_EQ (a.host->events.front().kind, Kind::gestureBegin);
        EXPECT_EQ (a.host->events.back().kind, Kind::gestureEnd);
        EXPECT_EQ (a.host->count (Kind::gestureBegin), 1);
        EXPECT_EQ (a.host->count (Kind::gestureEnd), 1);

        const auto state = ControlInspector::dragState (a.arc);
        EXPECT_EQ (state.x, 0.0f);
        EXPECT_EQ (state.y, 0.0f);
        EXPECT_EQ (state.proportion, 0.0f);
    }
}

TEST (ArcSlider, WheelActsAsOnTheFrameworkSlider)
{
    ArcSlider arc;
    setUpLineOne (arc, ArcKind::volume);
    juce::Slider plain (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    plain.setRange (0.0, 1.0, 0.001);
    arc.setValue (0.5);
    plain.setValue (0.5);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.25f;
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), knobCentre, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &arc, &arc, juce::Time::getCurrentTime(), knobCentre, juce::Time::getCurrentTime(), 0, false);

    arc.mouseWheelMove (event, wheel);
    plain.mouseWheelMove (event, wheel);

    EXPECT_GT (arc.getValue(), 0.5);
    EXPECT_EQ (arc.getValue(), plain.getValue());
}

TEST (ArcSlider, MouseLandsOnlyOnHandlesAndKnobs)
{
    // Line 1's three arcs share one rectangle over a component below, as in the editor: the
    // feedback handle at value 0 (49, 79), the tone handle at value 1 (83, 10), and the volume
    // knob at (62.26, 42.99), which takes no clicks by its flags.
    juce::Component parent, below;
    parent.setSize (413, 442);
    parent.setVisible (true);
    parent.addAndMakeVisible (below);
    below.setBounds (parent.getLocalBounds());

    ArcSlider feedback, tone, volume;

    const std::pair<ArcSlider*, ArcKind> arcs[] = { { &feedback, ArcKind::feedback }, { &tone, ArcKind::tone }, { &volume, ArcKind::volume } };

    for (auto [arc, kind] : arcs)
    {
        parent.addAndMakeVisible (*arc);
        arc->setBounds (lineOneBounds);
        setUpLineOne (*arc, kind);
    }

    feedback.setValue (0.0);
    tone.setValue (1.0);
    volume.setInterceptsMouseClicks (false, false);

    struct Case
    {
        int x, y; // in the arcs' coordinates
        juce::Component* expected;
    };

    // Half-size handles are 23.5 x 21: feedback spans x 37.25 .. 60.75, y 68.5 .. 89.5, widened
    // by 10 px; tone x 71.25 .. 94.75, y -0.5 .. 20.5. The knob takes 24 px about its centre.
    const Case cases[] = {
        { 49, 79, &feedback },
        { 28, 79, &feedback }, // 27.25 is the left edge of the widened handle
        { 27, 79, &below },
        { 70, 79, &feedback }, // 70.75 is the right edge
        { 71, 79, &below },
        { 104, 10, &tone },
        { 105, 10, &below },
        { 95, 30, &tone }, // 30.5 is the bottom edge
        { 95, 31, &below },
        { 86, 43, &volume }, // 23.74 px from the knob centre
        { 87, 43, &below }, // 24.74 px
        { 39, 43, &volume }, // 23.26 px
        { 38, 43, &below }, // 24.26 px
        { 4, 3, &below },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "at (" << c.x << ", " << c.y << ")");
        EXPECT_EQ (parent.getComponentAt (lineOneBounds.getPosition() + juce::Point<int> (c.x, c.y)), c.expected);
    }

    // A handle that misses falls through to the same arc's knob; without pictures nothing hits.
    ArcSlider both, none;
    setUpLineOne (both, ArcKind::feedback);
    both.indicatorImage = loadEmbeddedPicture ("knob_indicator_line_1_png");
    both.setValue (0.5);
    EXPECT_TRUE (both.hitTest (62, 43));
    EXPECT_FALSE (both.hitTest (62, 70));
    setUpLineOne (none, ArcKind::imageless);
    EXPECT_FALSE (none.hitTest (49, 79));
    EXPECT_FALSE (none.hitTest ((int) knobCentre.x, (int) knobCentre.y));
}

TEST (ArcSlider, DrawsTheHandleAtHalfSizeOnThePath)
{
    struct Case
    {
        const char* name;
        ArcKind kind;
        double value;
        juce::Rectangle<int> expected;
    };

    // A 47 x 42 handle is drawn 23 x 21 into (int) (x - 11.75), (int) (y - 10.5).
    const Case cases[] = {
        { "feedback-middle", ArcKind::feedback, 0.5, { 17, 34, 23, 21 } }, // at (28.934, 44.5)
        { "tone-middle", ArcKind::tone, 0.5, { 91, 34, 23, 21 } }, // at (103.066, 44.5)
        { "feedback-start", ArcKind::feedback, 0.0, { 37, 68, 23, 21 } }, // at (49, 79)
        { "tone-end", ArcKind::tone, 1.0, { 71, 0, 23, 21 } }, // at (83, 10): y -0.5 truncates to 0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ArcSlider arc;
        arc.setBounds (lineOneBounds);
        setUpLineOne (arc, c.kind);
        arc.setValue (c.value);

        const auto handle = loadEmbeddedPicture (c.kind == ArcKind::feedback ? "feedback_handle_1_0_position_png" : "tone_handle_1_0_position_png");
        ASSERT_TRUE (handle.isValid());
        auto expected = blankPicture (arc.getWidth(), arc.getHeight());
        {
            juce::Graphics g (expected);
            g.drawImage (handle, c.expected.getX(), c.expected.getY(), c.expected.getWidth(), c.expected.getHeight(), 0, 0, handle.getWidth(), handle.getHeight());
        }

        EXPECT_TRUE (picturesMatch (arc.createComponentSnapshot (arc.getLocalBounds()), expected, juce::String ("arc-handle-") + c.name, 0));
    }
}

TEST (ArcSlider, KnobIndicatorTurnsFromOneTo261Degrees)
{
    const auto indicator = loadEmbeddedPicture ("knob_indicator_line_1_png");
    ASSERT_TRUE (indicator.isValid());
    const auto iw = (float) indicator.getWidth();
    const auto ih = (float) indicator.getHeight();

    // Turned about the picture's centre, halved, and that centre put on the knob centre.
    const auto reference = [&] (float degrees)
    {
        auto image = blankPicture (lineOneBounds.getWidth(), lineOneBounds.getHeight());
        juce::Graphics (image).drawImageTransformed (indicator,
                                                     juce::AffineTransform::rotation (juce::degreesToRadians (degrees), iw * 0.5f, ih * 0.5f)
                                                         .scaled (0.5f)
                                                         .translated (knobCentre.x - iw * 0.25f, knobCentre.y - ih * 0.25f));
        return image;
    };

    struct Case
    {
        double value;
        float degrees; // 1 + 260 x p
    };

    const Case cases[] = { { 0.0, 1.0f }, { 0.5, 131.0f }, { 1.0, 261.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "value " << c.value);
        ArcSlider arc;
        arc.setBounds (lineOneBounds);
        setUpLineOne (arc, ArcKind::volume);
        arc.setValue (c.value);
        const auto actual = arc.createComponentSnapshot (arc.getLocalBounds());

        // The two transforms are composed differently; allow for rounding.
        EXPECT_TRUE (picturesMatch (actual, reference (c.degrees), "arc-indicator-" + juce::String (c.degrees, 0), 2));
        // The comparison resolves a single degree.
        EXPECT_GT (largestChannelDifference (actual, reference (c.degrees - 1.0f)), 16);
    }
}

TEST (ArcSlider, ReportsHoverToItsEditorOnly)
{
    MORVELTAAudioProcessor processor;
    MORVELTAAudioProcessorEditor editor (processor);
    ArcSlider arc;
    juce::Component elsewhere;
    editor.addAndMakeVisible (arc);
    arc.setBounds (lineOneBounds);
    setUpLineOne (arc, ArcKind::tone);
    ControlMouse mouse (arc, rightButton);

    editor.hoverTicks = 9;
    mouse.enter ({ 83, 79 });
    EXPECT_EQ (editor.hoveredControl, &arc);
    EXPECT_EQ (editor.hoverTicks, 0);

    // Leaving while another control is the hovered one leaves the label alone.
    editor.hoveredControl = &elsewhere;
    editor.infoLabel.setVisible (true);
    editor.infoVisible = true;
    mouse.exit ({ 0, 0 });
    EXPECT_EQ (editor.hoveredControl, &elsewhere);
    EXPECT_TRUE (editor.infoLabel.isVisible());
    EXPECT_TRUE (editor.infoVisible);

    editor.hoveredControl = &arc;
    mouse.exit ({ 0, 0 });
    EXPECT_EQ (editor.hoveredControl, nullptr);
    EXPECT_FALSE (editor.infoLabel.isVisible());
    EXPECT_FALSE (editor.infoVisible);

    editor.hoverTicks = 9;
    mouse.press ({ 83, 79 });
    mouse.release();
    EXPECT_EQ (editor.hoveredControl, &arc);
    EXPECT_EQ (editor.hoverTicks, 0);
}
