/*
 * Unpacks and repacks the XML state of the host, so that a test can read or swap the component's
 * part. Both functions parse the blob through hostXml(); the reader turns a failed parse into an
 * empty block, while the writer requires a blob that parses.
 */
#include "host/HostedState.h"

namespace HostedState
{
namespace
{
std::unique_ptr<juce::XmlElement> hostXml (const juce::MemoryBlock& hostState)
{
    return juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
}
} // namespace

juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    if (const auto xml = hostXml (hostState))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component)
{
    const auto xml = hostXml (hostState);
    jassert (xml != nullptr);
    auto* child = xml->getChildByName ("IComponent");
    jassert (child != nullptr);
    // Adding text appends a child, so the old base64 has to go first or both strings would be read
    // as one.
    child->deleteAllTextElements();
    child->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}
} // namespace HostedState
