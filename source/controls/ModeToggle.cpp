#include "controls/ModeToggle.h"

#include "editor/PluginEditor.h"

ModeToggle::ModeToggle (juce::AudioProcessorValueTreeState& state, const juce::String& parameterIDToUse, MORVELTAAudioProcessorEditor* editorToUse)
    : valueTreeState (&state), parameterID (parameterIDToUse), editor (editorToUse)
{
    state.addParameterListener (parameterID, this);

    if (auto* raw = state.getRawParameterValue (parameterID))
        mode = (int) raw->load();
}

ModeToggle::~ModeToggle()
{
    if (valueTreeState != nullptr)
        valueTreeState->removeParameterListener (parameterID, this);
}

void ModeToggle::mouseEnter (const juce::MouseEvent&)
{
    if (editor != nullptr)
        editor->showParameterInfo (this);
}

void ModeToggle::mouseExit (const juce::MouseEvent&)
{
    if (editor != nullptr)
        editor->hideParameterInfo();
}

void ModeToggle::mouseDown (const juce::MouseEvent&)
{
    const auto next = (mode + 1) % 3;

    // One complete gesture per click, so a host records each step as one edit. The value change
    // calls parameterChanged here on the message thread, which shows the new mode.
    if (auto* parameter = valueTreeState->getParameter (parameterID))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) next));
        parameter->endChangeGesture();
    }

    if (editor != nullptr)
        editor->showParameterInfo (this);
}

void ModeToggle::paint (juce::Graphics& g)
{
    const juce::Image* image = nullptr;

    switch (mode)
    {
        case 0:
            image = &standardImage;
            break;
        case 1:
            image = &alternatingImage;
            break;
        case 2:
            image = &offsetImage;
            break;
        default:
            break;
    }

    if (image == nullptr || ! image->isValid())
        return;

    // The pictures are made at twice the toggle's size.
    const auto w = image->getWidth();
    const auto h = image->getHeight();
    g.drawImage (*image, 0, 0, w / 2, h / 2, 0, 0, w, h);
}

void ModeToggle::parameterChanged (const juce::String& changedID, float newValue)
{
    if (changedID != parameterID)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        showMode ((int) newValue);
        return;
    }

    // The newest value wins when several arrive before the update runs.
    postedMode.store (newValue, std::memory_order_relaxed);
    modeUpdate.trigger();
}

void ModeToggle::setImages (const juce::Image& standard, const juce::Image& alternating, const juce::Image& offset)
{
    standardImage = standard;
    alternatingImage = alternating;
    offsetImage = offset;
    repaint();
}

void ModeToggle::showMode (int newMode)
{
    mode = newMode;
    repaint();
}
