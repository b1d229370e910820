/*
 * Compares the processor's parameters, as a host sees them, with a table written out by hand. One
 * test walks the parameter list and the table side by side, so position, ID, name, type, range,
 * default and text must agree. Another pins the entries of the note and mode choices, whose
 * positions are the values used in the table. The last sets float values in the host's 0 to 1 form
 * and reads the text back.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
enum class Kind
{
    boolean,
    choice,
    floating
};

// One expected parameter, in its own units rather than the host's 0 to 1. A choice counts as its
// index, so a note default of 13 means entry 13 of the note list, 1/16, and the end of 18 is the
// last of 19 entries.
struct ParameterRow
{
    const char* id;
    const char* name;
    Kind kind;
    float start, end, step, defaultValue;
    // The feedback rows pair a default of 0.3 with 29%. The value is held as 0.3 / 0.95 and
    // multiplied back, which lands a hair under 0.3, and the text truncates. The float comparison
    // of the default tolerates that difference, the text does not.
    const char* defaultText;
};

// Written out by hand, line by line, so a slip in the layout's loop shows up here.
const ParameterRow expectedRows[] = {
    { "delay1_enabled", "Delay 1 Enabled", Kind::boolean, 0, 1, 1, 1, "On" },
    { "delay1_note", "Delay 1 Note", Kind::choice, 0, 18, 1, 13, "1/16" },
    { "delay1_mode", "Delay 1 Mode", Kind::choice, 0, 2, 1, 0, "Standard" },
    { "delay1_feedback", "Delay 1 Feedback", Kind::floating, 0, 0.95f, 0.01f, 0.3f, "29%" },
    { "delay1_tone", "Delay 1 Tone", Kind::floating, 0, 1, 0.01f, 0.5f, "Neutral" },
    { "delay1_volume", "Delay 1 Volume", Kind::floating, 0, 1, 0.01f, 0.5f, "50%" },
    { "delay2_enabled", "Delay 2 Enabled", Kind::boolean, 0, 1, 1, 1, "On" },
    { "delay2_note", "Delay 2 Note", Kind::choice, 0, 18, 1, 10, "1/8" },
    { "delay2_mode", "Delay 2 Mode", Kind::choice, 0, 2, 1, 0, "Standard" },
    { "delay2_feedback", "Delay 2 Feedback", Kind::floating, 0, 0.95f, 0.01f, 0.3f, "29%" },
    { "delay2_tone", "Delay 2 Tone", Kind::floating, 0, 1, 0.01f, 0.5f, "Neutral" },
    { "delay2_volume", "Delay 2 Volume", Kind::floating, 0, 1, 0.01f, 0.5f, "50%" },
    { "delay3_enabled", "Delay 3 Enabled", Kind::boolean, 0, 1, 1, 1, "On" },
    { "delay3_note", "Delay 3 Note", Kind::choice, 0, 18, 1, 7, "1/4" },
    { "delay3_mode", "Delay 3 Mode", Kind::choice, 0, 2, 1, 0, "Standard" },
    { "delay3_feedback", "Delay 3 Feedback", Kind::floating, 0, 0.95f, 0.01f, 0.3f, "29%" },
    { "delay3_tone", "Delay 3 Tone", Kind::floating, 0, 1, 0.01f, 0.5f, "Neutral" },
    { "delay3_volume", "Delay 3 Volume", Kind::floating, 0, 1, 0.01f, 0.5f, "50%" },
    { "delay4_enabled", "Delay 4 Enabled", Kind::boolean, 0, 1, 1, 1, "On" },
    { "delay4_note", "Delay 4 Note", Kind::choice, 0, 18, 1, 4, "1/2" },
    { "delay4_mode", "Delay 4 Mode", Kind::choice, 0, 2, 1, 0, "Standard" },
    { "delay4_feedback", "Delay 4 Feedback", Kind::floating, 0, 0.95f, 0.01f, 0.3f, "29%" },
    { "delay4_tone", "Delay 4 Tone", Kind::floating, 0, 1, 0.01f, 0.5f, "Neutral" },
    { "delay4_volume", "Delay 4 Volume", Kind::floating, 0, 1, 0.01f, 0.5f, "50%" },
    { "mix", "Mix", Kind::floating, 0, 1, 0.01f, 1.0f, "100%" },
    { "tempo_override_bpm", "Tempo Override BPM", Kind::floating, 40, 240, 1, 120, "120 BPM" },
};

// Tells the types apart by dynamic_cast, which works in any order because the three JUCE classes
// don't derive from one another. Another type records a failure and still returns floating, since
// gtest's ASSERT macros can't be used in a function that returns a value.
Kind kindOf (juce::AudioProcessorParameter* p)
{
    if (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr)
        return Kind::boolean;
    if (dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr)
        return Kind::choice;
    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
    return Kind::floating;
}
} // namespace

TEST (ParameterLayout, HostSeesTheTwentySixParametersInOrder)
{
    MORVELTAAudioProcessor processor;
    const auto& params = processor.getParameters();
    // Has to stop the test on a mismatch, as the loop indexes the table by the processor's count
    // and could run past its end.
    ASSERT_EQ (params.size(), (int) std::size (expectedRows));
    EXPECT_EQ (processor.getBypassParameter(), nullptr);

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = expectedRows[i];
        SCOPED_TRACE (row.id);
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (param, nullptr);

        EXPECT_EQ (param->getParameterIndex(), i);
        EXPECT_EQ (param->paramID, juce::String (row.id));
        EXPECT_EQ (param->getName (100), juce::String (row.name));
        EXPECT_EQ (kindOf (param), row.kind);
        EXPECT_TRUE (param->isAutomatable());
        EXPECT_EQ (param->getLabel(), juce::String());
        EXPECT_EQ (param->getCategory(), juce::AudioProcessorParameter::genericParameter);

        // A skew of 1 keeps the mapping linear: 120 BPM in 40 to 240 is (120 - 40) / 200 = 0.4 for
        // the host.
        const auto& range = param->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.interval, row.step);
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);

        // getDefaultValue() is in 0 to 1 form and needs converting, while the raw value held by
        // the parameter tree is already in plain units.
        EXPECT_FLOAT_EQ (param->convertFrom0to1 (param->getDefaultValue()), row.defaultValue);
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (row.id)->load(), row.defaultValue);
        EXPECT_EQ (param->getCurrentValueAsText(), juce::String (row.defaultText));
    }
}

TEST (ParameterLayout, ChoiceEntriesAreTheNoteAndModeNames)
{
    MORVELTAAudioProcessor processor;
    const juce::StringArray notes { "off", "1", "1T", "1D", "1/2", "1/2T", "1/2D", "1/4", "1/4T", "1/4D", "1/8", "1/8T", "1/8D", "1/16", "1/16T", "1/16D", "1/32", "1/32T", "1/32D" };
    const juce::StringArray modes { "Standard", "Ping-Pong", "Offset" };

    for (int line = 1; line <= 4; ++line)
    {
        const auto prefix = "delay" + juce::String (line) + "_";
        auto* note = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter (prefix + "note"));
        auto* mode = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter (prefix + "mode"));
        ASSERT_NE (note, nullptr);
        ASSERT_NE (mode, nullptr);
        EXPECT_EQ (note->choices, notes);
        EXPECT_EQ (mode->choices, modes);
    }
}

TEST (ParameterLayout, FloatTextsFollowTheValueTheFrameworkSnaps)
{
    MORVELTAAudioProcessor processor;
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };
    const Case cases[] = {
        { "delay2_feedback", 0.95f, "95%" },
        { "delay2_feedback", 0.0f, "0%" },
        { "delay2_feedback", 2.0f, "95%" }, // clamped to the range's end, never 100%
        { "delay3_tone", 0.0f, "Dark 100%" },
        { "delay3_tone", 0.75f, "Bright 50%" },
        { "delay4_volume", 1.0f, "100%" },
        { "mix", 0.0f, "0%" },
        { "tempo_override_bpm", 40.0f, "40 BPM" },
        { "tempo_override_bpm", 240.0f, "240 BPM" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " = " << c.value);
        auto* param = processor.parameters.getParameter (c.id);
        ASSERT_NE (param, nullptr);
        // The conversion also limits the value: 2.0 for a feedback becomes 0.95, which is 1.0 for
        // the host, and the text is made from the value converted back.
        param->setValueNotifyingHost (param->convertTo0to1 (c.value));
        EXPECT_EQ (param->getCurrentValueAsText(), juce::String (c.text));
    }
}
