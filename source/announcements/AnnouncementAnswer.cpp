#include "announcements/AnnouncementAnswer.h"

#include <algorithm>

bool AnnouncementAnswer::isNestedDeeperThan (const juce::String& text, int maxDepth)
{
    int depth = 0;
    juce::juce_wchar quote = 0; // the open string's quote character, or 0 outside strings

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (quote != 0)
        {
            // The parser takes the character after a backslash as part of the string.
            if (c == '\\')
            {
                if (p.isEmpty())
                    break;

                ++p;
            }
            else if (c == quote)
            {
                quote = 0;
            }
        }
        else if (c == '"' || c == '\'')
        {
            // The framework's parser also accepts single-quoted strings.
            quote = c;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return true;
        }
        else if (c == ']' || c == '}')
        {
            depth = std::max (0, depth - 1);
        }
    }

    return false;
}

std::optional<std::vector<Announcement>> AnnouncementAnswer::parseList (const juce::String& body)
{
    if (isNestedDeeperThan (body, maxNestingDepth))
        return {};

    const auto answer = juce::JSON::parse (body);

    if (answer.getDynamicObject() == nullptr)
        return {};

    const auto* elements = answer.getProperty ("announcements", {}).getArray();

    if (elements == nullptr)
        return {};

    std::vector<Announcement> list;

    for (const auto& element : *elements)
    {
        if (element.getDynamicObject() == nullptr)
            continue;

        // A missing key or a JSON null gives an empty text.
        auto field = [&element] (const char* key)
        { return element.getProperty (key, {}).toString(); };

        list.push_back ({ field ("id"), field ("type"), field ("title"), field ("message"), field ("link_text"), field ("link_url") });
    }

    return list;
}
