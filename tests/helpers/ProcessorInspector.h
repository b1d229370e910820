/*
 * Gives tests a view of one processor's buffers and tempo and forwards calls to it; only a
 * reference is kept, so the processor must outlive it.
 */
#pragma once

#include "processor/PluginProcessor.h"

/** Test-side view of the processor's private members. */
class ProcessorInspector
{
public:
    explicit ProcessorInspector (MORVELTAAudioProcessor& p)
        : processor (p) {}

    /* The buffers come back by reference, so a test must copy one to compare it before and after
       processing. */
    const juce::AudioBuffer<float>& dryBuffer() const { return processor.dryBuffer; }
    const juce::AudioBuffer<float>& wetBuffer() const { return processor.wetBuffer; }
    const juce::AudioBuffer<float>& lineBuffer() const { return processor.lineBuffer; }
    double currentBpm() const { return processor.currentBpm; }
    void setCurrentBpm (double bpm) { processor.currentBpm = bpm; }
    void updateTempoFromHost() { processor.updateTempoFromHost(); }

    static int noteIndexToSamples (int index, double bpm, double sampleRate)
    {
        return MORVELTAAudioProcessor::noteIndexToSamples (index, bpm, sampleRate);
    }

private:
    MORVELTAAudioProcessor& processor;
};
