#include "announcements/AnnouncementAnswer.h"

#include <algorithm>
#include <limits>

namespace
{
bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}
} // namespace

bool AnnouncementAnswer::isSafeToParse (const juce::String& text)
{
    int depth = 0;
    int digits = 0; // length of the run of digits up to here
    int digitLimit = maxDigitRun;
    bool afterExponentMark = false; // just after an e or E, where the exponent's sign may come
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

            continue;
        }

        if (isDigit (c))
        {
            if (++digits > digitLimit)
                return false;

            afterExponentMark = false;
            continue;
        }

        // The parser takes whatever follows a minus sign as a number's first digit, even the end
        // of the text or a quote, which would start a string here but not there.
        if (c == '-' && ! isDigit (*p))
            return false;

        if ((c == '+' || c == '-') && afterExponentMark)
        {
            afterExponentMark = false; // the exponent's digits follow, under its own limit
            continue;
        }

        digits = 0;
        afterExponentMark = (c == 'e' || c == 'E');
        digitLimit = afterExponentMark ? maxExponentDigits : maxDigitRun;

        if (c == '"' || c == '\'')
        {
            // The framework's parser also accepts single-quoted strings.
            quote = c;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxNestingDepth)
                return false;
        }
        else if (c == ']' || c == '}')
        {
            depth = std::max (0, depth - 1);
        }
    }

    return true;
}

std::optional<std::vector<Announcement>> AnnouncementAnswer::parseList (const juce::String& body)
{
    if (! isSafeToParse (body))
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

        // A missing key or a JSON null gives an empty text, and so do an object and an array:
        // the framework's texts for them are no content, the object's holds a heap address.
        auto field = [&element] (const char* key)
        {
            const auto value = element.getProperty (key, {});
            return value.isObject() || value.isArray() ? juce::String() : value.toString();
        };

        list.push_back ({ field ("id"), field ("type"), field ("title"), field ("message"), field ("link_text"), field ("link_url") });
    }

    return list;
}

std::optional<std::vector<Announcement>> AnnouncementAnswer::parseList (const juce::MemoryBlock& body)
{
    // The framework's decoding takes the size as an int.
    if (body.getSize() > (size_t) std::numeric_limits<int>::max())
        return {};

    // The framework's decoding reads the byte after a body of a UTF-8 byte-order mark alone, so
    // it is handed a copy that ends in a zero.
    juce::MemoryBlock terminated (body.getSize() + 1, true);
    terminated.copyFrom (body.getData(), 0, body.getSize());

    // As readEntireStreamAsString would decode it: UTF-8 unless a byte-order mark says otherwise.
    return parseList (juce::String::createStringFromData (terminated.getData(), (int) body.getSize()));
}
