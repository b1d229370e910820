/*
 * Places the editor's controls, mostly from the fixed pixel constants in EditorLayout. resized()
 * runs when the constructor calls setSize and dereferences most controls unchecked, so they must
 * exist by then; the glow overlay and the banner may be absent. Each line's feedback, tone and
 * volume arcs go through placeArc, which turns editor coordinates into the arc's own. The handle
 * and toggle pictures decide some of the sizes, so they must be loaded before the first layout.
 */
#include "editor/PluginEditor.h"

#include "announcements/AnnouncementBanner.h"
#include "controls/ArcSlider.h"
#include "controls/CustomDropdown.h"
#include "controls/GlowOverlay.h"
#include "controls/LinearImageSlider.h"
#include "controls/ModeToggle.h"
#include "editor/EditorLayout.h"

#include <optional>

namespace
{
/** An arc's geometry in its own pixels: the editor's coordinates less the control's origin.
    A handle runs along the vertical path at pathX; a volume knob (no path) gets start and end 0. */
void placeArc (ArcSlider& arc, const juce::Rectangle<int>& bounds, const EditorLayout::ArcGeometry& geometry, std::optional<float> pathX, const juce::Image& handle)
{
    const auto x = (float) bounds.getX();
    const auto y = (float) bounds.getY();
    const auto pathStartX = pathX.has_value() ? *pathX - x : 0.0f;
    const auto startY = pathX.has_value() ? geometry.startY - y : 0.0f;
    const auto endY = pathX.has_value() ? geometry.endY - y : 0.0f;

    arc.setBounds (bounds);
    arc.setArcParameters (geometry.centreX - x,
                          geometry.centreY - y,
                          EditorLayout::arcRadiusX,
                          EditorLayout::arcRadiusY,
                          pathStartX,
                          startY,
                          pathStartX,
                          endY,
                          handle,
                          handle.isValid() ? (float) handle.getWidth() : 0.0f,
                          handle.isValid() ? (float) handle.getHeight() : 0.0f);
}
} // namespace

void MORVELTAAudioProcessorEditor::resized()
{
    for (size_t k = 0; k < 4; ++k)
    {
        noteDropdowns[k]->setVisible (true);
        modeToggles[k]->setVisible (true);
        feedbackKnobs[k]->setVisible (true);
        toneKnobs[k]->setVisible (true);
        volumeKnobs[k]->setVisible (true);
    }
    mixSlider->setVisible (true);
    tempoTextBox.setVisible (true);

    if (glowOverlay != nullptr)
    {
        glowOverlay->setBounds (getLocalBounds());
        // Each layout raises the overlay above its siblings again; false leaves the keyboard focus
        // where it is.
        glowOverlay->toFront (false);
    }

    if (announcementBanner != nullptr)
        announcementBanner->setBounds (EditorLayout::bannerBounds (getWidth(), getHeight()));

    for (size_t k = 0; k < 4; ++k)
    {
        auto& dropdown = *noteDropdowns[k];
        dropdown.setBounds (EditorLayout::dropdownBounds[k]);
        dropdown.setListPosition (EditorLayout::listPositions[k].x, EditorLayout::listPositions[k].y);
        dropdown.setTextOrigin (EditorLayout::listTextX[k]);

        const auto& bounds = EditorLayout::arcBounds[k];
        const auto& geometry = EditorLayout::arcGeometry[k];

        // Only line 1's arcs carry names.
        if (k == 0)
            feedbackKnobs[k]->setName ("Delay1_Feedback");
        placeArc (*feedbackKnobs[k], bounds, geometry, geometry.feedbackPathX, feedbackHandleImages[k]);

        if (k == 0)
            toneKnobs[k]->setName ("Delay1_Tone");
        placeArc (*toneKnobs[k], bounds, geometry, geometry.tonePathX, toneHandleImages[k]);

        if (k == 0)
            volumeKnobs[k]->setName ("Delay1_Volume");
        // No path and a null picture: the volume arc gets zero path points and a 0 x 0 handle.
        placeArc (*volumeKnobs[k], bounds, geometry, std::nullopt, {});
    }

    const auto hh = EditorLayout::halfPictureSize (mixHandleImage).y;
    // A 71-px handle picture gives 35 / 2 + 3 = 20, so the slider spans x 125 to 310 and its track
    // still begins at 145. The constructor hands the same padding to setTrack; the two must agree.
    const auto leftPadding = EditorLayout::mixLeftPadding (mixHandleImage);
    mixSlider->setBounds (EditorLayout::mixTrackX - leftPadding,
                          EditorLayout::mixTrackCentreY - hh / 2,
                          EditorLayout::mixTrackWidth + leftPadding,
                          hh + EditorLayout::mixTrackHeight);

    tempoTextBox.setBounds (0, 0, 0, 0);

    for (size_t k = 0; k < 4; ++k)
        modeBoxes[k]->setBounds (EditorLayout::modeBoxBounds[k]);

    // The standard picture sets the size of all four toggles; without it they keep their earlier
    // bounds, which are empty on the first layout.
    if (toggleStandardImage.isValid())
        for (size_t k = 0; k < 4; ++k)
            modeToggles[k]->setBounds (EditorLayout::modeBoxBounds[k].getX(),
                                       EditorLayout::modeBoxBounds[k].getY(),
                                       toggleStandardImage.getWidth() / 2,
                                       toggleStandardImage.getHeight() / 2);

    infoLabel.setBounds (EditorLayout::hoverLabelBounds);
}
