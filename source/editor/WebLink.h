#pragma once

#include <juce_core/juce_core.h>

/** The one way the plug-in opens a web address in the default browser. The framework's own
    call hands the address to a shell on Linux, so an address holding a quote, $(...) or a
    backtick would run a command there; addresses from the network must never reach it. */
namespace WebLink
{
/** True for an address we hand to a browser: the scheme http or https in any case, then "//"
    and a host, and no whitespace or control characters anywhere. Everything else (file:,
    javascript:, mailto:, relative or empty text) is refused. */
bool isOpenableAddress (const juce::String& address);

/** Opens an address that isOpenableAddress accepts in the default browser and returns whether
    the browser was started; a refused address starts nothing and gives false. On Linux it runs
    xdg-open with the address as its single argument, without a shell, and leaves no child
    process to reap; elsewhere it uses the framework's browser call. Returns within a moment:
    it waits only until xdg-open has been started, never for the browser.
    Message thread (it keeps no state, so any thread will do). */
bool openInBrowser (const juce::String& address);
} // namespace WebLink
