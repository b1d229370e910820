#include "processor/PluginProcessor.h"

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
    if (data == nullptr || sizeInBytes <= 0)
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml != nullptr && xml->hasTagName (stateType))
        parameters.replaceState (juce::ValueTree::fromXml (*xml));
}
