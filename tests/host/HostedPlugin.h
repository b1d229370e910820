#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The built module as a VST3 host finds it. */
namespace HostedPlugin
{
/** The path a host is given: the bundle folder on Linux, the module file inside it on Windows. */
juce::String modulePath();

/** What the host's scan of the module finds. */
juce::OwnedArray<juce::PluginDescription> scan();

/** A fresh instance through the host's VST3 format, or null with the reason in error. */
std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate, int blockSize, juce::String& error);

/** The state the host would save with its session. */
juce::MemoryBlock savedState (juce::AudioProcessor& instance);

/** A parameter of the instance by its display name, or null. */
juce::AudioProcessorParameter* parameterNamed (juce::AudioProcessor& instance, const juce::String& name);

/** Picks entry index of a choice parameter with numChoices entries, as a host automates it. */
void setChoice (juce::AudioProcessor& instance, const juce::String& name, int index, int numChoices);

/** Sets a parameter's normalised value. */
void setNormalised (juce::AudioProcessor& instance, const juce::String& name, float value);
} // namespace HostedPlugin
