#pragma once

#include <juce_core/juce_core.h>

/** The computer's identifier in the announcement requests: stable on one computer, and no
    hardware identifier in the clear. */
namespace DeviceIdentifier
{
/** 64 lower-case hexadecimal digits: SHA-256 of the system's device ID mixed with a text of
    our own, so the service learns nothing it could match elsewhere. An empty ID is hashed too. */
juce::String fromSystemDeviceId (const juce::String& systemDeviceId);

/** Any thread. This computer's identifier, worked out once. */
juce::String forThisComputer();
} // namespace DeviceIdentifier
