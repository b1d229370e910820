#pragma once

#include <juce_core/juce_core.h>

/** The computer's identifier in the announcement requests: stable on one computer, and no
    hardware identifier in the clear. */
namespace DeviceIdentifier
{
/** 64 lower-case hexadecimal digits: SHA-256 of the machine's identifier mixed with a text of
    our own, so the service learns nothing it could match elsewhere. An empty ID is hashed too. */
juce::String fromMachineId (const juce::String& machineId);

/** Any thread. The text of the first of these files that has any once its surrounding
    whitespace is trimmed; empty when none has (missing, unreadable, blank). Reads the files and
    nothing else. */
juce::String firstMachineIdIn (const juce::Array<juce::File>& files);

/** Any thread. Read afresh on every call. On Linux the systemd machine ID (/etc/machine-id,
    then /var/lib/dbus/machine-id), read without starting a process: the framework's device ID
    runs cat and lscpu there and never reaps them, leaving zombies in the host. Elsewhere, and
    when neither file has an ID, the framework's device ID. */
juce::String readMachineId();

/** Any thread. This computer's identifier, fromMachineId (readMachineId()) worked out once. */
juce::String forThisComputer();
} // namespace DeviceIdentifier
