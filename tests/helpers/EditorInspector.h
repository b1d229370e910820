/*
 * Hands tests references to the editor's own controls and lets them run its timer callback
 * directly. Only a reference to the editor is kept, so the editor must outlive the inspector, and
 * a control has to exist before its accessor is called, because the pointers and indexes are used
 * unchecked.
 */
#pragma once

#include "controls/ArcSlider.h"
#include "controls/CustomDropdown.h"
#include "controls/GlowOverlay.h"
#include "controls/LinearImageSlider.h"
#include "controls/ModeToggle.h"
#include "editor/PluginEditor.h"

/** Test access to the editor's private members. */
class EditorInspector
{
public:
    explicit EditorInspector (MORVELTAAudioProcessorEditor& e)
        : editor (e) {}

    ArcSlider& feedback (size_t k) { return *editor.feedbackKnobs[k]; }
    ArcSlider& tone (size_t k) { return *editor.toneKnobs[k]; }
    ArcSlider& volume (size_t k) { return *editor.volumeKnobs[k]; }
    CustomDropdown& dropdown (size_t k) { return *editor.noteDropdowns[k]; }
    ModeToggle& toggle (size_t k) { return *editor.modeToggles[k]; }
    juce::ComboBox& modeBox (size_t k) { return *editor.modeBoxes[k]; }
    LinearImageSlider& mix() { return *editor.mixSlider; }
    GlowOverlay& glow() { return *editor.glowOverlay; }
    juce::TextEditor& tempoBox() { return editor.tempoTextBox; }
    juce::Slider& tempoSlider() { return editor.tempoSlider; }
    bool introRunning() const { return editor.introRunning; }

    /* Runs one timer step synchronously, so its effects can be checked as soon as this returns. */
    void tick() { editor.timerCallback(); }

private:
    MORVELTAAudioProcessorEditor& editor;
};
