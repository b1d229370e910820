#pragma once

#include "dsp/LinearDelayLine.h"
#include "dsp/StereoDiffuser.h"
#include "dsp/ToneShelfFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** One of the four delay lines: two feedback lines (left and right) and an extra line for
    Offset mode, run in Standard, Ping-Pong or Offset mode, widened by a StereoDiffuser in
    Standard mode and coloured by a ToneShelfFilter after the loop.

    The processor sets the mode, index, feedback, tone and delay before each block and calls
    process on a copy of the dry block; process replaces channels 0 and 1 with the wet output.
    prepare allocates; the setters and process run on the audio thread and allocate nothing but
    the tone filter's coefficient sets in a block where the tone moved. */
class DelayVoice
{
public:
    static constexpr int standardMode = 0;
    static constexpr int pingPongMode = 1;
    static constexpr int offsetMode = 2;

    static constexpr int maxDelaySamples = 288000;
    static constexpr float maxFeedback = 0.95f;

    DelayVoice();

    /** Sizes and clears the lines, prepares the tone filter and the diffuser, and draws the
        random offset of lines A and B from seed. */
    void prepare (const juce::dsp::ProcessSpec& spec, int seed);

    void setActive() noexcept { active = true; }

    /** Limits the feedback to 0..0.95 so the loop gain stays below one. */
    void setFeedback (float newFeedback) noexcept { feedback = juce::jlimit (0.0f, maxFeedback, newFeedback); }

    /** Limits the tone to 0..1; the filter designs its coefficients at the next process. */
    void setTone (float newTone) noexcept { toneFilter.setTone (newTone); }

    /** Limits the delay to 0..288000 samples at every sample rate. */
    void setDelaySamples (int newDelaySamples) noexcept { delaySamples = juce::jlimit (0, maxDelaySamples, newDelaySamples); }

    /** Audio thread. Processes one block in place; diffusionGain scales the diffuser in Standard mode. */
    void process (juce::AudioBuffer<float>& buffer, float diffusionGain);

    float getRandomOffset() const noexcept { return randomOffset; }
    int getDelaySamples() const noexcept { return delaySamples; }
    float getFeedback() const noexcept { return feedback; }
    bool isActive() const noexcept { return active; }
    double getSampleRate() const noexcept { return sampleRate; }
    const ToneShelfFilter& getToneFilter() const noexcept { return toneFilter; }
    const StereoDiffuser& getDiffuser() const noexcept { return diffuser; }

private:
    void processSampleBySample (float* left, float* right, int num, float diffusionGain) noexcept;
    void processStandardRuns (float* left, float* right, int num, float diffusionGain) noexcept;
    void processPingPongRuns (float* left, float* right, int num) noexcept;
    void processOffsetRuns (float* left, float* right, int num) noexcept;

    LinearDelayLine lineA, lineB, lineC;
    ToneShelfFilter toneFilter;
    StereoDiffuser diffuser;
    float randomOffset = 0.0f;
    int delaySamples = 0;
    float feedback = 0.0f;
    bool active = true;

public:
    /** 0 Standard, 1 Ping-Pong, 2 Offset; any other value runs as Standard. */
    int mode = standardMode;

    /** The voice's index in the processor; its parity picks the starting side. */
    int voiceIndex = 0;

private:
    double sampleRate = 44100.0;
};
