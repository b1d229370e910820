/*
 * Connects the processor to its host: it sets up the buses and the parameter tree, readies the
 * delay lines for playback and answers the host's queries. prepareToPlay sizes the work buffers
 * and caches the parameter pointers that processBlock relies on; until it has run, blocks pass
 * through without delay.
 */
#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"
#include "shared/ParameterIDs.h"

#include <juce_dsp/juce_dsp.h>

MORVELTAAudioProcessor::MORVELTAAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, nullptr, stateType, createParameterLayout())
{
}

MORVELTAAudioProcessor::~MORVELTAAudioProcessor() = default;

const juce::String MORVELTAAudioProcessor::getName() const
{
    return "MORVELTA";
}

void MORVELTAAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto numOutputs = getTotalNumOutputChannels();
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) samplesPerBlock, (juce::uint32) numOutputs };

    // Fixed seeds, so every instance and every preparation sounds the same.
    for (size_t i = 0; i < voices.size(); ++i)
        voices[i].prepare (spec, 10000 + 7919 * (int) i);

    // The three buffers must keep equal sizes, because processBlock takes its piece length from
    // dryBuffer alone and uses it for all of them. Prepared for 512 samples, a block of 1200 runs
    // as 512, 512 and 176.
    dryBuffer.setSize (numOutputs, samplesPerBlock);
    wetBuffer.setSize (numOutputs, samplesPerBlock);
    lineBuffer.setSize (numOutputs, samplesPerBlock);

    for (size_t i = 0; i < lineParams.size(); ++i)
    {
        const auto& ids = ParameterIDs::lines[i];
        auto& p = lineParams[i];
        p.note = parameters.getRawParameterValue (ids.note);
        p.mode = parameters.getRawParameterValue (ids.mode);
        p.feedback = parameters.getRawParameterValue (ids.feedback);
        p.tone = parameters.getRawParameterValue (ids.tone);
        p.volume = parameters.getRawParameterValue (ids.volume);
    }

    // Set after the line pointers: processBlock tests this pointer alone before it dereferences
    // the others.
    mixParam = parameters.getRawParameterValue (ParameterIDs::mix);

    // Holds until the host reports a positive tempo; a beat then lasts 60000 / 120 = 500 ms.
    currentBpm = 120.0;
}

void MORVELTAAudioProcessor::releaseResources()
{
    // Clearing zeroes the samples but keeps the sizes, so processBlock can still run afterwards.
    // The voices are left as they are.
    dryBuffer.clear();
    wetBuffer.clear();
    lineBuffer.clear();
}

double MORVELTAAudioProcessor::getTailLengthSeconds() const { return 6.0; }
bool MORVELTAAudioProcessor::acceptsMidi() const { return false; }
bool MORVELTAAudioProcessor::producesMidi() const { return false; }
bool MORVELTAAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* MORVELTAAudioProcessor::createEditor() { return new MORVELTAAudioProcessorEditor (*this); }
bool MORVELTAAudioProcessor::hasEditor() const { return true; }

// JUCE expects at least one program, even from a plug-in that offers none.
int MORVELTAAudioProcessor::getNumPrograms() { return 1; }
int MORVELTAAudioProcessor::getCurrentProgram() { return 0; }
void MORVELTAAudioProcessor::setCurrentProgram (int) {}
const juce::String MORVELTAAudioProcessor::getProgramName (int) { return {}; }
void MORVELTAAudioProcessor::changeProgramName (int, const juce::String&) {}

bool MORVELTAAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only the counts matter: any one- or two-channel input into any two-channel output.
    const auto ins = layouts.getMainInputChannelSet().size();
    const auto outs = layouts.getMainOutputChannelSet().size();
    // processBlock copies a mono input to the second channel, and does no delay work on a buffer
    // with fewer than two channels.
    return (ins == 1 || ins == 2) && outs == 2;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MORVELTAAudioProcessor();
}
