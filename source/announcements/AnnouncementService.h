#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The transport of the announcement requests: the service's base address and one request
    over the framework's web input stream. */
namespace AnnouncementService
{
/** Answer bodies longer than this are not read to their end and not used. */
constexpr size_t maxAnswerBytes = 1024 * 1024;

/** Any thread. Scheme and host of the service, no trailing slash: the build setting, unless a
    test has pointed the requests elsewhere. */
juce::String getBaseAddress();

/** Tests only: points every later request of this process at baseAddress (such as a server on
    127.0.0.1); an empty text goes back to the build setting. */
void setBaseAddressForTests (const juce::String& baseAddress);

/** How much of an answer body a request reads at most. A trickling answer holds its caller
    until one of the limits is reached; a body that reaches either is not used. */
struct BodyLimits
{
    size_t maxBytes = maxAnswerBytes;
    int maxMilliseconds = 0; // 0: no limit but the connection's own time-outs
};

/** Any thread; blocks until the request is over. Opens url with options as
    juce::URL::createInputStream does, but so that a shutdown can cancel it while it connects
    (AnnouncementFetches), follows up to the options' number of redirects to http and https
    addresses only, and reads the answer body. Gives nothing when there is no connection, the
    framework reports an error (also one that cuts the body short), the request is cancelled, an
    address is not a web address, there are too many redirects, or the body reaches one of the limits. */
std::optional<juce::MemoryBlock> request (const juce::URL& url, const juce::URL::InputStreamOptions& options, BodyLimits limits = {});
} // namespace AnnouncementService
