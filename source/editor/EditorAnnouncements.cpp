/*
 * Fetches announcements on a background job, shows the first one in a banner over the editor and
 * reports what the user does with it. The result travels from the job to the message thread, where
 * the list is stored in the processor and the banner is built from it. The banner's callbacks then
 * post a report and its removal as separate messages. The editor may close between any two of
 * these steps, so each step on the message thread tests its pointer again before using it.
 */
#include "editor/PluginEditor.h"

#include "announcements/AnnouncementBanner.h"
#include "announcements/AnnouncementFetches.h"
#include "editor/WebLink.h"

void MORVELTAAudioProcessorEditor::startAnnouncementFetch (SafeEditor editor)
{
    // The identifier is read here, while the editor is known to exist, and travels by value so
    // that the job needs nothing from the editor.
    if (editor == nullptr)
        return;

    // The job carries the safe pointer but never tests it: that is for the message thread.
    AnnouncementFetches::launch ([editor, deviceIdentifier = editor->processorRef.getDeviceIdentifier()]
                                 { fetchAnnouncementsJob (editor, deviceIdentifier); });
}

void MORVELTAAudioProcessorEditor::fetchAnnouncementsJob (SafeEditor editor, juce::String deviceIdentifier)
{
    auto fetched = MORVELTAAudioProcessor::fetchAnnouncements (deviceIdentifier);
    AnnouncementFetches::postFromJob ([editor, fetched = std::move (fetched)]() mutable
                                      { handOverAnnouncements (editor, std::move (fetched)); });
}

// No value and an empty list differ: the first leaves the stored list alone, the second replaces
// it.
void MORVELTAAudioProcessorEditor::handOverAnnouncements (SafeEditor editor, std::optional<std::vector<Announcement>> fetched)
{
    if (editor == nullptr)
        return;

    // A fetch that gave no list keeps the last one.
    if (fetched.has_value())
        editor->processorRef.announcements = std::move (*fetched);

    // Runs after a failed fetch too, so a list kept from earlier still gets its banner.
    editor->showAnnouncementBanner();
}

void MORVELTAAudioProcessorEditor::showAnnouncementBanner()
{
    // Returns before touching the banner, so one already on display stays.
    if (processorRef.announcements.empty())
        return;

    // A copy, because a later fetch may replace the list while the callbacks still need this
    // announcement's id.
    const auto shown = processorRef.announcements.front();

    // Assigning here also deletes any earlier banner.
    announcementBanner = std::make_unique<AnnouncementBanner>();
    announcementBanner->setAnnouncement (shown);

    const SafeEditor editor (this);
    announcementBanner->onLinkClicked = [editor, shown] (const juce::String& url)
    { handleBannerLinkClicked (editor, shown, url); };
    announcementBanner->onDismiss = [editor, shown] (const juce::String& id)
    { handleBannerDismissed (editor, shown, id); };

    addAndMakeVisible (*announcementBanner);
    // False keeps the banner from taking the keyboard focus.
    announcementBanner->toFront (false);

    // The banner gets its place only once the report is over.
    processorRef.sendAnnouncementEvent (shown.id, "shown");
    resized();
}

void MORVELTAAudioProcessorEditor::handleBannerLinkClicked (SafeEditor editor, const Announcement& shown, const juce::String& url)
{
    if (editor == nullptr)
        return;

    // The address comes from the network: only http and https, and never through a shell.
    WebLink::openInBrowser (url);

    // Posted, so the banner is not deleted inside its own callback.
    juce::MessageManager::callAsync ([editor, shown]
                                     { reportBannerClicked (editor, shown); });
    // Posted messages run in order, so the report goes out before the banner is removed.
    juce::MessageManager::callAsync ([editor]
                                     { removeAnnouncementBanner (editor); });
}

void MORVELTAAudioProcessorEditor::handleBannerDismissed (SafeEditor editor, const Announcement& shown, const juce::String&)
{
    if (editor == nullptr)
        return;

    juce::MessageManager::callAsync ([editor, shown]
                                     { reportBannerDismissed (editor, shown); });
    juce::MessageManager::callAsync ([editor]
                                     { removeAnnouncementBanner (editor); });
}

void MORVELTAAudioProcessorEditor::reportBannerClicked (SafeEditor editor, const Announcement& shown)
{
    if (editor != nullptr)
        editor->processorRef.sendAnnouncementEvent (shown.id, "clicked");
}

void MORVELTAAudioProcessorEditor::reportBannerDismissed (SafeEditor editor, const Announcement& shown)
{
    if (editor != nullptr)
        editor->processorRef.sendAnnouncementEvent (shown.id, "dismissed");
}

void MORVELTAAudioProcessorEditor::removeAnnouncementBanner (SafeEditor editor)
{
    if (editor == nullptr)
        return;

    // Deleting the component also detaches it from the editor, which then lays itself out without
    // it.
    editor->announcementBanner.reset();
    editor->resized();
}
