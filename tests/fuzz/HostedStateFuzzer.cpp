#include "host/HostedPlugin.h"
#include "host/HostedState.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

/*  libFuzzer target: arbitrary bytes as the component state that a VST3 host hands to the
    loaded module, so they pass through JUCE's VST3 wrapper before the processor sees them.
    Whatever arrives, the module must not crash or hang, every parameter stays in its range
    and the next block of audio is finite. Every input starts from the same state.

    With MORVELTA_FUZZ_WRITE_SEEDS=<folder> set, it writes component states there as seeds and exits.
*/
namespace
{
struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::MemoryBlock initialState;
    juce::AudioBuffer<float> buffer { 2, 64 };
    juce::MidiBuffer midi;

    Fixture()
    {
        juce::String error;
        instance = HostedPlugin::create (48000.0, 64, error);

        if (instance == nullptr)
        {
            std::fprintf (stderr, "cannot load the plug-in: %s\n", error.toRawUTF8());
            std::abort();
        }

        instance->prepareToPlay (48000.0, 64);
        instance->getStateInformation (initialState);
    }
};

Fixture* fixture = nullptr;

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    auto& instance = *fixture->instance;
    juce::Random random (2);

    for (int i = 0; i < 3; ++i)
    {
        // The first seed keeps the defaults; the others move every parameter, the bypass included.
        if (i > 0)
            for (auto* p : instance.getParameters())
                p->setValueNotifyingHost (random.nextFloat());

        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);
        const auto component = HostedState::componentStateOf (hostState);
        folder.getChildFile ("component-" + juce::String (i)).replaceWithData (component.getData(), component.getSize());
    }
}
} // namespace

// libFuzzer's entry points.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fixture = new Fixture(); // lives until the process exits

    if (const auto* seeds = std::getenv ("MORVELTA_FUZZ_WRITE_SEEDS"))
    {
        writeSeeds (juce::File (juce::String (seeds)));
        std::exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& instance = *fixture->instance;
    const auto hostState = HostedState::withComponentState (fixture->initialState, juce::MemoryBlock (data, size));
    instance.setStateInformation (hostState.getData(), (int) hostState.getSize());

    for (auto* p : instance.getParameters())
    {
        const auto value = p->getValue();
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            std::abort();
    }

    auto& buffer = fixture->buffer;
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    instance.processBlock (buffer, fixture->midi);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                std::abort();

    instance.setStateInformation (fixture->initialState.getData(), (int) fixture->initialState.getSize());
    return 0;
}
