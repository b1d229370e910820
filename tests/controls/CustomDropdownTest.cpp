#include "controls/CustomDropdown.h"

#include "controls/DropdownFont.h"
#include "helpers/MessageLoop.h"
#include "helpers/MouseEvents.h"
#include "helpers/PictureComparison.h"
#include "helpers/RepaintRecorder.h"
#include "processor/PluginProcessor.h"
#include "shared/ChoiceNames.h"
#include "shared/ParameterIDs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
/** What a host sees of one parameter: gesture begins and ends and value changes, in order. */
class HostRecorder : public juce::AudioProcessorListener
{
public:
    HostRecorder (juce::AudioProcessor& p, int index)
        : processor (p), parameterIndex (index) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (index == parameterIndex)
            values.push_back (value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        if (index == parameterIndex)
            ++gestures;
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        if (index == parameterIndex)
            ++gestures;
    }

    std::vector<float> values;
    int gestures = 0;

private:
    juce::AudioProcessor& processor;
    int parameterIndex;
};

/** Counts the tree's listener calls for one parameter. */
struct TreeListenerCount : juce::AudioProcessorValueTreeState::Listener
{
    void parameterChanged (const juce::String&, float newValue) override
    {
        ++calls;
        lastValue = newValue;
    }

    int calls = 0;
    float lastValue = -1.0f;
};

juce::AudioParameterChoice& noteParameter (MORVELTAAudioProcessor& processor, const juce::String& id)
{
    return *dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter (id));
}

void setIndex (MORVELTAAudioProcessor& processor, const juce::String& id, int index)
{
    auto& p = noteParameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 ((float) index));
}

/** The dropdown of line 1 laid out as the editor lays it out, on a plain parent of the editor's
    size, registered as its own listener as the editor registers it. Events go to the parent,
    where the editor would route them from. */
struct LineOneDropdown
{
    explicit LineOneDropdown (int startIndex = 7)
    {
        setIndex (processor, ParameterIDs::delay1Note, startIndex);
        dropdown = std::make_unique<CustomDropdown> (processor.parameters, ParameterIDs::delay1Note, openPicture, hoverPicture);
        dropdown->addListener (dropdown.get());
        parent.setSize (413, 442);
        parent.addAndMakeVisible (*dropdown);
        dropdown->setBounds (73, 173, 40, 28);
        dropdown->setListPosition (72, 122);
        dropdown->setTextOrigin (78);
    }

    ~LineOneDropdown() { dropdown->removeListener (dropdown.get()); }

    int index() { return noteParameter (processor, ParameterIDs::delay1Note).getIndex(); }

    MORVELTAAudioProcessor processor;
    juce::Image openPicture = loadEmbeddedPicture ("dropdown_open_1_png");
    juce::Image hoverPicture = loadEmbeddedPicture ("dropdown_note_hovered_fixed_png");
    juce::Component parent;
    std::unique_ptr<CustomDropdown> dropdown;
};

/** The box's text drawn where centred drawing puts it, worked out from the font's metrics:
    the text rectangle is (-1, -4, w + 1, h + 4); its width is centred horizontally and the
    font's line (ascent + descent = height) vertically, so the baseline lies at
    -4 + (h + 4 - height) / 2 + ascent. */
juce::Image expectedBoxText (const juce::String& text, int w, int h)
{
    auto font = getDropdownFont();
    font.setHeight (10.8f);
    font.setExtraKerningFactor (0.03f);

    const auto left = -1.0f + ((float) w + 1.0f - font.getStringWidthFloat (text)) * 0.5f;
    const auto baseline = -4.0f + ((float) h + 4.0f - font.getHeight()) * 0.5f + font.getAscent();

    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0x94E6D1B5));
    g.setFont (font);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, left, baseline);
    glyphs.draw (g);
    return image;
}
} // namespace

TEST (CustomDropdown, ShowsTheNoteItsParameterHolds)
{
    struct Case
    {
        int index;
        const char* text;
    };
    const Case cases[] = { { 7, "1/4" }, { 0, "off" }, { 18, "1/32D" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "index " << c.index);
        LineOneDropdown fixture (c.index);
        EXPECT_EQ (fixture.dropdown->getSelectedId(), c.index + 1);
        EXPECT_EQ (fixture.dropdown->getText(), juce::String (c.text));
        EXPECT_EQ (fixture.dropdown->getNumItems(), 19);
        EXPECT_FALSE (fixture.dropdown->isOpen);
    }

    // A parameter the tree does not hold shows "off" and a pick changes nothing else.
    MORVELTAAudioProcessor processor;
    CustomDropdown unbound (processor.parameters, "no_such_note", {}, {});
    EXPECT_EQ (unbound.getText(), juce::String ("off"));
    unbound.setSelectedId (5, juce::dontSendNotification);
    unbound.comboBoxChanged (&unbound);
    EXPECT_EQ (unbound.getText(), juce::String ("1/2"));
}

TEST (CustomDropdown, PressOnTheBoxOpensTheListAndItsReleaseLeavesItOpen)
{
    const std::pair<const char*, juce::ModifierKeys> buttons[] = { { "left", leftButton }, { "right", rightButton } };

    for (const auto& [name, mods] : buttons)
    {
        SCOPED_TRACE (name);
        LineOneDropdown fixture;
        auto& box = *fixture.dropdown;

        box.mouseDown (mouseEventAt (box, 20, 14, mods));
        EXPECT_TRUE (box.isOpen);
        box.mouseUp (mouseEventAt (box, 20, 14, mods));
        EXPECT_TRUE (box.isOpen);
        EXPECT_FALSE (box.isPopupActive());
        EXPECT_EQ (fixture.index(), 7);

        // An open list makes the boxes transparent in the editor; a press that still arrives
        // changes nothing.
        box.mouseDown (mouseEventAt (box, 20, 14, mods));
        EXPECT_TRUE (box.isOpen);

        // Dragged from the box into the list and released on a row: no pick.
        box.mouseUp (mouseEventAt (box, 10, -20, mods));
        EXPECT_TRUE (box.isOpen);
        EXPECT_EQ (fixture.index(), 7);
    }

    // Before the editor has laid the list out there is nothing to open.
    MORVELTAAudioProcessor processor;
    CustomDropdown unplaced (processor.parameters, ParameterIDs::delay2Note, {}, {});
    unplaced.mouseDown (mouseEventAt (unplaced, 5, 5));
    EXPECT_FALSE (unplaced.isOpen);
}

TEST (CustomDropdown, HoverFindsTheRowUnderTheTexts)
{
    LineOneDropdown fixture;
    fixture.dropdown->openList();
    ASSERT_TRUE (fixture.dropdown->isOpen);
    ASSERT_EQ (fixture.dropdown->listBounds, juce::Rectangle<int> (72, 122, 42, 253));

    // Row j covers y from 126 + 13 j up to 139 + 13 j; texts run from x 78 to 78 + 42 = 120,
    // clipped by the list's right edge at 72 + 42 = 114 (exclusive).
    struct Case
    {
        int x, y, row;
    };
    const Case cases[] = { { 78, 126, 0 }, // first pixel of row 0
                           { 78, 125, -1 }, // above the first row, inside the list
                           { 78, 138, 0 }, // last pixel of row 0
                           { 78, 139, 1 }, // first pixel of row 1
                           { 113, 372, 18 }, // 126 + 13 x 18 = 360 <= 372 < 373, last column
                           { 80, 373, -1 }, // below the last row, inside the list
                           { 77, 200, -1 }, // in the left margin
                           { 114, 200, -1 }, // right of the list
                           { 80, 380, -1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "(" << c.x << ", " << c.y << ")");
        fixture.dropdown->hoveredRow = 5;
        fixture.dropdown->updateHover (mouseEventAt (fixture.parent, c.x, c.y));
        EXPECT_EQ (fixture.dropdown->hoveredRow, c.row);
    }
}

TEST (CustomDropdown, ReleaseOnARowPicksItOnceWithoutAGesture)
{
    // The x inside the list does not matter, the left margin included; index j is j / 18.
    struct Case
    {
        int x, y, row;
        const char* text;
    };
    const Case cases[] = { { 80, 200, 5, "1/2T" }, // 126 + 65 = 191 <= 200 < 204
                           { 73, 130, 0, "off" }, // left margin, first row
                           { 113, 372, 18, "1/32D" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "(" << c.x << ", " << c.y << ")");
        LineOneDropdown fixture;
        HostRecorder host (fixture.processor, noteParameter (fixture.processor, ParameterIDs::delay1Note).getParameterIndex());
        TreeListenerCount treeListener;
        fixture.processor.parameters.addParameterListener (ParameterIDs::delay1Note, &treeListener);

        fixture.dropdown->openList();
        fixture.dropdown->selectRowAt (mouseEventAt (fixture.parent, c.x, c.y));

        EXPECT_FALSE (fixture.dropdown->isOpen);
        EXPECT_EQ (fixture.dropdown->hoveredRow, -1);
        EXPECT_EQ (fixture.index(), c.row);
        EXPECT_EQ (fixture.dropdown->getText(), juce::String (c.text));
        EXPECT_EQ (host.values, (std::vector<float> { (float) c.row / 18.0f }));
        EXPECT_EQ (host.gestures, 0);

        // The box's own change message arrives later and finds the parameter already set.
        ASSERT_TRUE (runPostedMessages());
        EXPECT_EQ (host.values.size(), 1u);
        EXPECT_EQ (treeListener.calls, 1);
        EXPECT_EQ (treeListener.lastValue, (float) c.row);
        EXPECT_EQ (fixture.dropdown->getSelectedId(), c.row + 1);

        fixture.processor.parameters.removeParameterListener (ParameterIDs::delay1Note, &treeListener);
    }
}

TEST (CustomDropdown, ReleaseOffTheRowsKeepsTheListOpenAndOutsideClosesIt)
{
    // The list spans y 122 to 374 and x 72 to 113; the rows y 126 to 372.
    struct Case
    {
        int x, y;
        bool staysOpen;
    };
    const Case cases[] = { { 80, 122, true }, { 80, 125, true }, // above the first row
                           { 80, 373, true },
                           { 80, 374, true }, // below the last row
                           { 60, 200, false },
                           { 114, 200, false },
                           { 80, 121, false },
                           { 80, 375, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "(" << c.x << ", " << c.y << ")");
        LineOneDropdown fixture;
        HostRecorder host (fixture.processor, noteParameter (fixture.processor, ParameterIDs::delay1Note).getParameterIndex());

        fixture.dropdown->openList();
        fixture.dropdown->hoveredRow = 3;
        fixture.dropdown->selectRowAt (mouseEventAt (fixture.parent, c.x, c.y));

        EXPECT_EQ (fixture.dropdown->isOpen, c.staysOpen);
        EXPECT_EQ (fixture.dropdown->hoveredRow, c.staysOpen ? 3 : -1);
        ASSERT_TRUE (runPostedMessages());
        EXPECT_EQ (fixture.index(), 7);
        EXPECT_TRUE (host.values.empty());
    }
}

TEST (CustomDropdown, PickingTheCurrentNoteOnlyClosesTheList)
{
    LineOneDropdown fixture (7);
    HostRecorder host (fixture.processor, noteParameter (fixture.processor, ParameterIDs::delay1Note).getParameterIndex());

    // Row 7 ("1/4") covers y 126 + 91 = 217 to 229.
    fixture.dropdown->openList();
    fixture.dropdown->selectRowAt (mouseEventAt (fixture.parent, 90, 220));
    ASSERT_TRUE (runPostedMessages());

    EXPECT_FALSE (fixture.dropdown->isOpen);
    EXPECT_EQ (fixture.index(), 7);
    EXPECT_TRUE (host.values.empty());
    EXPECT_EQ (host.gestures, 0);
}

TEST (CustomDropdown, ClosedBoxDrawsItsNoteCentredInTheNoteColourAndNothingWhenOpen)
{
    struct Case
    {
        int index;
        const char* name;
    };
    const Case cases[] = { { 7, "1-4" }, { 18, "1-32D" }, { 0, "off" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LineOneDropdown fixture (c.index);
        auto& box = *fixture.dropdown;

        const auto shown = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);
        const auto expected = expectedBoxText (noteNames[c.index], box.getWidth(), box.getHeight());
        EXPECT_TRUE (picturesMatch (shown, expected, juce::String ("dropdown-closed-") + c.name, 8));

        // Fully covered pixels carry the note colour itself: 0xD4 x 0.7 = 148.4, so alpha 148.
        int strongest = 0;
        juce::Colour strongestColour;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                if (shown.getPixelAt (x, y).getAlpha() > strongest)
                {
                    strongest = shown.getPixelAt (x, y).getAlpha();
                    strongestColour = shown.getPixelAt (x, y);
                }
        EXPECT_EQ (strongest, 0x94);
        EXPECT_NEAR (strongestColour.getRed(), 0xE6, 2);
        EXPECT_NEAR (strongestColour.getGreen(), 0xD1, 2);
        EXPECT_NEAR (strongestColour.getBlue(), 0xB5, 2);

        box.openList();
        const auto open = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (picturesMatch (open, juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true), juce::String ("dropdown-open-") + c.name, 0));
    }
}

TEST (CustomDropdown, AutomationFromAnotherThreadReachesTheBoxOnTheMessageThreadOnly)
{
    MORVELTAAudioProcessor processor;
    setIndex (processor, ParameterIDs::delay2Note, 7);
    CustomDropdown box (processor.parameters, ParameterIDs::delay2Note, {}, {});
    box.setVisible (true);
    const auto repaints = recordRepaints (box);

    std::thread automation ([&processor]
                            { setIndex (processor, ParameterIDs::delay2Note, 12); });
    automation.join();

    // The change is posted, not made on the automating thread.
    EXPECT_EQ (box.getText(), juce::String ("1/4"));
    EXPECT_EQ (repaints->offMessageThread.load(), 0);

    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (box.getText(), juce::String ("1/8D"));
    EXPECT_EQ (box.getSelectedId(), 13);
    EXPECT_GT (repaints->onMessageThread.load(), 0);

    // A burst while the message thread is busy painting the box; the ThreadSanitizer build
    // reports any touch of the box from the automating thread.
    std::atomic<bool> finished { false };
    std::thread burst ([&processor, &finished]
                       {
                           for (int i = 0; i < 300; ++i)
                               setIndex (processor, ParameterIDs::delay2Note, i % 19);
                           setIndex (processor, ParameterIDs::delay2Note, 3);
                           finished = true; });
    box.setSize (40, 28);
    runMessageLoopUntil ([&box, &finished]
                         {
                           box.createComponentSnapshot (box.getLocalBounds());
                           return finished.load(); });
    burst.join();

    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (box.getText(), juce::String ("1D"));
    EXPECT_EQ (repaints->offMessageThread.load(), 0);
}

TEST (CustomDropdown, UpdatePostedForADeletedBoxDoesNothing)
{
    MORVELTAAudioProcessor processor;
    auto box = std::make_unique<CustomDropdown> (processor.parameters, ParameterIDs::delay4Note, juce::Image(), juce::Image());
    box->setVisible (true);
    const auto repaints = recordRepaints (*box);

    std::thread automation ([&processor]
                            { setIndex (processor, ParameterIDs::delay4Note, 2); });
    automation.join();
    box.reset();

    // Under AddressSanitizer a posted update that reached the deleted box would fail here.
    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (repaints->offMessageThread.load(), 0);
    EXPECT_EQ (noteParameter (processor, ParameterIDs::delay4Note).getIndex(), 2);
}
