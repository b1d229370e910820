#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The state blob of JUCE's VST3 host: binary XML <VST3PluginState> holding the component's
    and the controller's state in base64. Only the component state reaches the module's
    IComponent::setState, so that is where a damaged session is damaged. */
namespace HostedState
{
/** The component state inside a host state blob; empty if it holds none. */
juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState);

/** hostState with its component state replaced by component. hostState must hold one. */
juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component);
} // namespace HostedState
