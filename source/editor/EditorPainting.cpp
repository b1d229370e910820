/*
 * Paints the background and, over it, any open note list; the child controls are drawn on top
 * afterwards. The lists are painted here and not by their dropdowns, from the bounds, pictures and
 * hovered row each dropdown exposes. The background goes through scaledBackground, a copy that
 * survives between repaints and is rebuilt when its pixel size no longer fits.
 */
#include "editor/PluginEditor.h"

#include "controls/CustomDropdown.h"
#include "controls/DropdownFont.h"
#include "editor/EditorLayout.h"
#include "shared/ChoiceNames.h"

#include <cmath>

void MORVELTAAudioProcessorEditor::drawBackground (juce::Graphics& g)
{
    // Stretching the 1239 x 1326 picture costs most of a repaint, and the hover refresh repaints
    // 30 times a second: the stretched picture is kept at the screen's pixel scale and copied.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Rounded up, so that at fractional scales the copy still covers the editor's last pixels.
    const auto width = (int) std::ceil ((float) getWidth() * scale);
    // At scale 1.25 the 413 x 442 editor gives 516.25 x 552.5, so the copy is 517 x 553 pixels.
    const auto height = (int) std::ceil ((float) getHeight() * scale);

    // A null image measures 0 x 0, so this also builds the first copy. Size is the whole test: a
    // different backgroundImage at the same size would not trigger a rebuild.
    if (scaledBackground.getWidth() != width || scaledBackground.getHeight() != height)
    {
        scaledBackground = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics cache (scaledBackground);
        cache.addTransform (juce::AffineTransform::scale (scale));
        cache.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    // The inverse scale cancels the context's own, so one pixel of the copy lands on one screen
    // pixel.
    g.drawImageTransformed (scaledBackground, juce::AffineTransform::scale (1.0f / scale));
}

void MORVELTAAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        drawBackground (g);
    else
        g.fillAll (juce::Colour (EditorLayout::backgroundFill));

    for (auto* dropdown : noteDropdowns)
    {
        if (dropdown == nullptr || ! dropdown->isOpen)
            continue;

        const auto& list = dropdown->listBounds;
        // Without its picture or an area the list is skipped whole, texts included.
        if (list.getWidth() <= 0 || list.getHeight() <= 0 || ! dropdown->openImage.isValid())
            continue;

        g.drawImage (dropdown->openImage, list.toFloat(), juce::RectanglePlacement::stretchToFit);

        const auto rows = dropdown->getNumItems();
        // With listTop at 122, row 2 begins at 26 + 122 + 1.1 = 149.1.
        const auto rowTop = [dropdown] (int row)
        {
            return (float) (row * EditorLayout::listRowHeight) + (float) dropdown->listTop + EditorLayout::listTextOffset;
        };

        const auto& highlight = dropdown->hoverImage;
        if (juce::isPositiveAndBelow (dropdown->hoveredRow, rows) && highlight.isValid())
        {
            const auto iw = (float) highlight.getWidth();
            const auto ih = (float) highlight.getHeight();
            // The highlight is drawn at half size with its middle 6 px below the row's top,
            // whatever its height: a 40-px picture becomes 20 px tall and starts 4 px above the
            // row.
            const juce::Rectangle<float> area ((float) (dropdown->textX - EditorLayout::listHighlightInset),
                                               rowTop (dropdown->hoveredRow) - ih * 0.5f * 0.5f + 6.0f,
                                               iw * 0.5f,
                                               ih * 0.5f);
            g.drawImage (highlight, area, juce::RectanglePlacement::stretchToFit);
        }

        g.setColour (dropdown->textColour.withMultipliedAlpha (0.7f));
        g.setFont (getNoteTextFont());

        // The rows show the fixed note names, whatever texts the box holds.
        for (int i = 0; i < rows && i < noteNames.size(); ++i)
            if (noteNames[i].isNotEmpty())
                g.drawText (noteNames[i],
                            juce::Rectangle<float> ((float) dropdown->textX, rowTop (i), (float) list.getWidth(), EditorLayout::listTextHeight),
                            juce::Justification::left,
                            true);
    }
}
