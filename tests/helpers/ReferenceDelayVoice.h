/*
 * Computes one delay voice sample by sample, in place on a stereo buffer. DelayVoice reads its
 * delay lines, feeds input and feedback back into them in a pattern picked by mode and voiceIndex,
 * and passes the result through ToneFilter; Diffuser joins in outside modes 1 and 2. Call
 * prepare() before process(). Results are compared bit for bit, so the order of the float
 * operations matters.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>

/** The delay voice written the slow, literal way on the framework's own classes
    (juce::dsp::DelayLine with the ProcessSpec's channel count, juce::dsp::IIR::Filter sample by sample):
    the yardstick the engine's faster classes must match bit for bit. */
namespace reference
{
using Line = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>;

class ToneFilter
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = spec.sampleRate;
        for (auto* f : { &lowL, &lowR, &highL, &highR })
            f->reset();
        update();
    }

    void setTone (float t)
    {
        // 0.5 is flat and the shelves move in opposite directions: 0.75 gives d = 0.5, so +5 dB
        // high and -4 dB low.
        tone = juce::jlimit (0.0f, 1.0f, t);
        const auto d = (tone - 0.5f) * 2.0f;
        highGainDb = 10.0f * d;
        lowGainDb = -8.0f * d;
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::ScopedNoDenormals noDenormals;
        if (buffer.getNumChannels() < 2)
            return;

        // Measured from the tone last applied here, so small moves add up: from 0.5, a step to
        // 0.5005 keeps the coefficients and a further one to 0.502 rebuilds them.
        if (std::abs (tone - lastTone) > 0.001f)
        {
            update();
            lastTone = tone;
        }

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            buffer.setSample (0, i, highL.processSample (lowL.processSample (buffer.getSample (0, i))));
            buffer.setSample (1, i, highR.processSample (lowR.processSample (buffer.getSample (1, i))));
        }
    }

private:
    void update()
    {
        using C = juce::dsp::IIR::Coefficients<float>;
        auto low = C::makeLowShelf (sampleRate, 250.0f, 0.707f, juce::Decibels::decibelsToGain (lowGainDb));
        lowL.coefficients = low;
        lowR.coefficients = low;
        auto high = C::makeHighShelf (sampleRate, 8000.0f, 0.707f, juce::Decibels::decibelsToGain (highGainDb));
        highL.coefficients = high;
        highR.coefficients = high;
    }

    juce::dsp::IIR::Filter<float> lowL, lowR, highL, highR;
    float tone = 0.5f, lastTone = 0.5f, lowGainDb = 0.0f, highGainDb = 0.0f;
    double sampleRate = 44100.0;
};

class Diffuser
{
public:
    void prepare (double rate, int seed)
    {
        juce::Random random (seed);
        // Each tap lies between 15 and 20 ms, at 48000 Hz 720 to 960 samples, within the 1200
        // reserved below. The same seed gives the same taps.
        for (auto& t : tapDelays)
            t = (float) ((double) (random.nextFloat() * 5.0f + 15.0f) * rate / 1000.0);
        // process() gives each tap its sign by position, so this order affects the output.
        std::sort (tapDelays.begin(), tapDelays.end());

        for (size_t k = 0; k < 4; ++k)
        {
            taps[k].setMaximumDelayInSamples ((int) (rate * 0.025));
            taps[k].prepare ({ rate, 512, 1 });
            taps[k].setDelay (tapDelays[k]);
        }
        for (auto& t : taps)
            t.reset();
    }

    void process (float input, float& outLeft, float& outRight)
    {
        for (auto& t : taps)
            t.pushSample (0, input);
        const auto d1 = taps[0].popSample (0);
        const auto d2 = taps[1].popSample (0);
        const auto d3 = taps[2].popSample (0);
        const auto d4 = taps[3].popSample (0);
        outLeft = 0.5f * (d1 + d2 - d3 - d4);
        outRight = 0.5f * (d1 - d2 + d3 - d4);
    }

private:
    std::array<Line, 4> taps;
    std::array<float, 4> tapDelays {};
};

class DelayVoice
{
public:
    DelayVoice()
        : lineA (288000), lineB (288000) {}

    void prepare (const juce::dsp::ProcessSpec& spec, int seed)
    {
        lineA.prepare (spec);
        lineB.prepare (spec);
        lineC.prepare (spec);
        lineC.setMaximumDelayInSamples (288000);
        tone.prepare (spec);
        diffuser.prepare (spec.sampleRate, seed);
        // From 0 up to 2 samples, fixed by the seed and shared by lines A and B.
        randomOffset = 2.0f * juce::Random (seed).nextFloat();
    }

    void setFeedback (float f) { feedback = juce::jlimit (0.0f, 0.95f, f); }
    void setTone (float t) { tone.setTone (t); }
    void setDelaySamples (int d) { delaySamples = juce::jlimit (0, 288000, d); }

    void process (juce::AudioBuffer<float>& buffer, float diffusionGain)
    {
        // The buffer passes unchanged and the lines keep their contents. Lines A and B are popped
        // before they are pushed, so they could not supply a delay below one sample.
        if (delaySamples < 1)
            return;
        juce::ScopedNoDenormals noDenormals;
        if (buffer.getNumChannels() < 2)
            return;

        const auto d = (float) delaySamples + randomOffset;
        lineA.setDelay (d);
        lineB.setDelay (d);
        // Line C is pushed before it is popped, so even a third of a sample works.
        if (mode == 2)
            lineC.setDelay ((float) delaySamples / 3.0f);

        const auto fb = feedback;
        const auto even = voiceIndex % 2 == 0;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto L = buffer.getSample (0, i);
            const auto R = buffer.getSample (1, i);
            const auto mono = (L + R) * 0.5f;
            const auto a = lineA.popSample (0);
            const auto b = lineB.popSample (0);
            auto newL = a, newR = b;

            // Input enters line A only and bounces between the lines. Leaving interpolation aside,
            // with feedback 0.5 a mono impulse of 1 comes out as 1 left, 0.98 right, then 0.49
            // left, one delay apart.
            if (mode == 1 && even)
            {
                lineA.pushSample (0, mono + fb * b);
                lineB.pushSample (0, a * 0.98f);
            }
            else if (mode == 1)
            {
                lineB.pushSample (0, mono + fb * a);
                lineA.pushSample (0, b * 0.98f);
            }
            else if (mode == 2 && even)
            {
                // Line B gets this signal a third of a delay later: at 48000 samples the left echo
                // comes after about 48000 and the right after about 64000.
                const auto g = ((b + a) * 0.5f) * fb + mono;
                lineA.pushSample (0, g);
                lineC.pushSample (0, g);
                const auto c = lineC.popSample (0);
                lineB.pushSample (0, c);
            }
            else if (mode == 2)
            {
                const auto g = ((b + a) * 0.5f) * fb + mono;
                lineB.pushSample (0, g);
                lineC.pushSample (0, g);
                const auto c = lineC.popSample (0);
                lineA.pushSample (0, c);
            }
            else
            {
                // The lines are fed before diffusion, so it never builds up in the feedback.
                lineA.pushSample (0, a * fb + L);
                lineB.pushSample (0, b * fb + R);
                const auto mid = (b + a) * 0.5f;
                const auto side = (a - b) * 0.5f;
                float dl, dr;
                diffuser.process (mid, dl, dr);
                const auto k = diffusionGain * 0.7f;
                // side + mid restores a and mid - side restores b, up to rounding, so at
                // diffusionGain 0 the plain echoes remain.
                newL = (dl * 0.25f + dl) * k + (side + mid);
                newR = (dr * 0.25f + dr) * k + (mid - side);
            }

            buffer.setSample (0, i, newL);
            buffer.setSample (1, i, newR);
        }

        // The tone filter sits outside the feedback loop, so repeats are not filtered again on
        // each pass.
        tone.process (buffer);
    }

    int mode = 0;
    int voiceIndex = 0;

private:
    Line lineA, lineB, lineC;
    ToneFilter tone;
    Diffuser diffuser;
    float randomOffset = 0.0f, feedback = 0.0f;
    int delaySamples = 0;
};
} // namespace reference
