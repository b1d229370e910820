#include "announcements/AnnouncementAnswer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

/*  libFuzzer target: arbitrary bytes as the body of the service's list answer, handed to the
    parser as a request hands them over. Whatever arrives, reading it must not crash, hang or
    trip a sanitizer (the framework's JSON parser recurses once per level and adds up digits in
    fixed-size integers), no field may hold the framework's text for an object or an array, and
    a list has fewer records than the body has opening braces, since each is an object inside
    the answer's own.

    With MORVELTA_FUZZ_WRITE_SEEDS=<folder> set, it writes answers of the service's form there
    as seeds and exits.
*/
namespace
{
const char* const seedAnswers[] = {
    R"({"announcements":[]})",
    R"({"announcements":[{"id":"spring-24","type":"news","title":"New presets","message":"Twelve new delays for the spring.","link_text":"Read more","link_url":"https://www.zelwyn-audio.example/news/spring-24"}]})",
    "{\n  \"version\": 2,\n  \"announcements\": [\n    {\n      \"id\": 42,\n      \"type\": \"update\",\n      \"title\": \"MORVELTA 1.4.1\",\n"
    "      \"message\": \"Fixes \\\"Ping-Pong\\\" at 192 kHz.\\nUpdate now.\",\n      \"link_text\": null,\n      \"link_url\": \"\"\n    },\n"
    "    {\n      \"id\": \"sale\",\n      \"type\": \"offer\",\n      \"title\": \"Gr\xc3\xbc\xc3\x9f"
    "e \\u00e0 tous\",\n      \"message\": \"-30 % until 1.5.\",\n      \"extra\": { \"colour\": [255, 128, 0], \"ratio\": 0.75e0 }\n    }\n  ]\n}\n",
};

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    int index = 0;

    for (const auto* answer : seedAnswers)
        folder.getChildFile ("answer-" + juce::String (index++)).replaceWithData (answer, std::strlen (answer));
}

bool isFrameworkText (const juce::String& field)
{
    return field.startsWith ("Object 0x") || field == "[Array]";
}

// Only a string that spells such a text, itself or through escapes, may give it.
bool couldSpellFrameworkText (const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::createStringFromData (data, (int) size);
    return text.contains ("Object 0x") || text.contains ("[Array]") || text.containsChar ('\\');
}
} // namespace

// libFuzzer's entry points.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    if (const auto* seeds = std::getenv ("MORVELTA_FUZZ_WRITE_SEEDS"))
    {
        writeSeeds (juce::File (juce::String (seeds)));
        std::exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto list = AnnouncementAnswer::parseList (juce::MemoryBlock (data, size));

    if (! list.has_value())
        return 0;

    if (list->size() >= (std::size_t) std::count (data, data + size, (std::uint8_t) '{'))
        std::abort();

    for (const auto& a : *list)
        for (const auto* field : { &a.id, &a.type, &a.title, &a.message, &a.link_text, &a.link_url })
            if (isFrameworkText (*field) && ! couldSpellFrameworkText (data, size))
                std::abort();

    return 0;
}
