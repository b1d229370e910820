#pragma once

#include <juce_core/juce_core.h>

/** One announcement of the maker's web service, as its list answer holds it. Each field is
    named after the JSON key it is read from; any of them may be empty. Passed by value. */
struct Announcement
{
    juce::String id;
    juce::String type;
    juce::String title;
    juce::String message;
    juce::String link_text;
    juce::String link_url;
};
