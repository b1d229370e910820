/*
 * Runs the editor's periodic work and the tempo box's handlers. Each tick updates the glow,
 * advances the opening animation, refreshes a visible hover text and then brings the tempo box up
 * to date. The animation sets the controls without notification, so the parameters are not
 * written, while a committed tempo goes through tempoSlider with notification. Keyboard focus in
 * the box holds back the timer's text.
 */
#include "editor/PluginEditor.h"

#include "controls/ArcSlider.h"
#include "controls/GlowOverlay.h"
#include "controls/LinearImageSlider.h"
#include "editor/EditorLayout.h"

namespace
{
/** Whole beats per minute as the tempo box shows them. */
juce::String tempoText (double bpm)
{
    // The cast drops the fraction: 127.9 shows as 127.
    return juce::String ((int) bpm);
}
} // namespace

void MORVELTAAudioProcessorEditor::timerCallback()
{
    if (glowOverlay != nullptr)
    {
        glowOverlay->setBreathing (processorRef.outputActive.load (std::memory_order_relaxed));
        const auto mouse = getMouseXYRelative();
        // The centre is a fraction of the editor's size; a pointer outside the window gives values
        // below 0 or above 1.
        glowOverlay->setCentre ((float) mouse.x / (float) getWidth(), (float) mouse.y / (float) getHeight());
    }

    if (introRunning)
    {
        ++introFrame;
        const auto e = 1.0f - juce::jmin ((float) introFrame / (float) EditorLayout::introTicks, 1.0f);
        // The squared remainder makes the motion fast at first and slow at the end. For a target
        // of 0.9 the start is 0.765; at frame 5 of 15, e is 0.667 and f 0.556, which gives 0.84.
        const auto f = 1.0f - e * e;
        setIntroValues ([f] (float target)
                        {
                            const auto start = EditorLayout::introStartFactor * target;
                            return (target - start) * f + start; });

        if (introFrame >= EditorLayout::introTicks)
        {
            // The last step sets the targets themselves, so no rounding from the interpolation
            // stays behind.
            introRunning = false;
            setIntroValues ([] (float target)
                            { return target; });
        }
    }

    // A hovered knob's text follows its value while it is dragged, automated or animated.
    if (hoveredControl != nullptr && infoVisible)
    {
        showParameterInfo (hoveredControl);
        repaint();
    }

    const auto overrideBpm = tempoSlider.getValue();
    const auto hostBpm = processorRef.hostBpm.load (std::memory_order_relaxed);
    // Both limits are exclusive. An override of 20 with the host at 98.6 therefore yields the
    // host's tempo, shown as 98; with no positive host tempo either, it yields 120.
    const auto bpm = (overrideBpm > 20.0 && overrideBpm < 240.0) ? overrideBpm : (hostBpm > 0.0 ? hostBpm : 120.0);
    const auto text = tempoText (bpm);

    // Typing in the box is left alone until Return or Escape.
    if (text != tempoTextBox.getText() && ! tempoTextBox.hasKeyboardFocus (true))
        tempoTextBox.setText (text, false);
}

void MORVELTAAudioProcessorEditor::setIntroValues (const std::function<float (float target)>& valueFor)
{
    for (size_t k = 0; k < 4; ++k)
    {
        feedbackKnobs[k]->setValue (valueFor (introFeedbackTargets[k]), juce::dontSendNotification);
        toneKnobs[k]->setValue (valueFor (introToneTargets[k]), juce::dontSendNotification);
        volumeKnobs[k]->setValue (valueFor (introVolumeTargets[k]), juce::dontSendNotification);
    }
    mixSlider->setValue (valueFor (introMixTarget), juce::dontSendNotification);
}

void MORVELTAAudioProcessorEditor::commitTempoText()
{
    // Text that does not start with a number reads as 0 and so takes the restoring branch below.
    const auto typed = (float) tempoTextBox.getText().getDoubleValue();

    if (typed > 20.0f && typed < 240.0f)
        tempoSlider.setValue (typed, juce::sendNotificationAsync);
    else
        tempoTextBox.setText (tempoText (tempoSlider.getValue()), false);

    // Giving up the focus lets the next timer tick write to the box again.
    juce::Component::unfocusAllComponents();
}

void MORVELTAAudioProcessorEditor::revertTempoText()
{
    tempoTextBox.setText (tempoText (tempoSlider.getValue()), false);
    juce::Component::unfocusAllComponents();
}
