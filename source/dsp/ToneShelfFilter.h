#pragma once

#include "dsp/BiquadFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** The tone control of one delay line: a low shelf at 250 Hz and a high shelf at 8 kHz that
    tilt in opposite directions. Tone 0.5 is flat, 0 is dark (+8 dB lows, -10 dB highs), 1 is
    bright. A new tone reaches the coefficients at the start of the next process call, and only
    when it moved by more than 0.001, so a steady tone costs no design work.

    prepare allocates; process allocates only the two new coefficient sets when the tone moved. */
class ToneShelfFilter
{
public:
    ToneShelfFilter() = default;

    /** Takes the sample rate, clears the filters and designs coefficients for the current gains. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Audio thread. Limits the tone to 0..1; the gains follow at once, the filters at the next process. */
    void setTone (float newTone) noexcept;

    /** Audio thread. Filters channels 0 and 1 in place; a buffer of fewer channels is left alone. */
    void process (juce::AudioBuffer<float>& buffer);

    float getTone() const noexcept { return tone; }
    float getLastTone() const noexcept { return lastTone; }
    float getLowGainDb() const noexcept { return lowGainDb; }
    float getHighGainDb() const noexcept { return highGainDb; }

    /** The coefficient sets in use, shared by the two channels of each shelf. */
    const BiquadFilter::Coefficients::Ptr& getLowShelfCoefficients() const noexcept { return lowShelfL.getCoefficients(); }
    const BiquadFilter::Coefficients::Ptr& getHighShelfCoefficients() const noexcept { return highShelfL.getCoefficients(); }

    static constexpr float quality = 0.707f;

private:
    void updateCoefficients();

    BiquadFilter lowShelfL, lowShelfR, highShelfL, highShelfR;
    float tone = 0.5f;
    float lastTone = 0.5f;
    float lowFreq = 250.0f;
    float lowGainDb = 0.0f;
    float highFreq = 8000.0f;
    float highGainDb = 0.0f;
    double sampleRate = 44100.0;
};
