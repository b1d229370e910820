/*  Test builds that do not yet compile the editor's own sources still need the editor class's
    type information, because the controls look for an editor parent by a dynamic cast. The
    compiler emits it with the editor's destructor, so that and the other virtuals are defined
    here, empty. No editor is ever created in such a build; tests/CMakeLists.txt drops this file
    as soon as the editor's sources are part of the plug-in.
*/
#include "editor/PluginEditor.h"

#include "controls/ArcSlider.h"
#include "controls/CustomDropdown.h"
#include "controls/LinearImageSlider.h"
#include "controls/ModeToggle.h"

// The owned parts that are not written yet only need to be complete types here.
#if __has_include("controls/GlowOverlay.h")
    #include "controls/GlowOverlay.h"
#else
class GlowOverlay
{
};
#endif

#if __has_include("announcements/AnnouncementBanner.h")
    #include "announcements/AnnouncementBanner.h"
#else
class AnnouncementBanner
{
};
#endif

MORVELTAAudioProcessorEditor::~MORVELTAAudioProcessorEditor() = default;

void MORVELTAAudioProcessorEditor::paint (juce::Graphics&) {}
void MORVELTAAudioProcessorEditor::resized() {}
void MORVELTAAudioProcessorEditor::timerCallback() {}
