#include "announcements/AnnouncementAnswer.h"
#include "announcements/AnnouncementFetches.h"
#include "announcements/AnnouncementService.h"
#include "announcements/DeviceIdentifier.h"
#include "processor/PluginProcessor.h"

namespace
{
/** The longest a report may hold the message thread. */
constexpr int reportTimeMs = 5000;
} // namespace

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

    // The whole request, every redirect and the body included, ends within a minute, however
    // slowly a service answers.
    const auto body = AnnouncementService::request (juce::URL (address), options, { AnnouncementService::maxAnswerBytes, 60000 });

    if (! body.has_value())
        return {};

    return AnnouncementAnswer::parseList (*body);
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
                             .withConnectionTimeoutMs (reportTimeMs)
                             .withHttpRequestCmd ("POST");

    // The message thread waits for the report, but the request runs on a job: the network code
    // may wait far longer than its limits say (a name lookup, a cancel), and a host's interface
    // must not. The report takes at most reportTimeMs in all, across every redirect; its answer
    // is dropped, so only a little of it is read. A failed report is not repeated.
    AnnouncementFetches::runAndWait ([address, options]
                                     { AnnouncementService::request (juce::URL (address), options, { 4096, reportTimeMs }); },
                                     reportTimeMs);
}

juce::String MORVELTAAudioProcessor::getDeviceIdentifier() const
{
    return DeviceIdentifier::forThisComputer();
}
