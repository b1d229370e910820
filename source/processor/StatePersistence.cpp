#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
/** More tags than a saved state ever holds (one per parameter), far fewer than it takes to
    exhaust a host thread's stack in JUCE's XML reader. */
constexpr std::ptrdiff_t maxTagsInState = 256;

/** JUCE's reader steps one character past a "&#x" reference whatever follows it, even past the
    end of the text, and takes the text after any other '&' up to the next ';' for an entity
    name, which it parses again as XML when it starts with '<'. A saved state holds only the
    predefined entities and numeric references, so every '&' must begin one of those, complete. */
bool entitiesAreComplete (const char* text, const char* end)
{
    const auto startsWith = [end] (const char* p, const char* name)
    {
        const auto length = (std::ptrdiff_t) std::strlen (name);
        return end - p >= length
               && std::equal (name, name + length, p, [] (char a, char b)
                              { return a == (char) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (juce::uint8) b); });
    };
    const char* const names[] = { "amp;", "quot;", "apos;", "lt;", "gt;" };

    for (auto* p = std::find (text, end, '&'); p != end; p = std::find (p, end, '&'))
    {
        ++p;

        if (std::any_of (std::begin (names), std::end (names), [&] (const char* name)
                         { return startsWith (p, name); }))
            continue;

        if (p == end || *p != '#')
            return false;

        ++p;
        const auto hex = p != end && (*p == 'x' || *p == 'X');

        if (hex)
            ++p;

        const auto isDigit = [hex] (char c)
        { return hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) c) >= 0
                     : juce::CharacterFunctions::isDigit (c); };
        const auto* digits = p;

        while (p != end && isDigit (*p))
            ++p;

        if (p == digits || p - digits > 8 || p == end || *p != ';')
            return false;
    }

    return true;
}

/** JUCE's XML reader trusts its input further than a damaged session deserves, so the text
    that getXmlFromBinary would parse (after the magic and the length word, at most the length
    word's bytes of what is present, up to its first zero byte) is checked first:
    - it must be valid UTF-8: the reader steps over a lead byte's continuation bytes without
      looking, so a lead byte near the end takes it past the text's end;
    - its entities must be predefined or numeric, and complete (see entitiesAreComplete);
    - it may hold at most maxTagsInState tags: the reader recurses once per nested element,
      and 30000 levels overflow an 8 MB stack;
    - it may hold no processing instruction ("<?") once the root element has begun: the
      reader loops for ever on one that is followed by text inside an element. */
bool isSafeToParse (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return true; // getXmlFromBinary parses nothing

    const auto* bytes = static_cast<const char*> (data);
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return true; // nor here

    const auto* text = bytes + 8;
    const auto* end = std::find (text, text + std::min (sizeInBytes - 8, length), '\0');

    if (! juce::CharPointer_UTF8::isValidString (text, (int) (end - text)))
        return false;

    if (! entitiesAreComplete (text, end))
        return false;

    if (std::count (text, end, '<') > maxTagsInState)
        return false;

    const auto isMarkup = [] (char c)
    { return c == '?' || c == '!'; };
    const auto* root = std::adjacent_find (text, end, [&] (char a, char b)
                                           { return a == '<' && ! isMarkup (b); });
    const char instruction[] = { '<', '?' };
    return std::search (root, end, std::begin (instruction), std::end (instruction)) == end;
}

/** JUCE's number reader takes "nan" for a number, which a parameter would carry into the audio
    path, and gathers an exponent in an int that ten digits overflow. A value it would read like
    that is not one this processor wrote. */
bool isReadableNumber (const juce::String& text)
{
    if (const auto e = text.indexOfAnyOf ("eE"); e >= 0)
    {
        const auto exponent = text.substring (e + 1).trimCharactersAtStart ("+-").initialSectionContainingOnly ("0123456789");

        if (exponent.trimCharactersAtStart ("0").length() > 4)
            return false;
    }

    return ! std::isnan (text.getDoubleValue());
}

bool everyValueIsReadable (const juce::XmlElement& xml)
{
    for (const auto* child : xml.getChildIterator())
        if (! isReadableNumber (child->getStringAttribute ("value")))
            return false;

    return true;
}
} // namespace

void MORVELTAAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState takes the tree's lock only for the copy; the XML is made outside it.
    const auto state = parameters.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
    else
        destData.reset();
}

void MORVELTAAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || ! isSafeToParse (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml != nullptr && xml->hasTagName (stateType) && everyValueIsReadable (*xml))
        parameters.replaceState (juce::ValueTree::fromXml (*xml));
}
