#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

/** The bit pattern of a float, so tests can demand identical samples, not just close ones. */
inline std::uint32_t floatBits (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

/** A buffer of seeded white noise in -amplitude..amplitude on every channel. */
inline juce::AudioBuffer<float> noiseBuffer (int numChannels, int numSamples, unsigned seed, float amplitude = 0.5f)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, dist (rng));
    return buffer;
}

/** Silence on every channel with one impulse per listed channel at index 0. */
inline juce::AudioBuffer<float> impulseBuffer (int numChannels, int numSamples, std::vector<int> impulseChannels, float amplitude = 1.0f)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    buffer.clear();
    for (auto ch : impulseChannels)
        buffer.setSample (ch, 0, amplitude);
    return buffer;
}

/** Fails at the first sample whose bits differ, naming the channel and index. */
inline void expectIdenticalSamples (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected, int numChannels)
{
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            if (floatBits (actual.getSample (ch, i)) != floatBits (expected.getSample (ch, i)))
            {
                ADD_FAILURE() << "channel " << ch << " sample " << i << ": " << actual.getSample (ch, i)
                              << " instead of " << expected.getSample (ch, i);
                return;
            }
}

/** An impulse response on a sample grid, built from exact echoes: a delay of d samples
    (d = whole + fraction) splits each sample between the two grid points around it, as a
    linearly interpolating delay line does. Held in double, independent of the code under test. */
class Response
{
public:
    static Response impulse (double amplitude = 1.0) { return Response ({ { 0, amplitude } }); }

    Response delayed (double delay) const
    {
        const auto whole = (int) std::floor (delay);
        const auto fraction = delay - whole;
        Response result;
        for (const auto& [index, value] : samples)
        {
            result.add (index + whole, value * (1.0 - fraction));
            result.add (index + whole + 1, value * fraction);
        }
        return result;
    }

    Response scaled (double gain) const
    {
        Response result (*this);
        for (auto& entry : result.samples)
            entry.second *= gain;
        return result;
    }

    Response plus (const Response& other) const
    {
        Response result (*this);
        for (const auto& [index, value] : other.samples)
            result.add (index, value);
        return result;
    }

    double at (int index) const
    {
        const auto found = samples.find (index);
        return found == samples.end() ? 0.0 : found->second;
    }

    /** Checks every sample of one channel against the response: echoes where it has them,
        silence everywhere else. */
    void expectOn (const juce::AudioBuffer<float>& buffer, int channel, double tolerance, const char* what) const
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (std::abs ((double) buffer.getSample (channel, i) - at (i)) > tolerance)
            {
                ADD_FAILURE() << what << ", channel " << channel << " sample " << i << ": " << buffer.getSample (channel, i)
                              << " instead of " << at (i);
                return;
            }
    }

private:
    Response() = default;
    explicit Response (std::map<int, double> s)
        : samples (std::move (s)) {}

    void add (int index, double value) { samples[index] += value; }

    std::map<int, double> samples;
};

/** Fails at the first sample whose value differs (a zero's sign does not count). */
inline void expectEqualSamples (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected, int numChannels)
{
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            if (actual.getSample (ch, i) != expected.getSample (ch, i))
            {
                ADD_FAILURE() << "channel " << ch << " sample " << i << ": " << actual.getSample (ch, i)
                              << " instead of " << expected.getSample (ch, i);
                return;
            }
}
