// A bare editor for the controls' tests while the editor's own sources are not in the tree.
// The controls find their editor with a dynamic_cast, which needs the editor's type
// information, and that comes with the definition of its destructor. tests/CMakeLists.txt
// builds this file only when source/editor/PluginEditor.cpp is missing. The hover operations
// are the real ones (EditorHover.cpp); this editor owns no controls of its own, so they show
// no text for a control it does not know.

#include "editor/PluginEditor.h"

#include "controls/ArcSlider.h"
#include "controls/CustomDropdown.h"
#include "controls/LinearImageSlider.h"
#include "controls/ModeToggle.h"

class GlowOverlay : public juce::Component
{
};

class AnnouncementBanner : public juce::Component
{
};

MORVELTAAudioProcessorEditor::MORVELTAAudioProcessorEditor (MORVELTAAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner)
    , processorRef (owner)
{
    setSize (413, 442);
}

MORVELTAAudioProcessorEditor::~MORVELTAAudioProcessorEditor() = default;

void MORVELTAAudioProcessorEditor::mouseMove (const juce::MouseEvent&) {}
void MORVELTAAudioProcessorEditor::mouseDown (const juce::MouseEvent&) {}
void MORVELTAAudioProcessorEditor::mouseUp (const juce::MouseEvent&) {}
void MORVELTAAudioProcessorEditor::paint (juce::Graphics&) {}
void MORVELTAAudioProcessorEditor::resized() {}
void MORVELTAAudioProcessorEditor::timerCallback() {}
