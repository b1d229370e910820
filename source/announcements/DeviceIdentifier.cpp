/*
 * Derives a computer's identifier by hashing its prefixed system device ID.
 */
#include "announcements/DeviceIdentifier.h"

#include <juce_cryptography/juce_cryptography.h>

juce::String DeviceIdentifier::fromSystemDeviceId (const juce::String& systemDeviceId)
{
    // Editing this prefix changes the identifier of a computer.
    const auto mixed = "ZELWYN AUDIO MORVELTA announcements device:" + systemDeviceId;
    return juce::SHA256 (mixed.toUTF8()).toHexString();
}

juce::String DeviceIdentifier::forThisComputer()
{
    // Concurrent first callers wait for one initialisation of this static.
    static const auto identifier = fromSystemDeviceId (juce::SystemStats::getUniqueDeviceID());
    return identifier;
}
