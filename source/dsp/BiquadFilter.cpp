/*
 * Runs first- or second-order IIR filters over blocks of samples in place: one alone, two in
 * series, or two such chains side by side. setCoefficients copies the values into c, and reset
 * clears the state and adopts the new order. The block loops load coefficients and state into
 * local steps and store the state back at the end, so the next block continues where this one
 * stopped. A chain with a filter that is not second order goes through processSample instead.
 */
#include "dsp/BiquadFilter.h"

namespace
{
/** The second-order step with the state in locals, so a loop keeps it in registers. */
struct SecondOrderStep
{
    float b0, b1, b2, a1, a2;
    float s0, s1;

    static SecondOrderStep of (const float* c, const float* state) noexcept
    {
        return { c[0], c[1], c[2], c[3], c[4], state[0], state[1] };
    }

    void storeTo (float* state) const noexcept
    {
        state[0] = s0;
        state[1] = s1;
    }

    // Transposed direct form II. s0 takes the old s1, so it must be updated first. With c = 0.5,
    // 0.2, 0.1, -0.4, 0.3 and zero state, input 1 gives output 0.5, s0 = 0.4 and s1 = -0.05; a
    // following 0 outputs 0.4.
    float operator() (float sample) noexcept
    {
        const auto output = (b0 * sample) + s0;
        s0 = (b1 * sample) - (a1 * output) + s1;
        s1 = (b2 * sample) - (a2 * output);
        return output;
    }
};
} // namespace

BiquadFilter::BiquadFilter()
    : coefficients (new Coefficients (1.0f, 0.0f, 1.0f, 0.0f))
{
    setCoefficients (coefficients);
    reset();
}

void BiquadFilter::setCoefficients (Coefficients::Ptr newCoefficients) noexcept
{
    jassert (newCoefficients != nullptr);

    const auto newOrder = (int) newCoefficients->getFilterOrder();
    jassert (newOrder == 1 || newOrder == 2);

    const auto* raw = newCoefficients->getRawCoefficients();
    const auto numRaw = newOrder * 2 + 1;
    // A first-order set has three values, b0, b1 and a1, so c[2] then holds a1 instead of b2 and
    // SecondOrderStep would misread it.
    for (int i = 0; i < 5; ++i)
        c[i] = i < numRaw ? raw[i] : 0.0f;

    coefficientOrder = newOrder;
    coefficients = std::move (newCoefficients);
}

void BiquadFilter::reset() noexcept
{
    order = coefficientOrder;
    state[0] = 0.0f;
    state[1] = 0.0f;
}

void BiquadFilter::process (float* samples, int num) noexcept
{
    if (num <= 0)
        return;

    checkOrder();

    if (order != 2)
    {
        for (int i = 0; i < num; ++i)
            samples[i] = processSample (samples[i]);
        return;
    }

    auto step = SecondOrderStep::of (c, state);

    for (int i = 0; i < num; ++i)
        samples[i] = step (samples[i]);

    step.storeTo (state);
}

// The two filters must be different objects: each step works on its own copy of the state, and the
// last storeTo would win.
void BiquadFilter::processCascade (BiquadFilter& first, BiquadFilter& second, float* samples, int num) noexcept
{
    if (num <= 0)
        return;

    first.checkOrder();
    second.checkOrder();

    if (first.order != 2 || second.order != 2)
    {
        for (int i = 0; i < num; ++i)
            samples[i] = second.processSample (first.processSample (samples[i]));
        return;
    }

    auto one = SecondOrderStep::of (first.c, first.state);
    auto two = SecondOrderStep::of (second.c, second.state);

    for (int i = 0; i < num; ++i)
        samples[i] = two (one (samples[i]));

    one.storeTo (first.state);
    two.storeTo (second.state);
}

void BiquadFilter::processCascadePair (BiquadFilter& firstA,
                                       BiquadFilter& secondA,
                                       float* a,
                                       BiquadFilter& firstB,
                                       BiquadFilter& secondB,
                                       float* b,
                                       int num) noexcept
{
    if (num <= 0)
        return;

    for (auto* filter : { &firstA, &secondA, &firstB, &secondB })
        filter->checkOrder();

    if (firstA.order != 2 || secondA.order != 2 || firstB.order != 2 || secondB.order != 2)
    {
        // The chains share no state, so running them in turn gives the same samples as
        // interleaving, provided a and b do not overlap.
        processCascade (firstA, secondA, a, num);
        processCascade (firstB, secondB, b, num);
        return;
    }

    auto oneA = SecondOrderStep::of (firstA.c, firstA.state);
    auto twoA = SecondOrderStep::of (secondA.c, secondA.state);
    auto oneB = SecondOrderStep::of (firstB.c, firstB.state);
    auto twoB = SecondOrderStep::of (secondB.c, secondB.state);

    for (int i = 0; i < num; ++i)
    {
        a[i] = twoA (oneA (a[i]));
        b[i] = twoB (oneB (b[i]));
    }

    oneA.storeTo (firstA.state);
    twoA.storeTo (secondA.state);
    oneB.storeTo (firstB.state);
    twoB.storeTo (secondB.state);
}
