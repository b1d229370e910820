#pragma once

#include "announcements/Announcement.h"

#include <optional>
#include <vector>

/** Reading the service's list answer. Any thread. */
namespace AnnouncementAnswer
{
/** The JSON parser recurses once per level; a real answer is three levels deep. */
constexpr int maxNestingDepth = 32;

/** The parser adds up a number's digits in a 64-bit integer, where 18 decimal digits always fit. */
constexpr int maxDigitRun = 18;

/** ...and the digits of its exponent in an int, where 9 always fit. */
constexpr int maxExponentDigits = 9;

/** True when text may be handed to the framework's JSON parser: outside string literals, arrays
    and objects nest no deeper than maxNestingDepth, no run of digits is longer than maxDigitRun,
    no exponent (after e or E and a sign) longer than maxExponentDigits, and every minus sign is
    followed by a digit. One pass, stopping at the first fault. */
bool isSafeToParse (const juce::String& text);

/** The list that an answer body holds: the object elements of the top-level object's array
    "announcements", in order. Nothing when the body is not such an object or is not safe to
    parse. A field whose value is an object or an array is empty, as is a missing one. */
std::optional<std::vector<Announcement>> parseList (const juce::String& body);

/** The same for the body's bytes as a request hands them over, decoded as UTF-8 unless a
    byte-order mark says otherwise. */
std::optional<std::vector<Announcement>> parseList (const juce::MemoryBlock& body);
} // namespace AnnouncementAnswer
