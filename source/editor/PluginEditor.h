#pragma once

#include "announcements/Announcement.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AnnouncementBanner;
class ArcSlider;
class CustomDropdown;
class GlowOverlay;
class LinearImageSlider;
class ModeToggle;

/** The plug-in's fixed-size window, drawn from the embedded pictures. Created by the processor's
    createEditor on the message thread for every opening; everything here runs on that thread. */
class MORVELTAAudioProcessorEditor : public juce::AudioProcessorEditor
    , private juce::Timer
{
public:
    explicit MORVELTAAudioProcessorEditor (MORVELTAAudioProcessor& processor);
    ~MORVELTAAudioProcessorEditor() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** Shows the hover text of a mode toggle, an arc or the mix slider; any other control, or a
        mode toggle whose parameter is missing, changes nothing. */
    void showParameterInfo (juce::Component* control);

    /** Hides the hover label and clears its counters; hoveredControl stays as it is. */
    void hideParameterInfo();

    /** Closes every open note list but that of keepOpen. */
    void closeOtherDropdowns (CustomDropdown* keepOpen);

    /** The logo area that opens the maker's web page. */
    juce::Rectangle<int> getLogoArea() const;

    /** The tempo text box's Return and Escape handlers. */
    void commitTempoText();
    void revertTempoText();

    // Hover information, also written by the controls' mouse handling.
    juce::Component* hoveredControl = nullptr;
    bool infoVisible = false;
    int hoverTicks = 0;
    int infoTicks = 0;

    /** Aliases of noteDropdownHolders, index = line - 1. */
    std::array<CustomDropdown*, 4> noteDropdowns {};
    std::array<std::unique_ptr<ModeToggle>, 4> modeToggles;

private:
    using SafeEditor = juce::Component::SafePointer<MORVELTAAudioProcessorEditor>;

    void loadImages();

    /** The background picture stretched over the editor, through a copy kept at the scale of the
        graphics' pixels. */
    void drawBackground (juce::Graphics& g);

    /** Opens the maker's web page in the default browser. */
    void openWebPage();

    // The announcement chain; every step after the constructor reaches the editor through a
    // safe pointer, so a step whose editor has gone does nothing.
    static void startAnnouncementFetch (SafeEditor editor);
    static void fetchAnnouncementsJob (SafeEditor editor, juce::String deviceIdentifier);
    static void handOverAnnouncements (SafeEditor editor, std::optional<std::vector<Announcement>> fetched);
    void showAnnouncementBanner();
    static void handleBannerLinkClicked (SafeEditor editor, const Announcement& shown, const juce::String& url);
    static void handleBannerDismissed (SafeEditor editor, const Announcement& shown, const juce::String& id);
    static void reportBannerClicked (SafeEditor editor, const Announcement& shown);
    static void reportBannerDismissed (SafeEditor editor, const Announcement& shown);
    static void removeAnnouncementBanner (SafeEditor editor);

    /** Shows valueFor (target) on every control of the opening animation, without notification. */
    void setIntroValues (const std::function<float (float target)>& valueFor);

public:
    MORVELTAAudioProcessor& processorRef;

private:
    std::unique_ptr<GlowOverlay> glowOverlay;
    juce::Image pillMaskImage;

public:
    /** The banner slot, filled and emptied only by the announcement chain. */
    std::unique_ptr<AnnouncementBanner> announcementBanner;

private:
    juce::Image backgroundImage;
    std::array<juce::Image, 4> knobIndicatorImages;
    std::array<juce::Image, 4> feedbackHandleImages;
    std::array<juce::Image, 4> toneHandleImages;
    std::array<juce::Image, 2> dropdownOpenImages;
    std::array<juce::Image, 2> dropdownHoverImages;
    juce::Image mixHandleImage;
    juce::Image toggleStandardImage, toggleAlternatingImage, toggleOffsetImage;

    // Each attachment is declared after the control it binds, so it goes first.
    std::array<std::unique_ptr<CustomDropdown>, 4> noteDropdownHolders;
    std::array<std::unique_ptr<juce::ComboBox>, 4> modeBoxes;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>, 4> modeAttachments;

    std::array<ArcSlider*, 4> feedbackKnobs {};
    std::array<std::unique_ptr<ArcSlider>, 4> feedbackKnobHolders;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 4> feedbackAttachments;
    std::array<ArcSlider*, 4> toneKnobs {};
    std::array<std::unique_ptr<ArcSlider>, 4> toneKnobHolders;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 4> toneAttachments;
    std::array<ArcSlider*, 4> volumeKnobs {};
    std::array<std::unique_ptr<ArcSlider>, 4> volumeKnobHolders;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 4> volumeAttachments;

    std::unique_ptr<LinearImageSlider> mixSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> mixAttachment;

    juce::TextEditor tempoTextBox;
    juce::Slider tempoSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> tempoAttachment;

public:
    juce::Label infoLabel;

private:
    bool introRunning = true;
    int introFrame = 0;
    std::array<float, 4> introFeedbackTargets {};
    std::array<float, 4> introToneTargets {};
    std::array<float, 4> introVolumeTargets {};
    float introMixTarget = 0.5f;

    juce::Image scaledBackground;

    friend class EditorInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MORVELTAAudioProcessorEditor)
};
