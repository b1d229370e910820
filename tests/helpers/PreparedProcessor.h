#pragma once

#include "processor/PluginProcessor.h"
#include "shared/ChoiceNames.h"
#include "shared/ParameterIDs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>

/** A processor set up the way a host does it: rate and block size, then prepareToPlay. */
struct PreparedProcessor
{
    explicit PreparedProcessor (double sampleRate = 48000.0, int blockSize = 512, int numInputs = 2)
    {
        if (numInputs == 1)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::mono());
            layout.outputBuses.add (juce::AudioChannelSet::stereo());
            EXPECT_TRUE (processor.setBusesLayout (layout));
        }

        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** Sets a parameter to a value in its own units (a choice by its index). */
    void set (const juce::String& id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void setNote (int line, const juce::String& noteName) { set (ParameterIDs::lines[line].note, (float) noteNames.indexOf (noteName)); }

    /** Turns every line off except the listed ones (0-based). */
    void onlyLines (std::initializer_list<int> lines)
    {
        for (int line = 0; line < 4; ++line)
            if (std::find (lines.begin(), lines.end(), line) == lines.end())
                set (ParameterIDs::lines[line].note, 0.0f);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    /** Runs buffer through in blocks of blockSize samples, in place. */
    void processInBlocks (juce::AudioBuffer<float>& buffer, int blockSize)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto num = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, num);
            process (block);
        }
    }

    MORVELTAAudioProcessor processor;
};
