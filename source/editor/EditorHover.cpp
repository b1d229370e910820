/*
 * Shows a short text about a control in the info label and hides it again. The control is found by
 * comparing its address with the editor's own toggles, knobs and mix slider, and its current value
 * is put into words. The visible flag and the tick counters are set along with the label, so they
 * have to change together.
 */
#include "editor/PluginEditor.h"

#include "controls/ArcSlider.h"
#include "controls/LinearImageSlider.h"
#include "controls/ModeToggle.h"
#include "shared/ParameterIDs.h"

namespace
{
/** A value in the parameter's range as a whole percentage, as the label shows it. */
float percentOf (double value)
{
    return (float) (value * 100.0);
}

juce::String percentText (double value)
{
    // The cast drops the fraction, so 0.999 reads 99%. Going through float first rounds
    // 28.999999999999996, the double result for 0.29, to 29.
    return juce::String ((int) percentOf (value)) + "%";
}

juce::String toneWord (double value)
{
    const auto t = percentOf (value);
    // Both limits count as neutral: 40 and 60 are neutral, 39.9 is dark and 60.1 is bright.
    return t < 40.0f ? "dark" : (t <= 60.0f ? "neutral" : "bright");
}
} // namespace

void MORVELTAAudioProcessorEditor::showParameterInfo (juce::Component* control)
{
    if (control == nullptr)
        return;

    const auto textFor = [this, control]() -> juce::String
    {
        for (size_t k = 0; k < 4; ++k)
        {
            if (control == modeToggles[k].get())
            {
                // The mode comes from the parameter and not from the toggle. Without a parameter
                // the text stays empty and nothing is shown.
                const auto* raw = processorRef.parameters.getRawParameterValue (ParameterIDs::lines[k].mode);
                if (raw == nullptr)
                    return {};

                switch ((int) raw->load (std::memory_order_relaxed))
                {
                    case 0:
                        return "standard mode";
                    case 1:
                        return "alternating mode";
                    default:
                        return "offset mode";
                }
            }
        }

        const auto line = [] (size_t k)
        { return "DLY " + juce::String ((int) k + 1); };

        for (size_t k = 0; k < 4; ++k)
            if (control == feedbackKnobs[k])
                return line (k) + " feedback " + percentText (feedbackKnobs[k]->getValue());

        for (size_t k = 0; k < 4; ++k)
            if (control == toneKnobs[k])
                return line (k) + " tone - " + toneWord (toneKnobs[k]->getValue());

        for (size_t k = 0; k < 4; ++k)
            if (control == volumeKnobs[k])
                return line (k) + " level " + percentText (volumeKnobs[k]->getValue());

        if (control == mixSlider.get())
            return "global mix " + percentText (mixSlider->getValue());

        return {};
    };

    const auto text = textFor();
    // An unknown control leaves the label as it is, including a text already on show.
    if (text.isEmpty())
        return;

    infoLabel.setText (text, juce::dontSendNotification);
    infoLabel.setVisible (true);
    infoVisible = true;
    // Restarts the count for each new text.
    infoTicks = 0;
}

void MORVELTAAudioProcessorEditor::hideParameterInfo()
{
    infoLabel.setVisible (false);
    infoVisible = false;
    // Hiding also clears the hover count, which showParameterInfo leaves alone.
    hoverTicks = 0;
    infoTicks = 0;
}
