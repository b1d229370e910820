#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

/*  libFuzzer target: the processor's setStateInformation with arbitrary bytes. Whatever it is
    handed, it must not crash, hang or leave a parameter outside its range. Every input starts
    from the same state, so a crash found replays on its own.

    With MORVELTA_FUZZ_WRITE_SEEDS=<folder> set, it writes saved states there as seeds and exits.
*/
namespace
{
struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    MORVELTAAudioProcessor processor;
    juce::MemoryBlock initialState;

    Fixture() { processor.getStateInformation (initialState); }
};

Fixture* fixture = nullptr;

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    juce::Random random (1);

    for (int i = 0; i < 3; ++i)
    {
        MORVELTAAudioProcessor processor;

        // The first seed keeps the defaults; the others move every parameter.
        if (i > 0)
            for (auto* p : processor.getParameters())
                p->setValueNotifyingHost (random.nextFloat());

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        folder.getChildFile ("state-" + juce::String (i)).replaceWithData (state.getData(), state.getSize());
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
    auto& processor = fixture->processor;
    processor.setStateInformation (data, (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max()));

    for (auto* p : processor.getParameters())
    {
        const auto value = p->getValue();
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            std::abort();
    }

    processor.setStateInformation (fixture->initialState.getData(), (int) fixture->initialState.getSize());
    return 0;
}
