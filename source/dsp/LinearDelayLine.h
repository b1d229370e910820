#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

/** A one-channel delay line with linear interpolation that returns, sample for sample, what
    juce::dsp::DelayLine<float, Linear> returns for its channel 0: same maximum, same limits on
    the delay, same reads at the wrap. It stores one channel instead of the ProcessSpec's count (the
    engine only ever uses channel 0) and walks its buffer without divisions, so it is cheaper in
    memory and time. The samples are stored oldest-to-newest rather than the framework's newest-
    to-oldest; that only renames the slots and changes no value.

    prepare and setMaximumDelayInSamples allocate; everything else is real-time safe. */
class LinearDelayLine
{
public:
    LinearDelayLine() = default;

    /** Sets the maximum delay; the buffer holds one sample more (at least four), like the
        framework's line. Clears the line. Allocates once the line is prepared. */
    void setMaximumDelayInSamples (int maxDelayInSamples);

    /** Allocates the buffer (one channel, whatever the ProcessSpec's channel count) and clears it. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the samples and puts the read and write positions back to the start. */
    void reset() noexcept;

    /** Limits the delay to 0..getMaximumDelayInSamples() and splits it into whole and fraction. */
    void setDelay (float newDelayInSamples) noexcept
    {
        delay = juce::jlimit (0.0f, (float) getMaximumDelayInSamples(), newDelayInSamples);
        delayInt = static_cast<int> (std::floor (delay));
        delayFrac = delay - (float) delayInt;
        updateReadOffset();
    }

    float getDelay() const noexcept { return delay; }
    int getMaximumDelayInSamples() const noexcept { return totalSize - 1; }

    void pushSample (float sample) noexcept
    {
        data[(size_t) writePos] = sample;
        if (++writePos == totalSize)
            writePos = 0;
    }

    float popSample() noexcept
    {
        auto index1 = readPos - readOffset;
        if (index1 < 0)
            index1 += totalSize;
        const auto index2 = index1 == 0 ? totalSize - 1 : index1 - 1;

        const auto value1 = data[(size_t) index1];
        const auto value2 = data[(size_t) index2];

        if (++readPos == totalSize)
            readPos = 0;

        return value1 + delayFrac * (value2 - value1);
    }

    /** The same as num calls of pushSample. */
    void pushBlock (const float* source, int num) noexcept;

    /** The same as num calls of popSample, with no push in between. */
    void popBlock (float* destination, int num) noexcept;

    /** How many samples may be popped as a block before their pushes when the caller's pattern
        is "pop, then push" per sample and pushes and pops have kept in step: none of the reads
        then touches a slot that the run writes. */
    int popFirstRunLimit() const noexcept { return delayInt < totalSize ? delayInt : 0; }

    /** The same for the pattern "push, then pop" per sample. At the very largest delay the
        interpolation's second read is the sample just pushed, so no run is possible there. */
    int pushFirstRunLimit() const noexcept { return delayInt < totalSize - 1 ? delayInt : 0; }

private:
    // A delay kept from before a smaller maximum can exceed the buffer; the framework then reads
    // it modulo the buffer size, and so do we.
    void updateReadOffset() noexcept { readOffset = delayInt % totalSize; }

    std::vector<float> data;
    int writePos = 0, readPos = 0;
    float delay = 0.0f, delayFrac = 0.0f;
    int delayInt = 0, totalSize = 4;
    int readOffset = 0;
};
