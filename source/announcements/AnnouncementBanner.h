#pragma once

#include "announcements/Announcement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The strip along the top of the editor that shows one announcement: title and message on the
    left, an underlined link text and a close box "X" on the right. It knows nothing of the
    network or of the editor and hands clicks out through its two callbacks, which it calls
    synchronously from mouseDown, so an owner must not delete the banner inside them.
    Message thread only. */
class AnnouncementBanner : public juce::Component
{
public:
    AnnouncementBanner();
    ~AnnouncementBanner() override;

    /** Copies the record in and repaints. Control characters and line separators in the title,
        message and link text are drawn as spaces; the callbacks get id and link_url unchanged. */
    void setAnnouncement (const Announcement& a);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The close box and the link area in the banner's coordinates, empty until resized. */
    juce::Rectangle<int> getCloseBox() const noexcept { return closeBox; }
    juce::Rectangle<int> getLinkArea() const noexcept { return linkArea; }

    /** Called with the record's link_url on a click in the link area. */
    std::function<void (const juce::String&)> onLinkClicked;

    /** Called with the record's id on a click in the close box. */
    std::function<void (const juce::String&)> onDismiss;

private:
    Announcement announcement;
    // The record's texts as drawn; the record itself keeps them as received.
    juce::String drawnTitle, drawnMessage, drawnLinkText;
    juce::Rectangle<int> closeBox;
    juce::Rectangle<int> linkArea;
    bool closeHovered = false;
    bool linkHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnnouncementBanner)
};
