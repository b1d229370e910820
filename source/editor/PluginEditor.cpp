/*
 * Builds the editor: loads the embedded pictures, creates the controls, binds them to the
 * processor's parameter tree and starts the opening animation. The order matters: pictures come
 * before the controls that take them, each control before its attachment, and the controls before
 * setSize, which runs resized(). Once the attachments have brought in the parameter values, those
 * become the animation's targets and the timer carries the controls towards them. The announcement
 * fetch is posted to the message queue, so it begins after construction.
 */
#include "editor/PluginEditor.h"

#include "announcements/AnnouncementBanner.h"
#include "controls/ArcSlider.h"
#include "controls/CustomDropdown.h"
#include "controls/GlowOverlay.h"
#include "controls/LinearImageSlider.h"
#include "controls/ModeToggle.h"
#include "editor/EditorLayout.h"
#include "shared/ChoiceNames.h"
#include "shared/ParameterIDs.h"

#include <BinaryData.h>

namespace
{
using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

// An unknown name or an empty resource gives a null image, which the drawing and layout code tests
// with isValid(). The cache is keyed by the data's address, so loading the same resource twice can
// share one decoded picture.
juce::Image loadImage (const char* identifier)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (identifier, size);
    return data != nullptr && size > 0 ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}
} // namespace

MORVELTAAudioProcessorEditor::MORVELTAAudioProcessorEditor (MORVELTAAudioProcessor& p)
    : AudioProcessorEditor (p)
    , processorRef (p)
{
    auto& tree = processorRef.parameters;

    // Must come first: the dropdowns, toggles, volume knobs and mix slider below are handed these
    // pictures, and the mix slider's padding depends on the handle's width.
    loadImages();

    for (size_t k = 0; k < 4; ++k)
    {
        const auto& ids = ParameterIDs::lines[k];
        const auto column = k % 2;

        auto& dropdown = noteDropdownHolders[k];
        dropdown = std::make_unique<CustomDropdown> (tree, ids.note, dropdownOpenImages[column], dropdownHoverImages[column]);
        // A plain alias; the holder owns the dropdown, so replacing the holder's object means
        // updating this pointer too.
        noteDropdowns[k] = dropdown.get();
        dropdown->setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
        dropdown->setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
        dropdown->setOpaque (false);
        // The dropdown listens to itself, so its own class reacts to a changed selection.
        dropdown->addListener (dropdown.get());
        addAndMakeVisible (*dropdown);

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (ids.note)))
        {
            const auto index = choice->getIndex();
            // Combo box ids start at 1 because 0 means no selection: choice index 3 becomes id 4.
            // Without notification, opening the editor does not count as a user's change.
            dropdown->setSelectedId (index + 1, juce::dontSendNotification);
            if (juce::isPositiveAndBelow (index, noteNames.size()))
                dropdown->setText (noteNames[index], juce::dontSendNotification);
        }

        auto& modeBox = modeBoxes[k];
        modeBox = std::make_unique<juce::ComboBox>();
        // The items must be in place before the attachment below, which works out the selected
        // item from the parameter's value and the number of items.
        for (int m = 0; m < modeNames.size(); ++m)
            modeBox->addItem (modeNames[m], m + 1);
        modeBox->setSelectedId (1, juce::dontSendNotification);
        modeBox->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFFF0EBE5));
        modeBox->setColour (juce::ComboBox::textColourId, juce::Colour (0xFF696865));
        modeBox->setColour (juce::ComboBox::outlineColourId, juce::Colour (0xFF696865));
        modeBox->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*modeBox);
        // Hidden again after being added, and resized() does not show it; the box still follows
        // the mode parameter through its attachment.
        modeBox->setVisible (false);
        modeAttachments[k] = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (tree, ids.mode, *modeBox);

        auto& toggle = modeToggles[k];
        // The toggle gets the same parameter id as the hidden box, so the parameter is what keeps
        // the two in step.
        toggle = std::make_unique<ModeToggle> (tree, ids.mode, this);
        toggle->setImages (toggleStandardImage, toggleAlternatingImage, toggleOffsetImage);
        addAndMakeVisible (*toggle);

        // Creates one arc in the given slots: the holder owns it, the alias points to it and the
        // attachment binds it to the parameter. A non-null indicator marks a volume knob. The id
        // must exist in the tree, as its raw value is dereferenced below.
        const auto addArc = [this, &tree] (std::unique_ptr<ArcSlider>& holder, ArcSlider*& alias, std::unique_ptr<SliderAttachment>& attachment, const juce::String& id, const juce::Image* indicator)
        {
            holder = std::make_unique<ArcSlider>();
            alias = holder.get();
            if (indicator != nullptr)
                holder->indicatorImage = *indicator;

            holder->setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
            holder->setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
            holder->setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);
            holder->setOpaque (false);
            // JUCE then skips clipping to the arc's bounds, so the arc's painting is itself
            // responsible for where it draws.
            holder->setPaintingIsUnclipped (true);

            // The volume knobs decide by their own hit test where they take the mouse.
            if (indicator != nullptr)
                holder->setInterceptsMouseClicks (false, false);

            addAndMakeVisible (*holder);
            // The attachment gives the slider the parameter's range. It has to precede setValue,
            // or the value would be limited to the slider's default range of 0 to 10.
            attachment = std::make_unique<SliderAttachment> (tree, id, *holder);
            holder->setValue (tree.getRawParameterValue (id)->load(), juce::dontSendNotification);
        };

        // The three arcs share one rectangle and later children lie in front, so the volume knob
        // is asked about the mouse first, then tone, then feedback.
        addArc (feedbackKnobHolders[k], feedbackKnobs[k], feedbackAttachments[k], ids.feedback, nullptr);
        addArc (toneKnobHolders[k], toneKnobs[k], toneAttachments[k], ids.tone, nullptr);
        addArc (volumeKnobHolders[k], volumeKnobs[k], volumeAttachments[k], ids.volume, &knobIndicatorImages[k]);
    }

    mixSlider = std::make_unique<LinearImageSlider>();
    const auto leftPadding = (float) EditorLayout::mixLeftPadding (mixHandleImage);
    // Track and handle positions are in the slider's own pixels. With a padding of 20 the handle
    // runs from 24 to 155, which is 149 to 280 in the editor once resized() puts the slider at x
    // 125.
    mixSlider->setTrack (leftPadding,
                         0.0f,
                         (float) EditorLayout::mixTrackWidth,
                         (float) EditorLayout::mixTrackHeight,
                         leftPadding + (float) EditorLayout::mixHandleStart,
                         leftPadding + (float) EditorLayout::mixHandleEnd,
                         mixHandleImage);
    addAndMakeVisible (*mixSlider);
    mixAttachment = std::make_unique<SliderAttachment> (tree, ParameterIDs::mix, *mixSlider);
    mixSlider->setValue (tree.getRawParameterValue (ParameterIDs::mix)->load(), juce::dontSendNotification);

    tempoSlider.setRange (40.0, 240.0, 1.0);
    tempoSlider.setValue (120.0, juce::sendNotificationAsync);
    addAndMakeVisible (tempoSlider);
    // The attachment replaces the range and value set above with those of the parameter. The
    // slider gets no bounds in resized(), so it serves as the store for the tempo override that
    // the text box writes and the timer reads.
    tempoAttachment = std::make_unique<SliderAttachment> (tree, ParameterIDs::tempoOverrideBpm, tempoSlider);

    tempoTextBox.setText ("120", true);
    tempoTextBox.setJustification (juce::Justification::centred);
    tempoTextBox.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    tempoTextBox.setColour (juce::TextEditor::textColourId, EditorLayout::creamText());
    tempoTextBox.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    tempoTextBox.onReturnKey = [this]
    { commitTempoText(); };
    tempoTextBox.onEscapeKey = [this]
    { revertTempoText(); };
    addAndMakeVisible (tempoTextBox);

    infoLabel.setFont (juce::Font (11.0f, juce::Font::plain));
    infoLabel.setColour (juce::Label::textColourId, EditorLayout::creamText().withMultipliedAlpha (0.7f));
    infoLabel.setJustificationType (juce::Justification::centred);
    // The label lies across the mix slider, so it lets the mouse through; otherwise it would block
    // the slider while shown.
    infoLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (infoLabel);
    infoLabel.setVisible (false);

    glowOverlay = std::make_unique<GlowOverlay> (GlowSettings {});
    glowOverlay->setMask (pillMaskImage);
    addAndMakeVisible (*glowOverlay);
    // In front of all the controls added so far; resized() repeats this.
    glowOverlay->toFront (false);
    glowOverlay->triggerFlash();

    // Ticks arrive through the message loop, so the first one comes after this constructor has
    // returned, with the size and the animation targets set.
    startTimer (EditorLayout::timerPeriodMs);

    // Calls resized() at once, which needs the controls created above.
    setSize (EditorLayout::width, EditorLayout::height);

    // The controls open at 85 % of their values and ease to them; the parameters keep theirs.
    for (size_t k = 0; k < 4; ++k)
    {
        // Read after the attachments have set the sliders, so the targets are the parameters'
        // current values. A target of 0.8 makes its control open at 0.68.
        introFeedbackTargets[k] = (float) feedbackKnobs[k]->getValue();
        introToneTargets[k] = (float) toneKnobs[k]->getValue();
        introVolumeTargets[k] = (float) volumeKnobs[k]->getValue();
    }
    introMixTarget = (float) mixSlider->getValue();
    setIntroValues ([] (float target)
                    { return EditorLayout::introStartFactor * target; });

    for (size_t k = 0; k < 4; ++k)
    {
        // setValue asks for no redraw when the value stays the same, as with a target of 0, whose
        // start is also 0; these calls request one regardless.
        feedbackKnobs[k]->repaint();
        toneKnobs[k]->repaint();
        volumeKnobs[k]->repaint();
    }
    mixSlider->repaint();

    // The safe pointer turns null if the editor is closed before the message is handled.
    juce::MessageManager::callAsync ([editor = SafeEditor (this)]
                                     { startAnnouncementFetch (editor); });
}

MORVELTAAudioProcessorEditor::~MORVELTAAudioProcessorEditor()
{
    // Stopped before the members are destroyed, so no tick can reach a control that has gone.
    stopTimer();
}

void MORVELTAAudioProcessorEditor::loadImages()
{
    backgroundImage = loadImage ("MORV_main_background_fixed_Glow_png");

    // In these three arrays the index is the line number less 1, matching the image arrays they
    // fill.
    const char* const indicators[] { "knob_indicator_line_1_png", "knob_indicator_line_2_png", "knob_indicator_line_3_png", "knob_indicator_line_4_png" };
    const char* const feedbackHandles[] { "feedback_handle_1_0_position_png", "feedback_handle_2_0_position_png", "feedback_handle_3_0_position_png", "feedback_handle_4_0_position_png" };
    const char* const toneHandles[] { "tone_handle_1_0_position_png", "tone_handle_2_0_position_png", "tone_handle_3_0_position_png", "tone_handle_4_0_position_png" };

    for (size_t k = 0; k < 4; ++k)
        knobIndicatorImages[k] = loadImage (indicators[k]);
    for (size_t k = 0; k < 4; ++k)
        feedbackHandleImages[k] = loadImage (feedbackHandles[k]);
    for (size_t k = 0; k < 4; ++k)
        toneHandleImages[k] = loadImage (toneHandles[k]);

    dropdownOpenImages[0] = loadImage ("dropdown_open_1_png");
    dropdownOpenImages[1] = loadImage ("dropdown_open_2_png");
    dropdownHoverImages[0] = loadImage ("dropdown_note_hovered_fixed_png");
    // Both columns use the same highlight picture; the slots stay separate because the constructor
    // picks by column.
    dropdownHoverImages[1] = loadImage ("dropdown_note_hovered_fixed_png");

    mixHandleImage = loadImage ("bottom_slider_handle_png");
    toggleStandardImage = loadImage ("toggle_standard_2_png");
    toggleAlternatingImage = loadImage ("toggle_alternating_2_png");
    toggleOffsetImage = loadImage ("toggle_offset_2_png");
    pillMaskImage = loadImage ("MORV_Main_pill_mask_png");
}
