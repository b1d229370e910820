#pragma once

#include "announcements/Announcement.h"

#include <optional>
#include <vector>

/** Reading the service's list answer. */
namespace AnnouncementAnswer
{
/** The JSON parser recurses once per level; a real answer is three levels deep. */
constexpr int maxNestingDepth = 32;

/** True when arrays and objects nest deeper than maxDepth in text. Brackets inside string
    literals do not count; the scan stops at the first level too deep. */
bool isNestedDeeperThan (const juce::String& text, int maxDepth);

/** The list that an answer body holds: the object elements of the top-level object's array
    "announcements", in order. Nothing when the body is not such an object, or nests too deep. */
std::optional<std::vector<Announcement>> parseList (const juce::String& body);
} // namespace AnnouncementAnswer
