#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The transport of the announcement requests: the service's base address and one request
    over the framework's web input stream. */
namespace AnnouncementService
{
/** Answer bodies longer than this are not read to their end and not used; it bounds any answer's parse time. */
constexpr size_t maxAnswerBytes = 64 * 1024;

/** Any thread. Scheme and host of the service, no trailing slash: the build setting, unless a
    test has pointed the requests elsewhere. */
juce::String getBaseAddress();

/** Tests only: points every later request of this process at baseAddress (such as a server on
    127.0.0.1); an empty text goes back to the build setting. */
void setBaseAddressForTests (const juce::String& baseAddress);

/** What a request may take at most. A body that reaches maxBytes is not used; at maxMilliseconds
    from its start the request is cancelled, wherever it is: connecting, on any redirect, or
    reading the body. */
struct Limits
{
    size_t maxBytes = maxAnswerBytes;
    int maxMilliseconds = 0; // 0: no limit but the connection's own time-outs
};

/** Where a request may be sent on from address by a redirect: to http and https addresses only,
    and never from https to plain http, which would send the request in the clear. */
bool mayRedirect (const juce::String& address, const juce::String& to);

/** Any thread but the message thread; blocks until the request is over. Opens url with options
    as juce::URL::createInputStream does, but so that a shutdown or the time limit can cancel it
    while it connects (AnnouncementFetches), follows up to the options' number of redirects where
    mayRedirect allows, and reads the answer body. Gives nothing when there is no connection, the
    framework reports an error (also one that cuts the body short), the request is cancelled or
    out of time, an address is not a web address, a redirect is refused or one too many, or the
    body reaches its limit. */
std::optional<juce::MemoryBlock> request (const juce::URL& url, const juce::URL::InputStreamOptions& options, Limits limits = {});
} // namespace AnnouncementService
