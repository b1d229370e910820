#include "processor/PluginProcessor.h"

#include <cmath>

void MORVELTAAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto ins = getTotalNumInputChannels();
    const auto outs = getTotalNumOutputChannels();
    const auto n = buffer.getNumSamples();

    // A host buffer with fewer channels than outputs is processed on the channels it has.
    const auto numChannels = juce::jmin (outs, buffer.getNumChannels());

    if (ins == 1 && numChannels >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, n);

    for (auto ch = juce::jmax (2, ins); ch < numChannels; ++ch)
        buffer.clear (ch, 0, n);

    if (buffer.getNumChannels() < 2)
        return;

    // Before the first prepareToPlay there are no work buffers and no parameter pointers:
    // the audio passes as it is.
    const auto pieceSize = dryBuffer.getNumSamples();
    const auto workChannels = juce::jmin (numChannels, dryBuffer.getNumChannels());

    if (mixParam == nullptr || pieceSize < 1 || workChannels < 2)
        return;

    updateTempoFromHost();

    // Every value is read once per block and holds for the whole block.
    std::array<bool, 4> lineOn {};
    std::array<float, 4> volumes {};

    for (size_t i = 0; i < voices.size(); ++i)
    {
        const auto& p = lineParams[i];
        const auto note = (int) p.note->load (std::memory_order_relaxed);

        if (note == 0)
            continue; // "off": the voice keeps its lines as they are

        const auto mode = (int) p.mode->load (std::memory_order_relaxed);
        const auto feedback = p.feedback->load (std::memory_order_relaxed);
        const auto tone = p.tone->load (std::memory_order_relaxed);
        volumes[i] = p.volume->load (std::memory_order_relaxed);
        lineOn[i] = true;

        auto& voice = voices[i];
        voice.setActive();
        voice.mode = mode;
        voice.voiceIndex = (int) i;
        voice.setFeedback (feedback);
        voice.setTone (tone);
        voice.setDelaySamples (noteIndexToSamples (note - 1, currentBpm, getSampleRate()));
    }

    const auto mix = mixParam->load (std::memory_order_relaxed);
    const auto dryGain = 1.0f - mix;

    // A block longer than the work buffers runs in prepared-size pieces; an empty block still
    // runs once, so the lines take their new delay and tone as they would in any block.
    auto start = 0;

    do
    {
        const auto num = juce::jmin (pieceSize, n - start);

        for (auto ch = 0; ch < workChannels; ++ch)
            dryBuffer.copyFrom (ch, 0, buffer, ch, start, num);

        wetBuffer.clear();

        for (size_t i = 0; i < voices.size(); ++i)
        {
            if (! lineOn[i])
                continue;

            for (auto ch = 0; ch < workChannels; ++ch)
                lineBuffer.copyFrom (ch, 0, dryBuffer, ch, 0, num);

            // The voice sees exactly this piece; taking the write pointers marks lineBuffer as
            // holding data, so the gain and the sum below do not skip it.
            juce::AudioBuffer<float> piece (lineBuffer.getArrayOfWritePointers(), workChannels, num);
            voices[i].process (piece, 1.0f - 0.05f * (float) i);

            for (auto ch = 0; ch < workChannels; ++ch)
            {
                lineBuffer.applyGain (ch, 0, num, volumes[i]);
                wetBuffer.addFrom (ch, 0, lineBuffer, ch, 0, num);
            }
        }

        for (auto ch = 0; ch < workChannels; ++ch)
        {
            buffer.applyGain (ch, start, num, dryGain);
            buffer.addFrom (ch, start, wetBuffer, ch, 0, num, mix);
        }

        start += num;
    } while (start < n);

    // In sample order and in float; an empty block gives 0 / 0, which is not above the threshold.
    const auto* out = buffer.getReadPointer (0);
    auto sumOfSquares = 0.0f;
    for (auto i = 0; i < n; ++i)
        sumOfSquares += out[i] * out[i];

    const auto rms = std::sqrt (sumOfSquares / (float) n);
    outputActive.store (rms > 0.001f, std::memory_order_relaxed);
}
