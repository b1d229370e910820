#include "controls/LinearImageSlider.h"

#include "editor/PluginEditor.h"
#include "helpers/ControlInspector.h"
#include "helpers/HostEventRecorder.h"
#include "helpers/MouseEvents.h"
#include "helpers/PictureComparison.h"
#include "processor/PluginProcessor.h"
#include "shared/ParameterIDs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
using Kind = HostEventRecorder::Kind;

// The editor's mix slider: its bounds, and a 165 px track whose handle centre runs from x 24
// (value 0) to x 155 (value 1), 131 px, at y 6.
const juce::Rectangle<int> mixBounds { 125, 342, 185, 30 };
constexpr float trackStart = 24.0f, trackEnd = 155.0f, handleY = 6.0f;

void setUpTrack (LinearImageSlider& slider)
{
    slider.setTrack (20.0f, 0.0f, 165.0f, 12.0f, trackStart, trackEnd, loadEmbeddedPicture ("bottom_slider_handle_png"));
}

/** The mix slider in a plain parent of the editor's size, bound to "mix" through the
    framework's slider attachment, with the host's view recorded. */
struct AttachedMix
{
    AttachedMix()
        : parameter (*processor.parameters.getParameter (ParameterIDs::mix))
    {
        parent.setSize (413, 442);
        parent.addAndMakeVisible (slider);
        slider.setBounds (mixBounds);
        setUpTrack (slider);
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, ParameterIDs::mix, slider);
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
    LinearImageSlider slider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    std::unique_ptr<HostEventRecorder> host;
};

/** Records the areas a component is asked to repaint, in its own coordinates. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    std::vector<juce::Rectangle<int>> areas;
};
} // namespace

TEST (LinearImageSlider, LeftPressJumpsOnlyWhenFarFromTheHandle)
{
    struct Case
    {
        float start, pressX, afterPress, dragX, afterDrag;
    };

    // Handle centre x = 24 + 131 x value; a drag moves it by the pointer's travel from the press.
    const Case cases[] = {
        { 0.5f, 109.5f, 0.5f, 122.6f, 0.6f }, // 20 px from 89.5: no jump; then 89.5 + 13.1
        { 0.5f, 68.5f, 0.34f, 81.6f, 0.44f }, // 21 px: jumps to 68.5 (44.5 / 131); then 68.5 + 13.1
        { 0.3f, 83.2f, 0.3f, 30.0f, 0.0f }, // 19.9 px from 63.3: no jump; 10.1 is before the start
        { 0.2f, 0.0f, 0.0f, 400.0f, 1.0f }, // beyond the start: jumps to 24; dragged past the end
        { 0.8f, 180.0f, 1.0f, 50.0f, 0.01f }, // beyond the end: jumps to 155; back to 25 (1 / 131)
        { 1.0f, 155.0f, 1.0f, -100.0f, 0.0f }, // on the handle; dragged past the start
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "from " << c.start << ", press at " << c.pressX << ", drag to " << c.dragX);
        AttachedMix a;
        a.automate (c.start);
        ControlMouse mouse (a.slider, leftButton);

        mouse.press ({ c.pressX, handleY });
        EXPECT_NEAR (a.hostValue(), c.afterPress, 1.0e-6);
        EXPECT_EQ (a.host->count (Kind::change), c.afterPress != c.start ? 1 : 0);

        mouse.dragTo ({ c.dragX, handleY + 4.0f });
        EXPECT_NEAR (a.hostValue(), c.afterDrag, 1.0e-6);
        EXPECT_LE (a.host->count (Kind::change), 2);

        mouse.release();
        EXPECT_EQ (a.host->count (Kind::gestureBegin), 0);
        EXPECT_EQ (a.host->count (Kind::gestureEnd), 0);

        const auto state = ControlInspector::dragState (a.slider);
        EXPECT_EQ (state.mouseX, 0.0f);
        EXPECT_EQ (state.handleX, 0.0f);
    }
}

TEST (LinearImageSlider, OtherButtonsMoveNothing)
{
    for (const auto buttons : { rightButton, middleButton })
    {
        SCOPED_TRACE (buttons.isRightButtonDown() ? "right" : "middle");
        AttachedMix a;
        a.automate (0.5f);
        ControlMouse mouse (a.slider, buttons);

        // Far from the handle, where a left press would jump.
        mouse.press ({ 0.0f, handleY });
        mouse.dragTo ({ 400.0f, handleY });
        mouse.dragTo ({ -100.0f, handleY });
        mouse.release();

        EXPECT_EQ (a.slider.getValue(), a.parameter.convertFrom0to1 (a.parameter.convertTo0to1 (0.5f)));
        EXPECT_TRUE (a.host->events.empty());
    }
}

TEST (LinearImageSlider, HitAreaIsTheHalfSizeHandleWidenedBy5Pixels)
{
    LinearImageSlider slider;
    setUpTrack (slider);

    struct Case
    {
        double value;
        int x, y;
        bool hits;
    };

    // The 71 x 36 handle is 35.5 x 18 at half size: x 24 -/+ 22.75 and y 6 -/+ 14 at value 0.
    const Case cases[] = {
        { 0.0, 2, 6, true },
        { 0.0, 1, 6, false },
        { 0.0, 46, 6, true },
        { 0.0, 47, 6, false },
        { 0.0, 24, 20, true },
        { 0.0, 24, 21, false },
        { 0.0, 24, -8, true },
        { 0.0, 24, -9, false },
        { 1.0, 133, 6, true }, // 155 -/+ 22.75
        { 1.0, 132, 6, false },
        { 1.0, 177, 6, true },
        { 1.0, 178, 6, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "value " << c.value << " at (" << c.x << ", " << c.y << ")");
        slider.setValue (c.value);
        EXPECT_EQ (slider.hitTest (c.x, c.y), c.hits);
    }

    // Elsewhere in its bounds the mouse reaches the component below.
    juce::Component parent, below;
    parent.setSize (413, 442);
    parent.setVisible (true);
    parent.addAndMakeVisible (below);
    below.setBounds (parent.getLocalBounds());
    parent.addAndMakeVisible (slider);
    slider.setBounds (mixBounds);
    slider.setValue (0.0);
    EXPECT_EQ (parent.getComponentAt (mixBounds.getPosition() + juce::Point<int> (24, 6)), &slider);
    EXPECT_EQ (parent.getComponentAt (mixBounds.getPosition() + juce::Point<int> (100, 6)), &below);

    LinearImageSlider withoutPicture;
    withoutPicture.setTrack (20.0f, 0.0f, 165.0f, 12.0f, trackStart, trackEnd, {});
    EXPECT_FALSE (withoutPicture.hitTest (24, 6));
}

TEST (LinearImageSlider, DrawsTheHandleAtHalfSizeAboveTheTopEdge)
{
    const auto handle = loadEmbeddedPicture ("bottom_slider_handle_png");
    ASSERT_TRUE (handle.isValid());

    struct Case
    {
        double value;
        juce::Rectangle<int> expected; // in the slider's coordinates
    };

    // 35 x 18 into (int) (x - 17.75), (int) (6 - 9).
    const Case cases[] = { { 0.0, { 6, -3, 35, 18 } }, { 1.0, { 137, -3, 35, 18 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "value " << c.value);
        juce::Component parent;
        LinearImageSlider slider;
        parent.setSize (413, 442);
        parent.addAndMakeVisible (slider);
        slider.setBounds (mixBounds);
        setUpTrack (slider);
        slider.setValue (c.value);

        // The parent's picture around the slider shows what the slider draws outside itself.
        const auto area = mixBounds.expanded (10);
        auto expected = blankPicture (area.getWidth(), area.getHeight());
        const auto into = c.expected + (mixBounds.getPosition() - area.getPosition());
        juce::Graphics (expected).drawImage (handle, into.getX(), into.getY(), into.getWidth(), into.getHeight(), 0, 0, handle.getWidth(), handle.getHeight());

        EXPECT_TRUE (picturesMatch (parent.createComponentSnapshot (area), expected, "mix-handle-" + juce::String (c.value, 0), 0));
    }
}

TEST (LinearImageSlider, AutomationRepaintsTheParentAroundTheHandle)
{
    AttachedMix a;
    a.parent.setVisible (true);
    auto* recorder = new RepaintRecorder();
    a.parent.setCachedComponentImage (recorder); // owned by the parent from here on

    a.automate (0.3f);

    // The slider's bounds widened by 40 px left and right and 5 px above and below.
    const auto contains = [recorder] (juce::Rectangle<int> area)
    { return std::find (recorder->areas.begin(), recorder->areas.end(), area) != recorder->areas.end(); };
    EXPECT_TRUE (contains ({ 85, 337, 265, 40 }));
    EXPECT_TRUE (contains (mixBounds));
}

TEST (LinearImageSlider, ReportsHoverToItsEditorOnly)
{
    MORVELTAAudioProcessor processor;
    MORVELTAAudioProcessorEditor editor (processor);
    LinearImageSlider slider;
    juce::Component elsewhere;
    editor.addAndMakeVisible (slider);
    slider.setBounds (mixBounds);
    setUpTrack (slider);
    slider.setValue (0.5);
    ControlMouse mouse (slider, rightButton);

    editor.hoverTicks = 9;
    mouse.enter ({ 89.5f, handleY });
    EXPECT_EQ (editor.hoveredControl, &slider);
    EXPECT_EQ (editor.hoverTicks, 0);

    // Leaving while another control is the hovered one leaves the label alone.
    editor.hoveredControl = &elsewhere;
    editor.infoLabel.setVisible (true);
    editor.infoVisible = true;
    mouse.exit ({ 0, 0 });
    EXPECT_EQ (editor.hoveredControl, &elsewhere);
    EXPECT_TRUE (editor.infoLabel.isVisible());
    EXPECT_TRUE (editor.infoVisible);

    editor.hoveredControl = &slider;
    mouse.exit ({ 0, 0 });
    EXPECT_EQ (editor.hoveredControl, nullptr);
    EXPECT_FALSE (editor.infoLabel.isVisible());
    EXPECT_FALSE (editor.infoVisible);

    // A right press marks the slider as hovered and moves nothing.
    editor.hoverTicks = 9;
    mouse.press ({ 0.0f, handleY });
    mouse.dragTo ({ 150.0f, handleY });
    mouse.release();
    EXPECT_EQ (editor.hoveredControl, &slider);
    EXPECT_EQ (editor.hoverTicks, 0);
    EXPECT_EQ (slider.getValue(), 0.5);
}
