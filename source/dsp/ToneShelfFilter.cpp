/*
 * Maps one tone value to two opposite shelf gains and filters both channels through the low shelf,
 * then the high one. setTone only stores the gains; process redesigns the filters when the tone
 * has moved far enough.
 */
#include "dsp/ToneShelfFilter.h"

#include <cmath>

void ToneShelfFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;

    for (auto* filter : { &lowShelfL, &lowShelfR, &highShelfL, &highShelfR })
        filter->reset();

    updateCoefficients();
}

void ToneShelfFilter::setTone (float newTone) noexcept
{
    tone = juce::jlimit (0.0f, 1.0f, newTone);
    // d runs from -1 to 1. Tone 0.75 gives 0.5, so +5 dB highs and -4 dB lows.
    const auto d = (tone - 0.5f) * 2.0f;
    highGainDb = 10.0f * d;
    lowGainDb = -8.0f * d;
}

void ToneShelfFilter::updateCoefficients()
{
    using Coefficients = BiquadFilter::Coefficients;

    const auto lowGain = juce::Decibels::decibelsToGain (lowGainDb);
    const auto low = Coefficients::makeLowShelf (sampleRate, lowFreq, quality, lowGain);
    lowShelfL.setCoefficients (low);
    lowShelfR.setCoefficients (low);

    const auto highGain = juce::Decibels::decibelsToGain (highGainDb);
    const auto high = Coefficients::makeHighShelf (sampleRate, highFreq, quality, highGain);
    highShelfL.setCoefficients (high);
    highShelfR.setCoefficients (high);
}

void ToneShelfFilter::process (juce::AudioBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;

    if (buffer.getNumChannels() < 2)
        return;

    // lastTone changes only with a redesign, so a slow drift of tiny steps adds up until it passes
    // the threshold.
    if (std::abs (tone - lastTone) > 0.001f)
    {
        updateCoefficients();
        lastTone = tone;
    }

    // The channels are independent, so filtering one after the other gives the same samples
    // as alternating between them at each index.
    const auto num = buffer.getNumSamples();
    BiquadFilter::processCascadePair (lowShelfL, highShelfL, buffer.getWritePointer (0), lowShelfR, highShelfR, buffer.getWritePointer (1), num);
}
