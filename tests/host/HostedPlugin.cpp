/*
 * Drives the built VST3 bundle through JUCE's VST3 host format, so tests meet the plug-in as a
 * host does. create() scans the bundle on each call and instantiates the first description found.
 * The other functions work on a live instance, either through its saved state or through its
 * parameter list, where a parameter is looked up by display name.
 */
#include "host/HostedPlugin.h"

namespace HostedPlugin
{
juce::String modulePath()
{
    const juce::File bundle (MORVELTA_VST3_BUNDLE);
#if JUCE_WINDOWS
    return bundle.getChildFile ("Contents/x86_64-win/MORVELTA.vst3").getFullPathName();
#else
    return bundle.getFullPathName();
#endif
}

juce::OwnedArray<juce::PluginDescription> scan()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, modulePath());
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate, int blockSize, juce::String& error)
{
    const auto found = scan();
    if (found.isEmpty())
    {
        error = "no plug-in found in " + modulePath();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    return format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
}

juce::MemoryBlock savedState (juce::AudioProcessor& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioProcessor& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

void setChoice (juce::AudioProcessor& instance, const juce::String& name, int index, int numChoices)
{
    // Entries lie evenly from 0 to 1, so index 3 of 19 becomes 3 / 18 = 0.1667. numChoices must be
    // at least 2.
    setNormalised (instance, name, (float) index / (float) (numChoices - 1));
}

void setNormalised (juce::AudioProcessor& instance, const juce::String& name, float value)
{
    auto* p = parameterNamed (instance, name);
    jassert (p != nullptr);
    p->setValueNotifyingHost (value);
}
} // namespace HostedPlugin
