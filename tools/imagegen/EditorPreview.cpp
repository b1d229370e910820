/*
 * Rebuilds the editor's look from finished picture files and saves it as previews for inspection.
 * writePreviews loads a Pictures set, render sets up a scaled canvas, and drawEditor paints the
 * layers in editor coordinates using the fixed values in states. Positions come from the layout
 * constants and from the Geometry functions. The layers go from the background through an open
 * list and the controls to the glow, so later ones cover earlier ones. zoom and drawSheet then
 * enlarge the results or the source pictures without smoothing.
 */
#include "EditorPreview.h"

#include "Drawing.h"
#include "Geometry.h"

namespace imagegen
{
namespace
{
using namespace layout;

// Indexed by LineState::note and by list row, so the order matters and the count must match the 19
// rows drawn in drawEditor.
const char* const noteNames[] = { "off", "1", "1T", "1D", "1/2", "1/2T", "1/2D", "1/4", "1/4T", "1/4D", "1/8", "1/8T", "1/8D", "1/16", "1/16T", "1/16D", "1/32", "1/32T", "1/32D" };

// Most pictures hold more pixels than they cover in the editor: the small ones are drawn at half
// size and the background is stretched to fit. The mask is used pixel for pixel. Arrays of four
// are indexed by line, toggles by mode.
struct Pictures
{
    juce::Image background, indicators[4], feedbackHandles[4], toneHandles[4], openList, hoveredRow, mixHandle, toggles[3], mask;
};

/** The values the preview shows, per line. */
struct LineState
{
    // Proportions from 0 to 1: the first two are places along the handle paths, the third sets the
    // knob's rotation.
    float feedback, tone, volume;
    int note, mode;
};

// The values cover both ends of the handle paths and of the knob, as well as each mode. Notes 7,
// 11, 15 and 0 show as 1/4, 1/8T, 1/16D and off.
const LineState states[4] = { { 0.35f, 0.6f, 0.75f, 7, 0 }, { 0.0f, 1.0f, 0.5f, 11, 1 }, { 0.8f, 0.25f, 0.0f, 15, 2 }, { 1.0f, 0.0f, 1.0f, 0, 0 } };
constexpr float mixValue = 0.4f;

// An unreadable picture is reported and returned as an invalid image, and the run goes on, unlike
// in loadFont, which exits.
juce::Image load (const juce::File& folder, const char* name)
{
    auto image = juce::ImageFileFormat::loadFrom (folder.getChildFile (name));

    if (! image.isValid())
        std::fprintf (stderr, "cannot read %s\n", name);

    return image;
}

// Draws at half size, so a quarter of the picture's size leads from the centre to the top left
// corner. Positions and sizes are truncated to whole pixels: a picture 47 wide centred on x 150
// starts at 138 (from 138.25) and is 23 wide. getHandleBallOffset models this same truncation, so
// the two must change together.
void drawHandle (juce::Graphics& g, const juce::Image& image, juce::Point<float> centre)
{
    const auto w = (float) image.getWidth();
    const auto h = (float) image.getHeight();
    g.drawImage (image, (int) (centre.x - w * 0.25f), (int) (centre.y - h * 0.25f), (int) (w * 0.5f), (int) (h * 0.5f), 0, 0, image.getWidth(), image.getHeight());
}

void drawIndicator (juce::Graphics& g, const juce::Image& image, juce::Point<float> centre, float proportion)
{
    const auto iw = (float) image.getWidth();
    const auto ih = (float) image.getHeight();
    // The order matters: halve the picture, bring its centre to the origin, rotate about that
    // point, then move it to the knob. Rotating before centring would swing the picture around its
    // corner. Angles are in radians; proportion 0.5 gives about 2.286, or 131 degrees.
    const auto transform = juce::AffineTransform::scale (0.5f)
                               .translated (-iw * 0.25f, -ih * 0.25f)
                               .rotated (proportion * indicatorAngleRange + indicatorAngleStart)
                               .translated (centre);
    g.drawImageTransformed (image, transform, false);
}

/** The steady glow around the slab with a breathing pulse, cut out where the mask covers. */
void drawGlow (juce::Graphics& g, const juce::Image& mask, float pulse, float base)
{
    // The glow is painted on its own layer so that it can be cut and faded per pixel before it
    // reaches the editor. The inner block ends the drawing before those pixels are read.
    auto glow = createPicture (editorWidth, editorHeight);
    {
        juce::Graphics gg (glow);
        const auto w = (float) editorWidth;
        const auto h = (float) editorHeight;
        const auto m = juce::jmax (w, h);
        const juce::Colour a (0xFFFFE4B5), b (0xFFFFFFFF), c (0xFFFFF5EE);

        // Both gradients are radial around the editor's centre. With m = 442 this one fades out at
        // about 398 pixels and the second, laid over it, at about 110.
        juce::ColourGradient first (b.withAlpha (pulse), w * 0.5f, h * 0.5f, b.withAlpha (0.0f), w * 0.5f + m * 0.9f, h * 0.5f, true);
        first.addColour (0.1, a.withAlpha (pulse * 0.9f));
        first.addColour (0.4, c.withAlpha (pulse * 0.5f));
        first.addColour (0.7, b.withAlpha (pulse * 0.1f));
        gg.setGradientFill (first);
        gg.fillRect (0.0f, 0.0f, w, h);

        juce::ColourGradient second (b.withAlpha (base), w * 0.5f, h * 0.5f, b.withAlpha (0.0f), w * 0.5f + m * 0.25f, h * 0.5f, true);
        second.addColour (0.15, a.withAlpha (base * 0.8f));
        second.addColour (0.5, c.withAlpha (base * 0.3f));
        second.addColour (0.8, b.withAlpha (base * 0.05f));
        gg.setGradientFill (second);
        gg.fillRect (0.0f, 0.0f, w, h);
    }

    constexpr int feather = 8;
    // Coordinates outside the mask count as uncovered, so the feather search may run past its
    // edges, and a mask without pixels cuts nothing.
    const auto covers = [&mask] (int x, int y)
    { return x >= 0 && y >= 0 && x < mask.getWidth() && y < mask.getHeight() && mask.getPixelAt (x, y).getAlpha() != 0; };
    auto result = glow.createCopy();

    for (int gy = 0; gy < editorHeight; ++gy)
    {
        for (int gx = 0; gx < editorWidth; ++gx)
        {
            // The mask is placed at its own size, so a plain shift turns editor pixels into mask
            // pixels.
            const auto mx = gx - maskX;
            const auto my = gy - maskY;

            if (covers (mx, my))
            {
                result.setPixelAt (gx, gy, juce::Colours::transparentBlack);
                continue;
            }

            auto colour = glow.getPixelAt (gx, gy);
            // Starts just beyond the feather, so a pixel with no covered neighbour within 8 pixels
            // keeps its full glow. The square search also visits corners farther away, but the
            // minimum ignores them.
            auto d = (float) feather + 1.0f;

            for (int dy = -feather; dy <= feather; ++dy)
                for (int dx = -feather; dx <= feather; ++dx)
                    if (covers (mx + dx, my + dy))
                        d = juce::jmin (d, std::sqrt ((float) (dx * dx + dy * dy)));

            // Alpha grows linearly with the distance from the mask: at distance 2, an alpha of 80
            // becomes 20.
            if (d <= (float) feather && colour.getAlpha() != 0)
                result.setPixelAt (gx, gy, colour.withAlpha ((juce::uint8) (d / (float) feather * (float) colour.getAlpha())));
        }
    }

    g.drawImageAt (result, 0, 0);
}

void drawNoteText (juce::Graphics& g, const juce::Font& font, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification)
{
    g.setColour (juce::Colour (noteTextColour));
    g.setFont (font);
    g.drawText (text, area, justification, true);
}

/** The editor as it looks with the given note list open (-1 for none). */
void drawEditor (juce::Graphics& g, const Pictures& p, int openLine)
{
    g.drawImage (p.background, juce::Rectangle<float> (0.0f, 0.0f, (float) editorWidth, (float) editorHeight), juce::RectanglePlacement::stretchToFit);

    auto font = loadFont (noteFontFile).withHeight (10.8f);
    font.setExtraKerningFactor (0.03f);

    if (openLine >= 0)
    {
        const auto& line = lines[openLine];
        const auto list = line.listBounds.toFloat();
        g.drawImage (p.openList, list, juce::RectanglePlacement::stretchToFit);
        constexpr int hovered = 7;
        const auto iw = (float) p.hoveredRow.getWidth();
        const auto ih = (float) p.hoveredRow.getHeight();
        // The highlight is drawn at half size and centred 6 pixels below the top of the row's
        // text. For row 7 and a picture 36 high, the top is 91 + 126 + 1.1 - 9 + 6 = 215.1.
        g.drawImage (p.hoveredRow, juce::Rectangle<float> ((float) line.textX - 4.0f, (float) (hovered * listRowHeight) + (float) listTop + 1.1f - ih * 0.5f * 0.5f + 6.0f, iw * 0.5f, ih * 0.5f), juce::RectanglePlacement::stretchToFit);

        for (int i = 0; i < 19; ++i)
            drawNoteText (g, font, noteNames[i], { (float) line.textX, (float) (i * listRowHeight) + (float) listTop + 1.1f, list.getWidth(), 10.8f }, juce::Justification::left);
    }

    for (int k = 0; k < 4; ++k)
    {
        const auto& line = lines[k];
        const auto& state = states[k];
        const bool column = openLine >= 0 && (openLine % 2) == (k % 2);

        if (! column)
        {
            const auto box = line.noteBox.toFloat();
            drawNoteText (g, font, noteNames[state.note], { box.getX() - 1.0f, box.getY() - 4.0f, box.getWidth() + 1.0f, box.getHeight() + 4.0f }, juce::Justification::centred);
            // Integer halves give 37 x 10 pixels. The source area comes from the layout constants,
            // so the toggle pictures must have that size.
            g.drawImage (p.toggles[state.mode], line.modeToggle.x, line.modeToggle.y, toggleWidth / 2, toggleHeight / 2, 0, 0, toggleWidth, toggleHeight);
        }

        drawIndicator (g, p.indicators[k], getKnobCentre (line), state.volume);
        drawHandle (g, p.feedbackHandles[k], getHandlePathPoint (line, false, state.feedback));
        drawHandle (g, p.toneHandles[k], getHandlePathPoint (line, true, state.tone));
    }

    // The track positions are relative to the slider's bounds: 125 + 24 + 131 * 0.4 = 201.4.
    const auto mixX = (float) mixSliderBounds.getX() + mixTrackStartX + (mixTrackEndX - mixTrackStartX) * mixValue;
    drawHandle (g, p.mixHandle, { mixX, (float) mixSliderBounds.getY() + mixTrackCentreY });

    drawGlow (g, p.mask, 0.35f, 0.2f);
}

// Scaling by a transform lets drawEditor keep its editor coordinates, while the larger pictures
// show more detail at scale 2, on an 826 x 884 canvas.
juce::Image render (const Pictures& p, float scale, int openLine)
{
    auto image = createPicture (juce::roundToInt ((float) editorWidth * scale), juce::roundToInt ((float) editorHeight * scale));
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    drawEditor (g, p, openLine);
    return image;
}

/** Part of an image blown up with square pixels, to judge single pixels. */
juce::Image zoom (const juce::Image& source, juce::Rectangle<int> area, int factor)
{
    auto image = createPicture (area.getWidth() * factor, area.getHeight() * factor);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (source, 0, 0, image.getWidth(), image.getHeight(), area.getX(), area.getY(), area.getWidth(), area.getHeight());
    return image;
}

/** Every small picture at four times its size on a checkerboard, so transparency shows. */
juce::Image drawSheet (const Pictures& p)
{
    std::vector<juce::Image> pictures { p.indicators[0], p.indicators[2], p.feedbackHandles[0], p.toneHandles[1], p.mixHandle, p.toggles[0], p.toggles[1], p.toggles[2], p.hoveredRow, p.openList };
    constexpr int factor = 4;
    constexpr int gap = 16;
    auto image = createPicture (1400, listHeight * 2 + gap * 2);
    juce::Graphics g (image);
    g.fillCheckerBoard (image.getBounds().toFloat(), 16.0f, 16.0f, juce::Colour (0xFF8A6A4C), juce::Colour (0xFF6C5039));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    int x = gap, y = gap, rowHeight = 0;

    for (auto& picture : pictures)
    {
        auto w = picture.getWidth() * factor;
        auto h = picture.getHeight() * factor;

        // The open list, 508 pixels high, is enlarged only twice. The address comparison relies on
        // it being last in the vector and on iterating by reference.
        if (&picture == &pictures.back())
        {
            w /= 2;
            h /= 2;
        }

        // Starts a new row below the tallest picture of the current one. With the layout's sizes,
        // the mix handle would reach 1216 + 284 = 1500, past 1300, so it moves to y 16 + 384 + 16
        // = 416.
        if (x + w > image.getWidth() - 100)
        {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }

        g.drawImage (picture, x, y, w, h, 0, 0, picture.getWidth(), picture.getHeight());
        x += w + gap;
        rowHeight = juce::jmax (rowHeight, h);
    }

    return image;
}
} // namespace

int writePreviews (const juce::File& picturesFolder, const juce::File& outputFolder)
{
    Pictures p;
    p.background = load (picturesFolder, "MORV_main_background_fixed_Glow.png");

    for (int k = 0; k < 4; ++k)
    {
        const auto n = juce::String (k + 1);
        // The pointer refers to a temporary string that lives until the call returns, so load must
        // not keep it.
        p.indicators[k] = load (picturesFolder, ("knob_indicator_line_" + n + ".png").toRawUTF8());
        p.feedbackHandles[k] = load (picturesFolder, ("feedback_handle_" + n + "_0_position.png").toRawUTF8());
        p.toneHandles[k] = load (picturesFolder, ("tone_handle_" + n + "_0_position.png").toRawUTF8());
    }

    p.openList = load (picturesFolder, "dropdown_open_1.png");
    p.hoveredRow = load (picturesFolder, "dropdown_note_hovered_fixed.png");
    p.mixHandle = load (picturesFolder, "bottom_slider_handle.png");
    // The order must match the mode numbers in LineState.
    p.toggles[0] = load (picturesFolder, "toggle_standard_2.png");
    p.toggles[1] = load (picturesFolder, "toggle_alternating_2.png");
    p.toggles[2] = load (picturesFolder, "toggle_offset_2.png");
    p.mask = load (picturesFolder, "MORV_Main_pill_mask.png");

    if (! outputFolder.createDirectory())
        return 1;

    const auto editor = render (p, 1.0f, -1);
    // The first failed write stops the chain, so later previews are not written. The normal-size
    // rendering is reused for the three zooms.
    const auto ok = writePng (editor, outputFolder.getChildFile ("editor_preview.png"))
                    && writePng (zoom (editor, { 60, 140, 150, 200 }, 4), outputFolder.getChildFile ("editor_preview_zoom.png"))
                    && writePng (zoom (editor, { 100, 25, 230, 115 }, 4), outputFolder.getChildFile ("editor_preview_zoom_top.png"))
                    && writePng (zoom (editor, { 120, 320, 190, 50 }, 4), outputFolder.getChildFile ("editor_preview_zoom_mix.png"))
                    && writePng (render (p, 2.0f, -1), outputFolder.getChildFile ("editor_preview_2x.png"))
                    && writePng (render (p, 1.0f, 0), outputFolder.getChildFile ("editor_preview_open.png"))
                    && writePng (drawSheet (p), outputFolder.getChildFile ("pictures_sheet.png"));
    return ok ? 0 : 1;
}
} // namespace imagegen
