/*
 * Builds the list from which the constructor makes the parameter tree: six entries for each of
 * four delay lines, then two global ones, 26 in all. Small helpers append one JUCE parameter each,
 * so the order of the calls is the order in the layout. prepareToPlay later finds the raw values
 * by the same IDs.
 */
#include "processor/PluginProcessor.h"

#include "processor/ParameterTexts.h"
#include "shared/ChoiceNames.h"
#include "shared/ParameterIDs.h"

namespace
{
using Parameters = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;
using TextFunction = juce::String (*) (float, int);

void addFloat (Parameters& list,
               const juce::String& id,
               const juce::String& name,
               float start,
               float end,
               float step,
               float defaultValue,
               TextFunction toText)
{
    list.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 },
                                                                 name,
                                                                 juce::NormalisableRange<float> { start, end, step },
                                                                 defaultValue,
                                                                 juce::AudioParameterFloatAttributes().withStringFromValueFunction (toText)));
}

// The raw value of a choice is its index held as a float, which processBlock casts back to int.
void addChoice (Parameters& list, const juce::String& id, const juce::String& name, const juce::StringArray& choices, int defaultIndex)
{
    list.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 0 }, name, choices, defaultIndex));
}

void addBool (Parameters& list, const juce::String& id, const juce::String& name, bool defaultValue)
{
    list.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 0 }, name, defaultValue));
}
} // namespace

// Runs in the constructor's initialiser list, before the parameter tree exists, so it must not
// depend on an instance.
juce::AudioProcessorValueTreeState::ParameterLayout MORVELTAAudioProcessor::createParameterLayout()
{
    // Sixteenth, eighth, quarter and half note for lines 1 to 4.
    constexpr int defaultNotes[] = { 13, 10, 7, 4 };

    Parameters list;

    for (int i = 0; i < 4; ++i)
    {
        const auto& ids = ParameterIDs::lines[i];
        const auto prefix = "Delay " + juce::String (i + 1) + " ";

        addBool (list, ids.enabled, prefix + "Enabled", true);
        addChoice (list, ids.note, prefix + "Note", noteNames, defaultNotes[i]);
        addChoice (list, ids.mode, prefix + "Mode", modeNames, 0);
        addFloat (list, ids.feedback, prefix + "Feedback", 0.0f, 0.95f, 0.01f, 0.3f, percentText);
        addFloat (list, ids.tone, prefix + "Tone", 0.0f, 1.0f, 0.01f, 0.5f, toneText);
        addFloat (list, ids.volume, prefix + "Volume", 0.0f, 1.0f, 0.01f, 0.5f, percentText);
    }

    // At the default of 1.0 the dry gain in processBlock is 1 - 1 = 0, so only the delayed signal
    // is heard.
    addFloat (list, ParameterIDs::mix, "Mix", 0.0f, 1.0f, 0.01f, 1.0f, percentText);
    addFloat (list, ParameterIDs::tempoOverrideBpm, "Tempo Override BPM", 40.0f, 240.0f, 1.0f, 120.0f, bpmText);

    // Moves the unique pointers out of the list, which holds nulls afterwards.
    return { list.begin(), list.end() };
}
