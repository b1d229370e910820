#include "announcements/AnnouncementAnswer.h"
#include "announcements/AnnouncementService.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

/*  Parse time of the costliest answers the list request lets through: at most
    AnnouncementService::maxAnswerBytes, each accepted, read from the bytes as the request hands
    them over. */
namespace
{
constexpr auto limit = AnnouncementService::maxAnswerBytes;

const std::string head = R"({"announcements":[)";
const std::string tail = "]}";

/** prefix, then as many comma-separated copies of item as fit in the limit with suffix. */
std::string filledWith (const std::string& prefix, const std::string& item, const std::string& suffix)
{
    auto body = prefix + item;

    while (body.size() + 1 + item.size() + suffix.size() <= limit)
        body += "," + item;

    return body + suffix;
}

/** One record with the most distinct keys that fit, each with a 1-digit value: every
    1-character key, then 2-character ones. The record's object looks each new key up among all
    before it, and in descending order each key also goes to the front of the framework's
    string pool. */
std::string distinctKeys()
{
    // One-byte characters that a JSON string holds unescaped: all but NUL, quote and backslash.
    std::vector<char> alphabet;

    for (int c = 1; c < 128; ++c)
        if (c != '"' && c != '\\')
            alphabet.push_back ((char) c);

    std::vector<std::string> keys;

    for (auto a : alphabet)
        keys.push_back ({ a });

    for (auto a : alphabet)
        for (auto b : alphabet)
            keys.push_back ({ a, b });

    const auto prefix = head + "{";
    const auto suffix = "}" + tail;
    auto size = prefix.size() + suffix.size() - 1; // the first entry has no comma
    size_t count = 0;

    for (; count < keys.size(); ++count)
    {
        const auto entry = keys[count].size() + 5; // "k":1,

        if (size + entry > limit)
            break;

        size += entry;
    }

    keys.resize (count);
    std::sort (keys.begin(), keys.end(), std::greater<>());

    auto body = prefix;

    for (size_t i = 0; i < keys.size(); ++i)
        body += (i > 0 ? ",\"" : "\"") + keys[i] + "\":1";

    return body + suffix;
}

/** Parses text as the request would hand it over. With freshKeys the framework's string pool
    lets go of the answer's keys between runs, as its 30-second clean-up does; without, they are
    still pooled from the run before. */
void parse (benchmark::State& state, const std::string& text, bool freshKeys)
{
    const juce::MemoryBlock body (text.data(), text.size());

    if (body.getSize() > limit || ! AnnouncementAnswer::parseList (body).has_value())
    {
        state.SkipWithError ("not an answer the request would use");
        return;
    }

    for (auto _ : state)
    {
        auto list = AnnouncementAnswer::parseList (body);
        benchmark::DoNotOptimize (list);

        if (freshKeys)
        {
            state.PauseTiming();
            juce::StringPool::getGlobalPool().garbageCollect();
            state.ResumeTiming();
        }
    }

    state.counters["bytes"] = (double) body.getSize();
}
} // namespace

/** Argument: whether the keys are new to the string pool. */
static void answerDistinctKeys (benchmark::State& state)
{
    static const auto text = distinctKeys();
    parse (state, text, state.range (0) != 0);
}
BENCHMARK (answerDistinctKeys)->ArgName ("freshKeys")->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);

/** Empty records: each still gives six empty fields, each looked up by name. */
static void answerEmptyRecords (benchmark::State& state)
{
    static const auto text = filledWith (head, "{}", tail);
    parse (state, text, true);
}
BENCHMARK (answerEmptyRecords)->Unit (benchmark::kMillisecond);

static void answerFullRecords (benchmark::State& state)
{
    static const auto text = filledWith (head, R"({"id":1,"type":1,"title":1,"message":1,"link_text":1,"link_url":1})", tail);
    parse (state, text, true);
}
BENCHMARK (answerFullRecords)->Unit (benchmark::kMillisecond);

/** One message of escapes: two bytes for each character, or six for a \u one. */
static void answerEscapedText (benchmark::State& state)
{
    const std::string escape = state.range (0) != 0 ? "\\u00e9" : "\\n";
    const auto text = filledWith (head + R"({"message":")" + escape, escape, R"("})" + tail);
    parse (state, text, true);
}
BENCHMARK (answerEscapedText)->ArgName ("unicode")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

/** Arrays nested 32 deep, the deepest accepted, one after another: two bytes per array. */
static void answerNestingAtTheLimit (benchmark::State& state)
{
    const auto inner = AnnouncementAnswer::maxNestingDepth - 2; // inside the object and its list
    static const auto text = filledWith (head, std::string ((size_t) inner, '[') + std::string ((size_t) inner, ']'), tail);
    parse (state, text, true);
}
BENCHMARK (answerNestingAtTheLimit)->Unit (benchmark::kMillisecond);

/** Numbers in the list: 1-digit integers, 18-digit ones, and short and long decimals. */
static void answerNumbers (benchmark::State& state)
{
    const char* const items[] = { "1", "-123456789012345678", "1e1", "-1.23456789012345678e-300" };
    const auto text = filledWith (head, items[state.range (0)], tail);
    parse (state, text, true);
}
BENCHMARK (answerNumbers)->ArgName ("kind")->DenseRange (0, 3)->Unit (benchmark::kMillisecond);

/** The check before the parse alone, over the distinct keys' answer. */
static void answerPreScan (benchmark::State& state)
{
    const auto text = juce::String::fromUTF8 (distinctKeys().c_str());

    for (auto _ : state)
        benchmark::DoNotOptimize (AnnouncementAnswer::isSafeToParse (text));
}
BENCHMARK (answerPreScan)->Unit (benchmark::kMicrosecond);
