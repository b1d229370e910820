/*
 * Runs BiquadFilter and the framework's IIR filter side by side on the same random input and
 * requires equal output, bit for bit. One generator draws the coefficients, resets, block lengths
 * and samples, while the four ways of running BiquadFilter take turns from block to block. Filter
 * state lives for a whole trial, so a path that leaves wrong state behind shows up in a later
 * block run by another path. A second test covers a filter that has been given no coefficients.
 */
#include "dsp/BiquadFilter.h"
#include "helpers/AudioFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

Coefficients::Ptr randomCoefficients (std::mt19937& rng, double sampleRate)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // Runs from 20 Hz to 0.45 of the sample rate, 19845 Hz at 44.1 kHz, which stays below half the
    // rate.
    const auto frequency = 20.0f + unit (rng) * (float) (sampleRate * 0.45 - 20.0);
    const auto q = 0.3f + unit (rng) * 4.0f;
    const auto gain = juce::Decibels::decibelsToGain (-24.0f + 48.0f * unit (rng));

    switch (rng() % 7)
    {
        case 0:
            return Coefficients::makeLowShelf (sampleRate, frequency, q, gain);
        case 1:
            return Coefficients::makeHighShelf (sampleRate, frequency, q, gain);
        case 2:
            return Coefficients::makePeakFilter (sampleRate, frequency, q, gain);
        case 3:
            return Coefficients::makeLowPass (sampleRate, frequency, q);
        case 4:
            return Coefficients::makeHighPass (sampleRate, frequency, q);
        case 5:
            return Coefficients::makeFirstOrderLowPass (sampleRate, frequency);
        default:
            // A first-order pass-through: b0 = 1, b1 = 0, a0 = 1, a1 = 0. With the first-order low
            // pass it makes the filter order change between draws.
            return new Coefficients (1.0f, 0.0f, 1.0f, 0.0f);
    }
}
} // namespace

TEST (BiquadFilter, MatchesTheFrameworkFilterSampleForSample)
{
    // The fixed seed makes a failing trial repeat on the next run.
    std::mt19937 rng (4242);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);

    for (int trial = 0; trial < 60; ++trial)
    {
        SCOPED_TRACE (testing::Message() << "trial " << trial);
        // Half the trials in the flush-to-zero mode the audio thread uses.
        std::optional<juce::ScopedNoDenormals> noDenormals;
        // The optional keeps the mode switched on until the end of the trial, for both sets of
        // filters.
        if (trial % 2 == 0)
            noDenormals.emplace();

        const auto sampleRate = trial % 3 == 0 ? 44100.0 : 96000.0;
        // Two filters in series and two more, as the tone filter runs them, against four framework filters.
        juce::dsp::IIR::Filter<float> framework[4];
        BiquadFilter ours[4];

        for (int block = 0; block < 30; ++block)
        {
            // New coefficients now and then, without clearing the state (or with, when the order changes).
            for (int f = 0; f < 4; ++f)
                if (block == 0 || rng() % 4 == 0)
                {
                    // Both filters get the same set, and block 0 gives every filter one before its
                    // first sample.
                    auto set = randomCoefficients (rng, sampleRate);
                    framework[f].coefficients = set;
                    ours[f].setCoefficients (set);
                }

            if (rng() % 10 == 0)
                for (int f = 0; f < 4; ++f)
                {
                    framework[f].reset();
                    ours[f].reset();
                }

            // From 0 to 299 samples, so empty blocks are covered too.
            const auto num = (int) (rng() % 300);
            std::vector<float> a ((size_t) num), b ((size_t) num);
            for (auto& x : a)
                x = signal (rng);
            for (auto& x : b)
                x = rng() % 50 == 0 ? 0.0f : signal (rng) * 1.0e-3f;

            // Copied before the switch below, which overwrites a and b in place.
            std::vector<float> expectedA (a), expectedB (b);
            for (auto& x : expectedA)
                x = framework[1].processSample (framework[0].processSample (x));
            for (auto& x : expectedB)
                x = framework[3].processSample (framework[2].processSample (x));

            // State carries over between the cases: block 5 (case 1) goes on from what block 4
            // left sample by sample in case 0.
            switch (block % 4)
            {
                case 0:
                    for (auto& x : a)
                        x = ours[1].processSample (ours[0].processSample (x));
                    for (auto& x : b)
                        x = ours[3].processSample (ours[2].processSample (x));
                    break;
                case 1:
                    ours[0].process (a.data(), num);
                    ours[1].process (a.data(), num);
                    ours[2].process (b.data(), num);
                    ours[3].process (b.data(), num);
                    break;
                case 2:
                    BiquadFilter::processCascade (ours[0], ours[1], a.data(), num);
                    BiquadFilter::processCascade (ours[2], ours[3], b.data(), num);
                    break;
                default:
                    BiquadFilter::processCascadePair (ours[0], ours[1], a.data(), ours[2], ours[3], b.data(), num);
                    break;
            }

            for (int i = 0; i < num; ++i)
            {
                // Bits tell 0.0 from -0.0, which == would not.
                ASSERT_EQ (floatBits (a[(size_t) i]), floatBits (expectedA[(size_t) i])) << "block " << block << " sample " << i;
                ASSERT_EQ (floatBits (b[(size_t) i]), floatBits (expectedB[(size_t) i])) << "block " << block << " sample " << i;
            }
        }
    }
}

TEST (BiquadFilter, StartsAsAPassThroughOfFirstOrder)
{
    BiquadFilter filter;
    ASSERT_NE (filter.getCoefficients(), nullptr);
    EXPECT_EQ (filter.getCoefficients()->getFilterOrder(), 1u);
    // One filter takes all four values in turn, so anything it kept from an earlier sample would
    // alter a later one.
    for (const auto x : { 1.0f, -0.25f, 3.0e-7f, 0.0f })
        EXPECT_EQ (filter.processSample (x), x);
}
