/*
 * Measures the gains of the low and high shelf pair and follows when a new tone takes effect.
 * setTone only stores the limited tone and its gains; process designs new coefficients once the
 * tone is more than 0.001 away from the last one taken over. prepare designs for the current gains
 * and clears the filter state, but leaves the last tone as it was. The tests tell a new design
 * from an old one by whether the coefficient pointers changed.
 */
#include "dsp/ToneShelfFilter.h"
#include "helpers/AudioFixtures.h"

#include <gtest/gtest.h>

namespace
{
// The tone is set before prepare, so the first design already has that tone's gains. The last tone
// is still 0.5 afterwards, so for a tone further away than the threshold the first process designs
// once more.
ToneShelfFilter preparedFilter (float tone, double sampleRate = 48000.0)
{
    ToneShelfFilter filter;
    filter.setTone (tone);
    filter.prepare ({ sampleRate, 512, 2 });
    return filter;
}

/** Steady-state gain at DC (a constant) and at Nyquist (alternating signs), channel 0. */
std::pair<double, double> dcAndNyquistGain (ToneShelfFilter& filter)
{
    // Long enough for the start-up transient to die away: at 96000 Hz it is about 0.21 s, or 52
    // periods of the low shelf's 250 Hz.
    constexpr int length = 20000;
    juce::AudioBuffer<float> dc (2, length), nyquist (2, length);
    for (int i = 0; i < length; ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            dc.setSample (ch, i, 0.25f);
            nyquist.setSample (ch, i, i % 2 == 0 ? 0.25f : -0.25f);
        }

    // Copied before any processing, so both signals meet the filter in the same prepared state.
    auto copy = filter;
    filter.process (dc);
    copy.process (nyquist);
    // The last index, 19999, is odd and its Nyquist input is -0.25, so abs removes a sign that
    // comes from the position and not from the gain.
    return { dc.getSample (0, length - 1) / 0.25, std::abs (nyquist.getSample (0, length - 1)) / 0.25 };
}
} // namespace

TEST (ToneShelfFilter, ToneSetsOppositeShelfGains)
{
    struct Case
    {
        float tone, expectedTone, lowDb, highDb;
    };
    // low = -8 x (tone - 0.5) x 2, high = 10 x (tone - 0.5) x 2, tone limited to 0..1.
    const Case cases[] = {
        { 0.0f, 0.0f, 8.0f, -10.0f },
        { 0.25f, 0.25f, 4.0f, -5.0f },
        { 0.5f, 0.5f, 0.0f, 0.0f },
        { 0.75f, 0.75f, -4.0f, 5.0f },
        { 1.0f, 1.0f, -8.0f, 10.0f },
        { 1.3f, 1.0f, -8.0f, 10.0f },
        { -0.2f, 0.0f, 8.0f, -10.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tone);
        ToneShelfFilter filter;
        // Neither prepare nor process is needed for the values below. Tone 0.25, for example,
        // gives (0.25 - 0.5) x 2 = -0.5, hence +4 dB low and -5 dB high.
        filter.setTone (c.tone);
        EXPECT_EQ (filter.getTone(), c.expectedTone);
        EXPECT_FLOAT_EQ (filter.getLowGainDb(), c.lowDb);
        EXPECT_FLOAT_EQ (filter.getHighGainDb(), c.highDb);
    }
}

TEST (ToneShelfFilter, ShelvesReachTheirGainsAtDcAndNyquist)
{
    // A low shelf has its full gain at DC and none at Nyquist, a high shelf the reverse, so the
    // pair's DC gain is the low gain and its Nyquist gain the high gain.
    struct Case
    {
        float tone;
        double dcDb, nyquistDb;
    };
    const Case cases[] = { { 0.0f, 8.0, -10.0 }, { 0.25f, 4.0, -5.0 }, { 0.5f, 0.0, 0.0 }, { 0.75f, -4.0, 5.0 }, { 1.0f, -8.0, 10.0 } };

    // The gains at DC and Nyquist do not depend on the sample rate, so one table serves both.
    for (const auto sampleRate : { 44100.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "tone " << c.tone << " at " << sampleRate);
            auto filter = preparedFilter (c.tone, sampleRate);
            const auto [dc, nyquist] = dcAndNyquistGain (filter);
            EXPECT_NEAR (juce::Decibels::gainToDecibels (dc), c.dcDb, 0.01);
            EXPECT_NEAR (juce::Decibels::gainToDecibels (nyquist), c.nyquistDb, 0.01);
        }
}

TEST (ToneShelfFilter, HalfToneLeavesTheSignalAsItIs)
{
    auto filter = preparedFilter (0.5f);
    auto buffer = noiseBuffer (2, 4096, 5);
    const auto original = buffer;
    // At 0 dB the numerator and denominator of each shelf are equal, which leaves only rounding
    // error. The comparison therefore has a tolerance and is not bit for bit.
    filter.process (buffer);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_NEAR (buffer.getSample (ch, i), original.getSample (ch, i), 1.0e-6f) << ch << " " << i;
}

TEST (ToneShelfFilter, ASmallToneMoveWaitsUntilItPassesTheThreshold)
{
    auto filter = preparedFilter (0.5f);
    // Kept only to compare addresses; these raw pointers do not hold the coefficient sets alive
    // and must not be read through after a new design.
    const auto* designedLow = filter.getLowShelfCoefficients().get();
    const auto* designedHigh = filter.getHighShelfCoefficients().get();
    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();

    // A move of 0.0004 changes the reported gains at once, while the coefficients and the last
    // tone stay.
    filter.setTone (0.5004f);
    EXPECT_EQ (filter.getLowGainDb(), -8.0f * ((0.5004f - 0.5f) * 2.0f));
    filter.process (buffer);
    EXPECT_EQ (filter.getLowShelfCoefficients().get(), designedLow);
    EXPECT_EQ (filter.getHighShelfCoefficients().get(), designedHigh);
    EXPECT_EQ (filter.getLastTone(), 0.5f);

    // The distance counts from the last tone, still 0.5, and not from the skipped 0.5004, so a row
    // of small moves cannot go unnoticed for ever: here it is 0.0015.
    filter.setTone (0.5015f);
    filter.process (buffer);
    EXPECT_NE (filter.getLowShelfCoefficients().get(), designedLow);
    EXPECT_NE (filter.getHighShelfCoefficients().get(), designedHigh);
    EXPECT_EQ (filter.getLastTone(), 0.5015f);

    // The new sets are the shelves of that tone's gains: -0.024 dB low, +0.03 dB high.
    using C = juce::dsp::IIR::Coefficients<float>;
    const auto d = (0.5015f - 0.5f) * 2.0f;
    const auto low = C::makeLowShelf (48000.0, 250.0f, 0.707f, juce::Decibels::decibelsToGain (-8.0f * d));
    const auto high = C::makeHighShelf (48000.0, 8000.0f, 0.707f, juce::Decibels::decibelsToGain (10.0f * d));
    // A second-order section stores five values, three for the numerator and two for the
    // denominator, after division by the leading denominator term.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ (filter.getLowShelfCoefficients()->getRawCoefficients()[i], low->getRawCoefficients()[i]);
        EXPECT_FLOAT_EQ (filter.getHighShelfCoefficients()->getRawCoefficients()[i], high->getRawCoefficients()[i]);
    }
}

TEST (ToneShelfFilter, OneChannelIsLeftAloneAndTheToneChangeStaysPending)
{
    auto filter = preparedFilter (0.5f);
    const auto* designed = filter.getLowShelfCoefficients().get();
    filter.setTone (0.9f);

    auto mono = noiseBuffer (1, 256, 9);
    const auto original = mono;
    filter.process (mono);
    expectIdenticalSamples (mono, original, 1);
    EXPECT_EQ (filter.getLowShelfCoefficients().get(), designed);
    EXPECT_EQ (filter.getLastTone(), 0.5f);

    // A single stereo sample is enough to take over the pending tone.
    juce::AudioBuffer<float> stereo (2, 1);
    stereo.clear();
    filter.process (stereo);
    EXPECT_EQ (filter.getLastTone(), 0.9f);
}

TEST (ToneShelfFilter, PrepareDesignsForTheCurrentGainsButKeepsTheLastTone)
{
    ToneShelfFilter filter;
    filter.setTone (0.8f);
    filter.prepare ({ 48000.0, 512, 2 });
    EXPECT_EQ (filter.getLastTone(), 0.5f);

    // Already 0.8's response: DC at -8 x 0.6 = -4.8 dB.
    auto probe = filter;
    // The probe does the processing because process would move the last tone, and the steps below
    // need filter still at 0.5.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (dcAndNyquistGain (probe).first), -4.8, 0.01);

    // The next process designs the same sets again, since 0.8 and 0.5 differ by more than 0.001.
    const auto* designed = filter.getLowShelfCoefficients().get();
    juce::AudioBuffer<float> buffer (2, 4);
    buffer.clear();
    filter.process (buffer);
    EXPECT_NE (filter.getLowShelfCoefficients().get(), designed);
    EXPECT_EQ (filter.getLastTone(), 0.8f);
}

TEST (ToneShelfFilter, StateRunsOnAcrossBlocksAndIsClearedByPrepare)
{
    auto whole = preparedFilter (0.2f);
    auto pieces = preparedFilter (0.2f);
    auto signal = noiseBuffer (2, 3000, 3);
    auto split = signal;

    whole.process (signal);
    // The pieces add up to 3000 samples and include a single sample and an empty block, neither of
    // which may disturb the state carried to the next piece.
    for (const auto& [start, num] : { std::pair { 0, 1 }, { 1, 999 }, { 1000, 0 }, { 1000, 2000 } })
    {
        // This buffer refers to split's own memory from start onwards, so processing a piece
        // writes its result straight into split.
        juce::AudioBuffer<float> block (split.getArrayOfWritePointers(), 2, start, num);
        pieces.process (block);
    }
    expectIdenticalSamples (split, signal, 2);

    // After prepare an impulse gives the response of a fresh filter.
    auto fresh = preparedFilter (0.2f);
    // Without clearing, the tail of the noise would add to the impulse response. whole has already
    // taken over tone 0.2 while fresh does so in its first process, yet both end up with the same
    // coefficients.
    whole.prepare ({ 48000.0, 512, 2 });
    auto a = impulseBuffer (2, 64, { 0, 1 });
    auto b = a;
    whole.process (a);
    fresh.process (b);
    expectIdenticalSamples (a, b, 2);
}
