#include "announcements/DeviceIdentifier.h"

#include <juce_cryptography/juce_cryptography.h>

juce::String DeviceIdentifier::fromMachineId (const juce::String& machineId)
{
    // The mixed-in text is part of every identifier the service has seen: changing it would
    // make each computer a new one.
    const auto mixed = "ZELWYN AUDIO MORVELTA announcements device:" + machineId;
    return juce::SHA256 (mixed.toUTF8()).toHexString();
}

juce::String DeviceIdentifier::firstMachineIdIn (const juce::Array<juce::File>& files)
{
    for (const auto& file : files)
    {
        const auto id = file.loadFileAsString().trim();

        if (id.isNotEmpty())
            return id;
    }

    return {};
}

juce::String DeviceIdentifier::readMachineId()
{
#if JUCE_LINUX
    // The second is D-Bus's copy, for systems whose /etc/machine-id is missing or empty.
    const auto machineId = firstMachineIdIn ({ juce::File ("/etc/machine-id"), juce::File ("/var/lib/dbus/machine-id") });

    if (machineId.isNotEmpty())
        return machineId;
#endif

    return juce::SystemStats::getUniqueDeviceID();
}

juce::String DeviceIdentifier::forThisComputer()
{
    static const auto identifier = fromMachineId (readMachineId());
    return identifier;
}
