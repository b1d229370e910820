/*
 * Keeps the editor's hoveredControl and hoverTicks in step with the mouse, so that one control at
 * a time owns the info text.
 */
#include "controls/HoverReports.h"

#include "editor/PluginEditor.h"

namespace
{
// Null also when the control has no parent.
MORVELTAAudioProcessorEditor* editorOf (juce::Component& control)
{
    return dynamic_cast<MORVELTAAudioProcessorEditor*> (control.getParentComponent());
}
} // namespace

namespace HoverReports
{
void entered (juce::Component& control)
{
    if (auto* editor = editorOf (control))
    {
        editor->hoveredControl = &control;
        editor->hoverTicks = 0;
        editor->showParameterInfo (&control);
    }
}

void exited (juce::Component& control)
{
    // When another control has already taken over, a late exit from the old one must not hide the
    // newer text.
    if (auto* editor = editorOf (control); editor != nullptr && editor->hoveredControl == &control)
    {
        editor->hideParameterInfo();
        editor->hoveredControl = nullptr;
    }
}

void pressed (juce::Component& control)
{
    if (auto* editor = editorOf (control))
    {
        editor->showParameterInfo (&control);
        editor->hoveredControl = &control;
        editor->hoverTicks = 0;
    }
}
} // namespace HoverReports
