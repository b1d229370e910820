#pragma once

#include <juce_dsp/juce_dsp.h>

/** An IIR filter of order 1 or 2 that returns, sample for sample, what
    juce::dsp::IIR::Filter<float>::processSample returns with the same coefficient set: same
    transposed direct form II, same order of operations, same reset when a set of another order
    arrives. It keeps its state in plain members and has a block loop, so the tone filter runs
    without the framework's per-sample indirections and without its first-use allocation.

    setCoefficients only copies five numbers and keeps the set alive; all calls are real-time safe. */
class BiquadFilter
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    /** Starts as the framework's default filter: first order, passing the signal unchanged. */
    BiquadFilter();

    /** Uses the set from the next sample on; the state stays unless the order differs. */
    void setCoefficients (Coefficients::Ptr newCoefficients) noexcept;
    const Coefficients::Ptr& getCoefficients() const noexcept { return coefficients; }

    /** Clears the state. */
    void reset() noexcept;

    float processSample (float sample) noexcept
    {
        checkOrder();

        const auto output = (c[0] * sample) + state[0];

        if (order == 2)
        {
            state[0] = (c[1] * sample) - (c[3] * output) + state[1];
            state[1] = (c[2] * sample) - (c[4] * output);
        }
        else
        {
            state[0] = (c[1] * sample) - (c[2] * output);
        }

        return output;
    }

    /** Filters num samples in place, exactly as num calls of processSample. */
    void process (float* samples, int num) noexcept;

    /** Runs samples through first, then second, sample by sample, in place. */
    static void processCascade (BiquadFilter& first, BiquadFilter& second, float* samples, int num) noexcept;

    /** Two independent cascades in one loop (firstA, secondA over a; firstB, secondB over b): the
        same samples as running them one after the other, in about half the time, since each
        cascade alone waits on its own feedback. a and b must not overlap. */
    static void processCascadePair (BiquadFilter& firstA,
                                    BiquadFilter& secondA,
                                    float* a,
                                    BiquadFilter& firstB,
                                    BiquadFilter& secondB,
                                    float* b,
                                    int num) noexcept;

private:
    void checkOrder() noexcept
    {
        if (order != coefficientOrder)
            reset();
    }

    Coefficients::Ptr coefficients;
    float c[5] {};
    int coefficientOrder = 1;
    int order = 1;
    float state[2] {};
};
