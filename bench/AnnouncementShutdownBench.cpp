#include "announcements/AnnouncementFetches.h"
#include "helpers/BlockingNameLookup.h"
#include "helpers/ScopedServiceAddress.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
/** Deleting the last processor while a fetch is held in the service's name lookup: what a host
    waits for when it closes the plug-in on a network whose name server never answers. */
void lastProcessorGoesWhileALookupHangs (benchmark::State& state)
{
    const ScopedServiceAddress address ("http://" + juce::String (BlockingNameLookup::heldName) + ":9");

    for (auto _ : state)
    {
        BlockingNameLookup::hold();
        auto processor = std::make_unique<MORVELTAAudioProcessor>();
        AnnouncementFetches::launch ([]
                                     { MORVELTAAudioProcessor::fetchAnnouncements ("bench"); });

        if (! BlockingNameLookup::waitUntilReached (10000))
        {
            state.SkipWithError ("the fetch never reached its name lookup");
            BlockingNameLookup::release();
            break;
        }

        const auto start = std::chrono::steady_clock::now();
        processor.reset();
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());

        BlockingNameLookup::release();
        AnnouncementFetches::waitForJobs (10000);
    }
}
} // namespace

#if JUCE_LINUX
BENCHMARK (lastProcessorGoesWhileALookupHangs)->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond);
#endif
