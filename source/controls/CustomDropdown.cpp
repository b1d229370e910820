#include "controls/CustomDropdown.h"

#include "controls/DropdownFont.h"
#include "controls/ModeToggle.h"
#include "editor/PluginEditor.h"
#include "shared/ChoiceNames.h"

namespace
{
constexpr int numNotes = 19;

/** The editor's line index of dropdown, or -1 when it is not one of the editor's four. */
int lineOf (const MORVELTAAudioProcessorEditor& editor, const CustomDropdown* dropdown)
{
    for (int k = 0; k < (int) editor.noteDropdowns.size(); ++k)
        if (editor.noteDropdowns[(size_t) k] == dropdown)
            return k;

    return -1;
}

/** The open list covers its whole column, so the column's two mode toggles (lines 1 and 3, or
    lines 2 and 4) go away while it is open. */
void setColumnTogglesVisible (MORVELTAAudioProcessorEditor& editor, const CustomDropdown* dropdown, bool visible)
{
    const auto line = lineOf (editor, dropdown);
    if (line < 0)
        return;

    for (const auto k : { line % 2, line % 2 + 2 })
        if (auto& toggle = editor.modeToggles[(size_t) k])
            toggle->setVisible (visible);
}

void setDropdownsInterceptClicks (MORVELTAAudioProcessorEditor& editor, bool intercept)
{
    for (auto* d : editor.noteDropdowns)
        if (d != nullptr)
            d->setInterceptsMouseClicks (intercept, intercept);
}
} // namespace

CustomDropdown::CustomDropdown (juce::AudioProcessorValueTreeState& state, const juce::String& parameterIDToUse, const juce::Image& openImageToUse, const juce::Image& hoverImageToUse)
    : openImage (openImageToUse), hoverImage (hoverImageToUse), textColour (juce::Colour::fromFloatRGBA (0.9002353f, 0.81925493f, 0.70933336f, 0.83f)), valueTreeState (&state), parameterID (parameterIDToUse)
{
    for (int i = 0; i < numNotes; ++i)
        addItem (noteNames[i], i + 1);

    auto index = 0;
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (parameterID)))
        index = choice->getIndex();

    const auto id = juce::jlimit (1, numNotes, index + 1);
    setSelectedId (id, juce::dontSendNotification);
    setText (noteNames[id - 1], juce::dontSendNotification);

    state.addParameterListener (parameterID, this);
}

CustomDropdown::~CustomDropdown()
{
    if (valueTreeState != nullptr)
        valueTreeState->removeParameterListener (parameterID, this);
}

void CustomDropdown::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void CustomDropdown::mouseExit (const juce::MouseEvent&)
{
    if (! isOpen)
    {
        hoveredRow = -1;
        repaint();
    }
}

void CustomDropdown::mouseDown (const juce::MouseEvent&)
{
    if (isOpen)
        return;

    if (auto* editor = dynamic_cast<MORVELTAAudioProcessorEditor*> (getParentComponent()))
        editor->closeOtherDropdowns (this);

    openList();
}

void CustomDropdown::mouseUp (const juce::MouseEvent&)
{
    // The release of the press that opened the list must leave it open.
}

void CustomDropdown::paint (juce::Graphics& g)
{
    if (isOpen)
        return;

    // The open list of the other box of this column lies over this box.
    if (auto* editor = dynamic_cast<MORVELTAAudioProcessorEditor*> (getParentComponent()))
        for (auto* d : editor->noteDropdowns)
            if (d != nullptr && d != this && d->isOpen && d->textX == textX)
                return;

    g.setColour (textColour.withMultipliedAlpha (0.7f));
    g.setFont (getNoteTextFont());
    g.drawText (getText(), juce::Rectangle<float> (-1.0f, -4.0f, (float) getWidth() + 1.0f, (float) getHeight() + 4.0f), juce::Justification::centred, true);
}

void CustomDropdown::resized()
{
    // The combo box's own text label is never laid out: this box paints its text itself.
}

void CustomDropdown::comboBoxChanged (juce::ComboBox* box)
{
    if (valueTreeState == nullptr || box != this)
        return;

    const auto index = getSelectedId() - 1;
    if (index < 0 || index >= numNotes)
        return;

    // A pick is not a gesture: it sets the value once and is done.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (valueTreeState->getParameter (parameterID)))
        if (choice->getIndex() != index)
            choice->setValueNotifyingHost (choice->convertTo0to1 ((float) index));

    setText (noteNames[index], juce::dontSendNotification);
    repaint();

    if (auto* parent = getParentComponent())
        parent->repaint (getBounds());
}

void CustomDropdown::parameterChanged (const juce::String& changedID, float)
{
    if (changedID != parameterID)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        showParameterValue();
        return;
    }

    // The index is read when the update runs, so a burst of automation shows its last value.
    parameterUpdate.trigger();
}

void CustomDropdown::setListPosition (int x, int y)
{
    listBounds = { x, y, listWidth, listHeight };
}

void CustomDropdown::setTextOrigin (int x)
{
    textX = x;
    listTop = 126;
}

void CustomDropdown::openList()
{
    if (listBounds.getWidth() <= 0 || listBounds.getHeight() <= 0)
        return;

    isOpen = true;
    toFront (false);
    repaint();

    // Every click on the list, on any box or on the list's margin must reach the editor.
    if (auto* editor = dynamic_cast<MORVELTAAudioProcessorEditor*> (getParentComponent()))
    {
        setDropdownsInterceptClicks (*editor, false);
        setColumnTogglesVisible (*editor, this, false);
    }

    if (auto* parent = getParentComponent())
        parent->repaint (listBounds);
}

void CustomDropdown::closeList()
{
    isOpen = false;
    hoveredRow = -1;
    repaint();

    if (auto* editor = dynamic_cast<MORVELTAAudioProcessorEditor*> (getParentComponent()))
    {
        setDropdownsInterceptClicks (*editor, true);
        setColumnTogglesVisible (*editor, this, true);
    }

    if (auto* parent = getParentComponent())
        parent->repaint();
}

void CustomDropdown::updateHover (const juce::MouseEvent& e)
{
    if (! isOpen || listBounds.isEmpty())
        return;

    const auto p = positionInParent (e);
    auto* parent = getParentComponent();

    if (listBounds.contains (p))
    {
        hoveredRow = rowAt (p.y);

        // The highlight follows the texts, not the list's left margin.
        if (p.x < textX || p.x > textX + listWidth)
            hoveredRow = -1;

        if (parent != nullptr)
            parent->repaint (listBounds);
    }
    else if (hoveredRow != -1)
    {
        hoveredRow = -1;

        if (parent != nullptr)
            parent->repaint (listBounds);
    }
}

void CustomDropdown::selectRowAt (const juce::MouseEvent& e)
{
    if (! isOpen)
        return;

    const auto p = positionInParent (e);

    if (! listBounds.contains (p))
    {
        closeList();
        return;
    }

    const auto row = rowAt (p.y);
    if (row < 0)
        return;

    setSelectedId (row + 1, juce::sendNotificationAsync);
    comboBoxChanged (this);
    closeList();
}

void CustomDropdown::showParameterValue()
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (valueTreeState->getParameter (parameterID));
    if (choice == nullptr)
        return;

    const auto index = choice->getIndex();
    setSelectedId (index + 1, juce::dontSendNotification);

    if (index >= 0 && index < numNotes)
        setText (noteNames[index], juce::dontSendNotification);

    repaint();
}

juce::Point<int> CustomDropdown::positionInParent (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        return e.getEventRelativeTo (parent).getPosition();

    return e.getEventRelativeTo (this).getPosition() + getPosition();
}

int CustomDropdown::rowAt (int y) const
{
    for (int j = 0; j < getNumItems(); ++j)
        if (y >= listTop + rowHeight * j && y < listTop + rowHeight * j + rowHeight)
            return j;

    return -1;
}
