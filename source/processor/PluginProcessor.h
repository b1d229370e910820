#pragma once

#include "announcements/Announcement.h"
#include "announcements/AnnouncementFetches.h"
#include "dsp/DelayVoice.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <optional>
#include <vector>

/** The plug-in's audio processor: parameter tree, the delay lines, state and bus rules.
    Created by the plug-in client through createPluginFilter, one per plug-in instance. */
class MORVELTAAudioProcessor : public juce::AudioProcessor
{
public:
    MORVELTAAudioProcessor();
    ~MORVELTAAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Written by the audio thread once per block, read by the editor's timer. */
    std::atomic<bool> outputActive { false };

    /** The service's announcements in its order. Message thread only; replaced whole by a fetched
        list, kept when a fetch gives none. */
    std::vector<Announcement> announcements;

    /** Any thread, never the message thread: blocks until the request is over. Asks the service
        for its list; gives no list when the request fails or the answer has not the expected form.
        Uses nothing of a processor, so it may still run when its processor is gone; in the
        plug-in it runs on a thread started by AnnouncementFetches::launch. */
    static std::optional<std::vector<Announcement>> fetchAnnouncements (const juce::String& deviceIdentifier);

    /** Message thread; blocks until the report is sent or has failed, at most 5 s in all. The
        request itself runs on a job thread. action is "shown", "clicked" or "dismissed".
        Failures are silent. */
    void sendAnnouncementEvent (const juce::String& announcementId, const juce::String& action) const;

    /** Message thread. This computer's identifier for the announcement requests. */
    juce::String getDeviceIdentifier() const;

    juce::AudioProcessorValueTreeState parameters;

    /** The four delay lines; element i is line i + 1. */
    std::array<DelayVoice, 4> voices;

    /** The host's tempo as the last block read it from the play head, or 0 when the host gave
        no positive tempo there. Written by the audio thread, read by the editor's timer. */
    std::atomic<double> hostBpm { 0.0 };

private:
    /** Raw-value pointers of one line's parameters, cached in prepareToPlay. */
    struct LineParams
    {
        std::atomic<float>* note = nullptr;
        std::atomic<float>* mode = nullptr;
        std::atomic<float>* feedback = nullptr;
        std::atomic<float>* tone = nullptr;
        std::atomic<float>* volume = nullptr;
    };

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Length in samples of note-division entry index (choice index - 1); 0 outside the table. */
    static int noteIndexToSamples (int index, double bpm, double sampleRate);

    /** Audio thread. Takes the play head's tempo into currentBpm when it is positive. */
    void updateTempoFromHost();

    /** Root tag of the saved state; a restored root must match it, ignoring case. */
    static constexpr const char* stateType = "Parameters";

    double currentBpm = 120.0;

    juce::AudioBuffer<float> dryBuffer;
    juce::AudioBuffer<float> wetBuffer;
    juce::AudioBuffer<float> lineBuffer;

    std::array<LineParams, 4> lineParams;
    std::atomic<float>* mixParam = nullptr;

    /** The last processor to go ends the announcement fetches still running. */
    AnnouncementFetches::ProcessorLifetime fetchesLifetime;

    friend class ProcessorInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MORVELTAAudioProcessor)
};
