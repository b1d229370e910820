#include "announcements/AnnouncementService.h"

#include "announcements/AnnouncementFetches.h"

#include <algorithm>
#include <mutex>

namespace
{
std::mutex baseAddressMutex;
juce::String baseAddressForTests;

bool isWebAddress (const juce::String& address)
{
    return address.startsWithIgnoreCase ("http://") || address.startsWithIgnoreCase ("https://");
}

bool isRedirect (int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

/** Where a Location header leads from the address current. */
juce::String resolveLocation (const juce::URL& current, const juce::String& location)
{
    const auto from = current.toString (false);
    const auto scheme = from.upToFirstOccurrenceOf ("://", false, false);
    const auto pathStart = from.indexOfChar (scheme.length() + 3, '/');
    const auto origin = pathStart < 0 ? from : from.substring (0, pathStart);

    if (location.startsWith ("//"))
        return scheme + ":" + location;

    if (location.startsWithChar ('/'))
        return origin + location;

    // Anything with a scheme of its own stands as it is; what is not a web address is refused later.
    const auto colon = location.indexOfChar (':');
    const auto firstSeparator = location.indexOfAnyOf ("/?#");

    if (colon > 0 && (firstSeparator < 0 || colon < firstSeparator))
        return location;

    const auto directory = pathStart < 0 ? origin + "/" : from.upToLastOccurrenceOf ("/", true, false);
    return directory + location;
}

std::optional<juce::MemoryBlock> readBody (juce::WebInputStream& stream, const AnnouncementFetches::Request& inFlight, size_t maxBytes)
{
    // One byte past the limit tells a body that is too long from one that just fits.
    juce::MemoryBlock body;
    // Small reads, since a read returns only once it is full: the time limit is checked between them.
    char buffer[256];

    while (body.getSize() <= maxBytes && ! inFlight.isCancelled())
    {
        const auto wanted = std::min (sizeof (buffer), maxBytes + 1 - body.getSize());
        const auto got = stream.read (buffer, (int) wanted);

        if (got <= 0)
            break;

        body.append (buffer, (size_t) got);
    }

    // An answer cut short (a reset, a cancel, fewer bytes than announced) is not used. Not every
    // platform's stream reports a short body as an error, so the announced length is compared too.
    const auto announced = stream.getTotalLength();
    const auto shortOfAnnounced = announced >= 0 && (juce::int64) body.getSize() < announced;

    if (body.getSize() > maxBytes || stream.isError() || inFlight.isCancelled() || shortOfAnnounced)
        return {};

    return body;
}
} // namespace

juce::String AnnouncementService::getBaseAddress()
{
    const std::lock_guard<std::mutex> lock (baseAddressMutex);
    return baseAddressForTests.isNotEmpty() ? baseAddressForTests : juce::String (MORVELTA_SERVICE_BASE_URL);
}

void AnnouncementService::setBaseAddressForTests (const juce::String& baseAddress)
{
    const std::lock_guard<std::mutex> lock (baseAddressMutex);
    baseAddressForTests = baseAddress;
}

bool AnnouncementService::mayRedirect (const juce::String& address, const juce::String& to)
{
    if (! isWebAddress (to))
        return false;

    return ! address.startsWithIgnoreCase ("https://") || to.startsWithIgnoreCase ("https://");
}

std::optional<juce::MemoryBlock> AnnouncementService::request (const juce::URL& url, const juce::URL::InputStreamOptions& options, Limits limits)
{
    const AnnouncementFetches::Request inFlight (limits.maxMilliseconds);
    const auto maxRedirects = options.getNumRedirectsToFollow();
    auto current = url;

    // Neither a file, which createInputStream would open, nor any other scheme.
    if (! isWebAddress (current.toString (false)))
        return {};

    for (int redirects = 0;; ++redirects)
    {
        // The stream and settings of createInputStream, which hands the stream out only once it
        // has connected: too late to cancel a request whose answer never comes. Redirects are
        // followed here, so that each step is checked.
        juce::WebInputStream stream (current, options.getParameterHandling() == juce::URL::ParameterHandling::inPostData);

        if (options.getExtraHeaders().isNotEmpty())
            stream.withExtraHeaders (options.getExtraHeaders());

        if (options.getConnectionTimeoutMs() != 0)
            stream.withConnectionTimeout (options.getConnectionTimeoutMs());

        if (options.getHttpRequestCmd().isNotEmpty())
            stream.withCustomRequestCommand (options.getHttpRequestCmd());

        stream.withNumRedirectsToFollow (0);

        const AnnouncementFetches::Request::Stream registration (inFlight, stream);

        if (inFlight.isCancelled() || ! stream.connect (nullptr) || stream.isError())
            return {};

        const auto location = stream.getResponseHeaders()["Location"].trim();

        if (maxRedirects <= 0 || ! isRedirect (stream.getStatusCode()) || location.isEmpty())
            return readBody (stream, inFlight, limits.maxBytes);

        const auto from = current.toString (false);
        const auto to = resolveLocation (current, location);

        if (redirects >= maxRedirects || ! mayRedirect (from, to))
            return {};

        current = juce::URL (to);
    }
}
