/*
 * Checks that the device identifier is a repeatable lowercase SHA-256 hex text, shared by
 * processor instances and derived from the system's device id without exposing it.
 */
#include "announcements/DeviceIdentifier.h"
#include "processor/PluginProcessor.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
bool isLowerCaseSha256Hex (const juce::String& text)
{
    // 256 bits at 4 per hex digit give 64 characters; the length test also rejects empty text,
    // which containsOnly accepts.
    return text.length() == 64 && text.containsOnly ("0123456789abcdef");
}
} // namespace

TEST (DeviceIdentifier, IsStableAndHidesTheSystemDeviceId)
{
    MORVELTAAudioProcessor first;
    MORVELTAAudioProcessor second;
    const auto identifier = first.getDeviceIdentifier();

    EXPECT_TRUE (isLowerCaseSha256Hex (identifier)) << identifier;
    EXPECT_EQ (first.getDeviceIdentifier(), identifier);
    EXPECT_EQ (second.getDeviceIdentifier(), identifier);

    const auto system = juce::SystemStats::getUniqueDeviceID();
    EXPECT_EQ (identifier, DeviceIdentifier::fromSystemDeviceId (system));
    EXPECT_NE (identifier, juce::SHA256 (system.toUTF8()).toHexString()); // a text of our own is mixed in

    // Every string contains the empty string, so an empty system id would fail the check below.
    if (system.isNotEmpty())
    {
        EXPECT_FALSE (identifier.containsIgnoreCase (system));
    }
}

TEST (DeviceIdentifier, EachSystemIdGivesItsOwnHashEvenWhenEmpty)
{
    // Trimming would merge "a" with "a ", and case folding "a" with "A"; either would repeat a
    // hash.
    const char* systemIds[] = { "", " ", "a", "A", "a " };
    std::set<juce::String> seen;

    for (const auto* systemId : systemIds)
    {
        SCOPED_TRACE (testing::Message() << "\"" << systemId << "\"");
        const auto identifier = DeviceIdentifier::fromSystemDeviceId (systemId);

        EXPECT_TRUE (isLowerCaseSha256Hex (identifier)) << identifier;
        EXPECT_EQ (DeviceIdentifier::fromSystemDeviceId (systemId), identifier);
        EXPECT_TRUE (seen.insert (identifier).second);
    }
}
