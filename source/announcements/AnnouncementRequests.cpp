#include "announcements/AnnouncementAnswer.h"
#include "announcements/AnnouncementService.h"
#include "announcements/DeviceIdentifier.h"
#include "processor/PluginProcessor.h"

std::optional<std::vector<Announcement>> MORVELTAAudioProcessor::fetchAnnouncements (const juce::String& deviceIdentifier)
{
    const auto address = AnnouncementService::getBaseAddress()
                         + "/api/announcements"
                         + "?plugin=morvelta"
                         + "&license_type=" + "paid"
                         + "&device_fingerprint=" + juce::URL::addEscapeChars (deviceIdentifier, false);

    // JUCE 7's curl streams have no time limit at all by default; 30 s is the framework's
    // default on its other platforms.
    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                             .withConnectionTimeoutMs (30000);

    const auto body = AnnouncementService::request (juce::URL (address), options);

    if (! body.has_value())
        return {};

    // As readEntireStreamAsString would decode it: UTF-8 unless a byte-order mark says otherwise.
    return AnnouncementAnswer::parseList (juce::String::createStringFromData (body->getData(), (int) body->getSize()));
}

void MORVELTAAudioProcessor::sendAnnouncementEvent (const juce::String& announcementId, const juce::String& action) const
{
    const auto address = AnnouncementService::getBaseAddress()
                         + "/api/analytics/announcement"
                         + "?announcement_id=" + juce::URL::addEscapeChars (announcementId, false)
                         + "&action=" + action
                         + "&device_fingerprint=" + juce::URL::addEscapeChars (getDeviceIdentifier(), false)
                         + "&license_type=" + "paid";

    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                             .withConnectionTimeoutMs (5000)
                             .withHttpRequestCmd ("POST");

    // The report waits on the message thread and its answer is dropped, so only a little of it is
    // read, for at most as long as the connection may take: a trickling answer cannot hold the
    // host's interface for long. A failed report is not repeated.
    AnnouncementService::request (juce::URL (address), options, { 4096, 5000 });
}

juce::String MORVELTAAudioProcessor::getDeviceIdentifier() const
{
    return DeviceIdentifier::forThisComputer();
}
