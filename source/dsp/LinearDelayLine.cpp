/*
 * Moves samples through a circular buffer whose write and read positions advance separately. A
 * read looks readOffset slots behind the read position and blends in the next older slot by the
 * fraction. The delay is therefore right only while pushes and pops stay equal in number.
 */
#include "dsp/LinearDelayLine.h"

#include <algorithm>

void LinearDelayLine::setMaximumDelayInSamples (int maxDelayInSamples)
{
    jassert (maxDelayInSamples >= 0);
    totalSize = juce::jmax (4, maxDelayInSamples + 1);
    // The offset is a remainder by the buffer size, so it must follow each size change.
    updateReadOffset();

    // Before prepare the line holds no samples yet; prepare allocates them.
    if (! data.empty())
        data.resize ((size_t) totalSize);

    reset();
}

void LinearDelayLine::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.numChannels > 0);
    // jassert vanishes in release builds, which would leave spec unused.
    juce::ignoreUnused (spec);

    data.resize ((size_t) totalSize);
    reset();
}

void LinearDelayLine::reset() noexcept
{
    writePos = 0;
    readPos = 0;
    std::fill (data.begin(), data.end(), 0.0f);
}

void LinearDelayLine::pushBlock (const float* source, int num) noexcept
{
    auto* samples = data.data();

    while (num > 0)
    {
        const auto run = juce::jmin (num, totalSize - writePos);
        std::copy (source, source + run, samples + writePos);

        source += run;
        num -= run;
        writePos += run;
        if (writePos == totalSize)
            writePos = 0;
    }
}

void LinearDelayLine::popBlock (float* destination, int num) noexcept
{
    const auto* samples = data.data();
    const auto frac = delayFrac;

    auto index1 = readPos - readOffset;
    if (index1 < 0)
        index1 += totalSize;

    // The 64-bit sum cannot overflow before the remainder is taken.
    readPos = (int) (((juce::int64) readPos + num) % totalSize);

    while (num > 0)
    {
        if (index1 == 0)
        {
            // The second read wraps to the end of the buffer.
            const auto value1 = samples[0];
            const auto value2 = samples[totalSize - 1];
            *destination++ = value1 + frac * (value2 - value1);
            --num;
            index1 = 1;
            continue;
        }

        // index1 is at least 1 here, so the older neighbour is always one slot before. With five
        // slots, four reads from slot 3 go 3 and 4, then 0 alone, then 1.
        const auto run = juce::jmin (num, totalSize - index1);
        const auto* newer = samples + index1;
        const auto* older = newer - 1;

        for (int i = 0; i < run; ++i)
            destination[i] = newer[i] + frac * (older[i] - newer[i]);

        destination += run;
        num -= run;
        index1 += run;
        if (index1 == totalSize)
            index1 = 0;
    }
}
