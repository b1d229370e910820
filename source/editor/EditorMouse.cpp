/*
 * Handles the mouse on the editor's own surface. While a note list is open, moves, presses and
 * releases concern that list alone; otherwise the pointer sets the cursor shape, ends a control's
 * hover text and opens the web page from the logo. Each handler asks firstOpen anew, so the list's
 * isOpen flag is the state that links them.
 */
#include "editor/PluginEditor.h"

#include "controls/CustomDropdown.h"
#include "controls/ModeToggle.h"
#include "editor/EditorLayout.h"
#include "editor/WebLink.h"

namespace
{
CustomDropdown* firstOpen (const std::array<CustomDropdown*, 4>& dropdowns)
{
    for (auto* d : dropdowns)
        if (d != nullptr && d->isOpen)
            return d;

    return nullptr;
}
} // namespace

juce::Rectangle<int> MORVELTAAudioProcessorEditor::getLogoArea() const
{
    return EditorLayout::logoArea;
}

void MORVELTAAudioProcessorEditor::mouseMove (const juce::MouseEvent& e)
{
    if (auto* open = firstOpen (noteDropdowns))
    {
        open->updateHover (e);
        return;
    }

    setMouseCursor (getLogoArea().contains (e.x, e.y) ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    // The pointer is over the editor's own surface, so no control is hovered any more.
    if (hoveredControl != nullptr)
    {
        hoveredControl = nullptr;
        hideParameterInfo();
    }
}

void MORVELTAAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    if (auto* open = firstOpen (noteDropdowns))
    {
        // A press inside the list waits for its release to pick; any other press only closes it.
        if (! open->listBounds.contains (e.x, e.y))
            open->closeList();

        // Returning here keeps a press that closes a list from also counting as a click on the
        // logo.
        return;
    }

    if (getLogoArea().contains (e.x, e.y))
        openWebPage();
}

void MORVELTAAudioProcessorEditor::mouseUp (const juce::MouseEvent& e)
{
    if (auto* open = firstOpen (noteDropdowns))
        open->selectRowAt (e);
}

// With nullptr no entry is spared, so every open list closes.
void MORVELTAAudioProcessorEditor::closeOtherDropdowns (CustomDropdown* keepOpen)
{
    for (auto* d : noteDropdowns)
        if (d != nullptr && d != keepOpen && d->isOpen)
            d->closeList();
}

void MORVELTAAudioProcessorEditor::openWebPage()
{
    // The host macro must be a string literal: the compiler joins it to the scheme before
    // juce::String appends the path.
    WebLink::openInBrowser ("https://" MORVELTA_WEB_HOST + juce::String (EditorLayout::webPagePath));
}
