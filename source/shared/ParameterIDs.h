#pragma once

#include <juce_core/juce_core.h>

/** The host parameters' identifiers, in host order. They are the keys of the saved state,
    so the strings must never change. */
namespace ParameterIDs
{
// Static storage on purpose: every translation unit holds its own copy, built at load time.
static const juce::String delay1Enabled { "delay1_enabled" };
static const juce::String delay1Note { "delay1_note" };
static const juce::String delay1Mode { "delay1_mode" };
static const juce::String delay1Feedback { "delay1_feedback" };
static const juce::String delay1Tone { "delay1_tone" };
static const juce::String delay1Volume { "delay1_volume" };

static const juce::String delay2Enabled { "delay2_enabled" };
static const juce::String delay2Note { "delay2_note" };
static const juce::String delay2Mode { "delay2_mode" };
static const juce::String delay2Feedback { "delay2_feedback" };
static const juce::String delay2Tone { "delay2_tone" };
static const juce::String delay2Volume { "delay2_volume" };

static const juce::String delay3Enabled { "delay3_enabled" };
static const juce::String delay3Note { "delay3_note" };
static const juce::String delay3Mode { "delay3_mode" };
static const juce::String delay3Feedback { "delay3_feedback" };
static const juce::String delay3Tone { "delay3_tone" };
static const juce::String delay3Volume { "delay3_volume" };

static const juce::String delay4Enabled { "delay4_enabled" };
static const juce::String delay4Note { "delay4_note" };
static const juce::String delay4Mode { "delay4_mode" };
static const juce::String delay4Feedback { "delay4_feedback" };
static const juce::String delay4Tone { "delay4_tone" };
static const juce::String delay4Volume { "delay4_volume" };

static const juce::String mix { "mix" };
static const juce::String tempoOverrideBpm { "tempo_override_bpm" };

/** One line's six identifiers, in host order. */
struct Line
{
    const juce::String& enabled;
    const juce::String& note;
    const juce::String& mode;
    const juce::String& feedback;
    const juce::String& tone;
    const juce::String& volume;
};

static const Line lines[4] {
    { delay1Enabled, delay1Note, delay1Mode, delay1Feedback, delay1Tone, delay1Volume },
    { delay2Enabled, delay2Note, delay2Mode, delay2Feedback, delay2Tone, delay2Volume },
    { delay3Enabled, delay3Note, delay3Mode, delay3Feedback, delay3Tone, delay3Volume },
    { delay4Enabled, delay4Note, delay4Mode, delay4Feedback, delay4Tone, delay4Volume },
};

constexpr int numParameters = 26;
} // namespace ParameterIDs
