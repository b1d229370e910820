#include "processor/PluginProcessor.h"

void MORVELTAAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto ins = getTotalNumInputChannels();
    const auto outs = getTotalNumOutputChannels();
    const auto n = buffer.getNumSamples();

    if (ins == 1 && outs >= 2 && buffer.getNumChannels() >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, n);

    for (int ch = juce::jmax (2, ins); ch < juce::jmin (outs, buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, n);
}
