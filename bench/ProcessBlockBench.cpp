#include "dsp/DelayVoice.h"
#include "processor/PluginProcessor.h"
#include "shared/ParameterIDs.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <random>

namespace
{
/** Fixed-seed noise in -0.5..0.5 on two channels. */
juce::AudioBuffer<float> noise (int numSamples)
{
    std::mt19937 rng (2024);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, dist (rng));
    return buffer;
}

/** Reports the time per sample frame next to Google Benchmark's own columns. */
void reportFrames (benchmark::State& state, int framesPerIteration)
{
    const auto frames = (int64_t) state.iterations() * framesPerIteration;
    state.SetItemsProcessed (frames);
    state.counters["per_frame"] = benchmark::Counter ((double) frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** A processor prepared the way a host prepares it, all four lines on in one mode. */
struct BenchProcessor
{
    BenchProcessor (double sampleRate, int blockSize, int mode)
        : input (noise (blockSize)), block (2, blockSize)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        for (const auto& ids : ParameterIDs::lines)
        {
            auto* parameter = processor.parameters.getParameter (ids.mode);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) mode));
        }
    }

    void processOneBlock()
    {
        // Fresh input each time, so the levels stay those of the noise.
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, input, ch, 0, input.getNumSamples());
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    MORVELTAAudioProcessor processor;
    juce::AudioBuffer<float> input, block;
    juce::MidiBuffer midi;
};

std::size_t heapBytesInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
} // namespace

/** processBlock with the default parameters (four lines, 1/16 to 1/2 note, feedback 0.3) in
    one mode for all lines. Arguments: sample rate, block size, mode. */
static void processBlock (benchmark::State& state)
{
    BenchProcessor fixture ((double) state.range (0), (int) state.range (1), (int) state.range (2));

    for (auto _ : state)
        fixture.processOneBlock();

    reportFrames (state, (int) state.range (1));
}
BENCHMARK (processBlock)->ArgNames ({ "rate", "block", "mode" })->ArgsProduct ({ { 44100, 48000 }, { 64, 512, 2048 }, { 0, 1, 2 } });

/** One DelayVoice alone on a 512-sample block at 48 kHz, a quarter note at 120 BPM. Argument: mode. */
static void delayVoice (benchmark::State& state)
{
    DelayVoice voice;
    voice.prepare ({ 48000.0, 512, 2 }, 10000);
    voice.mode = (int) state.range (0);
    voice.setFeedback (0.3f);
    voice.setTone (0.7f);
    voice.setDelaySamples (24000);

    const auto input = noise (512);
    juce::AudioBuffer<float> block (2, 512);

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, input, ch, 0, 512);
        voice.process (block, 1.0f);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    reportFrames (state, 512);
}
BENCHMARK (delayVoice)->ArgName ("mode")->DenseRange (0, 2);

/** Constructs and prepares one instance per iteration; the counters give the heap memory one
    prepared instance holds (glibc's count of bytes in use, before and after). */
static void preparedInstanceMemory (benchmark::State& state)
{
    const auto sampleRate = (double) state.range (0);
    std::size_t held = 0;

    for (auto _ : state)
    {
        const auto before = heapBytesInUse();
        auto processor = std::make_unique<MORVELTAAudioProcessor>();
        processor->setRateAndBufferSizeDetails (sampleRate, 512);
        processor->prepareToPlay (sampleRate, 512);
        held = heapBytesInUse() - before;
        benchmark::DoNotOptimize (processor.get());
    }

    state.counters["held_bytes"] = (double) held;
    state.counters["held_MiB"] = (double) held / (1024.0 * 1024.0);
}
BENCHMARK (preparedInstanceMemory)->ArgName ("rate")->Arg (48000)->Arg (192000)->Unit (benchmark::kMillisecond);
