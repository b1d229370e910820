/*
 * Paints the editor's whole fixed background into one image: slab, grooves, knobs, note boxes, mix
 * channel, logo and lettering. Positions come from the layout in editor pixels and are multiplied
 * by the scale before drawing, while most shadow sizes, offsets and fine edge widths are given
 * directly in background pixels. drawBackground runs the steps from back to front on one Graphics,
 * so each step covers what lies beneath it and their order is part of the result. The helpers
 * build a path first and then shade it, which lets the same outline serve for fills, clips and
 * shadows.
 */
#include "Drawing.h"
#include "Geometry.h"
#include "Pictures.h"

namespace imagegen
{
namespace
{
using namespace layout;

// Background pixels per editor pixel. A measure multiplied by this follows a change of scale; a
// bare number, such as a shadow offset, keeps its pixel size and needs retuning by hand.
constexpr float s = (float) backgroundScale;

juce::Colour colour (juce::uint32 argb) { return juce::Colour (argb); }
juce::Point<float> toBackground (juce::Point<float> p) { return p * s; }
// Scales position and size alike, since both are measured from the origin: at a scale of 3, a box
// at (10, 20) sized 30 by 40 becomes one at (30, 60) sized 90 by 120.
juce::Rectangle<float> toBackground (juce::Rectangle<float> r) { return r * s; }

// Takes the path by value, so the transform changes a copy and the caller's path stays in editor
// pixels.
juce::Path toBackground (juce::Path path)
{
    path.applyTransform (juce::AffineTransform::scale (s));
    return path;
}

juce::Path circle (juce::Point<float> centre, float radius)
{
    juce::Path p;
    // addEllipse wants the top-left corner and full size, not a centre: centre (100, 50) with
    // radius 20 gives a 40 by 40 box at (80, 30).
    p.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    return p;
}

juce::Path roundedRectangle (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

/** Light falls from the upper right: a point toward the light and one away from it. */
juce::Point<float> towardLight (juce::Rectangle<float> r) { return r.getTopRight(); }
// The corner opposite the light. Together the two corners give a gradient its diagonal, so a
// surface is shaded over its own bounds whatever its size.
juce::Point<float> awayFromLight (juce::Rectangle<float> r) { return r.getBottomLeft(); }

//==============================================================================
void drawSlab (juce::Graphics& g, juce::Image& image, const juce::Path& slab)
{
    const auto b = slab.getBounds();

    // The backdrop stays plain up to the outline: the glow around the slab is drawn over it.
    juce::ColourGradient body (colour (slabLight), b.getRight() - b.getWidth() * 0.1f, b.getY(), colour (slabDark), b.getX() + b.getWidth() * 0.15f, b.getBottom(), false);
    // Sets the middle tone halfway along the diagonal; without this stop the slab would blend
    // straight from light to dark.
    body.addColour (0.5, colour (slabMid));
    g.setGradientFill (body);
    g.fillPath (slab);

    {
        // Broad sheen near the lit corner.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (slab);
        const juce::Point<float> hot { b.getRight() - 170.0f, b.getY() + 120.0f };
        // In a radial gradient the second point only sets the radius, here 820 pixels. The outer
        // stop keeps the same colour at zero alpha, so the sheen fades without a change of tint.
        juce::ColourGradient sheen (juce::Colour (0xFFFFF0DC).withAlpha (0.16f), hot, juce::Colour (0xFFFFF0DC).withAlpha (0.0f), hot + juce::Point<float> (820.0f, 0.0f), true);
        g.setGradientFill (sheen);
        g.fillPath (slab);
    }

    // Comes after the body and sheen and before the edge shading, so the shadows and the lip are
    // laid over the textured surface.
    addSurfaceTexture (image, slab, 3.0f, 7.0f, 90.0f, 1729u);

    // Rounded edge: dark along the lower left, a bright lip along the upper right.
    drawInnerShadow (g, slab, colour (slabShadow).withAlpha (0.5f), 46, { 26, -26 });
    // Repeats the wide shadow above with a smaller size and offset, which tightens the darkness
    // close to the edge. The two bright passes below are paired in the same way, broad first and
    // then thin.
    drawInnerShadow (g, slab, colour (slabShadow).withAlpha (0.4f), 8, { 5, -5 });
    drawInnerShadow (g, slab, juce::Colour (0xFFFFEBD0).withAlpha (0.45f), 10, { -6, 6 });
    drawInnerShadow (g, slab, juce::Colour (0xFFFFF3E2).withAlpha (0.35f), 2, { -2, 2 });
}

//==============================================================================
/** A groove cut into the slab along a path, `width` pixels wide. */
void drawRecess (juce::Graphics& g, const juce::Path& shape, float depth)
{
    // Depth multiplies the alpha of every layer but no size or offset, so a shallower recess is
    // fainter, not narrower. At 0.85 the first fill alpha is 0.72 * 0.85 = 0.612. Keep depth at or
    // below about 1.33, where 0.75 * depth reaches full opacity.
    const auto b = shape.getBounds();
    // Lit lip on the far side from the light.
    drawDropShadow (g, shape, juce::Colour (0xFFFFE9CC).withAlpha (0.22f * depth), 3, { -2, 3 });
    fillWithGradient (g, shape, colour (recessColour).withAlpha (0.72f * depth), towardLight (b), colour (recessColour).withAlpha (0.55f * depth), awayFromLight (b));
    // A sunken shape is shaded the opposite way to a raised one: the wall nearest the light is
    // dark, and the fainter warm line below marks the far wall that the light reaches.
    drawInnerShadow (g, shape, juce::Colours::black.withAlpha (0.75f * depth), 7, { -3, 5 });
    drawInnerShadow (g, shape, juce::Colour (0xFFFFE0BC).withAlpha (0.18f * depth), 3, { 2, -2 });
}

void drawGroove (juce::Graphics& g, const Line& line, bool tone)
{
    // The centre line is scaled before it is stroked, so the stroke widths below need the scale
    // factor too.
    const auto centreLine = toBackground (createGrooveCentreLine (line, tone));
    juce::Path groove;
    // Turns the open centre line into a closed outline, which the recess needs for its fill and
    // inner shadows. Rounded caps extend the slot by half its width past each end of the line.
    juce::PathStrokeType (grooveWidth * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (groove, centreLine);
    drawRecess (g, groove, 1.0f);

    // The floor of the slot, a shade darker along its middle.
    juce::Path floor;
    // Uses the same centre line at 35 percent of the width, which leaves 32.5 percent of the slot
    // uncovered on each side.
    juce::PathStrokeType (grooveWidth * s * 0.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (floor, centreLine);
    g.setColour (juce::Colours::black.withAlpha (0.18f));
    g.fillPath (floor);
}

// Builds the knob outward from the slab: well, cap shadows, skirt, face, then the edge and light
// effects. Moving a fill later would hide the details already painted inside its outline.
void drawKnob (juce::Graphics& g, const Line& line)
{
    const auto centre = toBackground (getKnobCentre (line));
    const auto radius = knobCapDiameter * 0.5f * s;

    // The seat the cap sits in.
    const auto well = circle (centre, knobWellDiameter * 0.5f * s);
    drawRecess (g, well, 0.85f);

    const auto cap = circle (centre, radius);
    const auto capBounds = cap.getBounds();
    // Both shadows go down before the cap is filled, so only the part reaching past its edge stays
    // visible: a wide soft one for height and a tight one for contact.
    drawDropShadow (g, cap, juce::Colours::black.withAlpha (0.65f), 18, { -7, 11 });
    drawDropShadow (g, cap, juce::Colours::black.withAlpha (0.45f), 5, { -2, 3 });

    // Skirt: a chamfer lit on the upper right.
    fillWithGradient (g, cap, juce::Colour (0xFF8A6C52), towardLight (capBounds), juce::Colour (0xFF24180F), awayFromLight (capBounds));

    // Face: a shallow dome with its highlight toward the light.
    const auto faceRadius = radius * 0.84f;
    const auto face = circle (centre, faceRadius);
    // For a radius of 100 the highlight sits 32 right of and 38 above the centre, about 50 pixels
    // away and well inside the 84 pixel face. The far edge of the face is then about 134 pixels
    // from the highlight, within the gradient's radius of 145, so the shading keeps changing right
    // across the face.
    const juce::Point<float> hot { centre.x + radius * 0.32f, centre.y - radius * 0.38f };
    juce::ColourGradient dome (juce::Colour (0xFF7D6049), hot, juce::Colour (0xFF2E2018), hot + juce::Point<float> (radius * 1.45f, 0.0f), true);
    dome.addColour (0.45, juce::Colour (0xFF4E3727));
    g.setGradientFill (dome);
    g.fillPath (face);

    // Fine concentric turning marks on the face.
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (face);

        // Starts at 6 because a zero radius would draw nothing useful, and stops short of the face
        // edge: a face radius of 80 gives 13 rings, from 6 to 78.
        for (float r = 6.0f; r < faceRadius; r += 6.0f)
        {
            g.setColour (juce::Colours::white.withAlpha (0.018f));
            g.drawEllipse (centre.x - r, centre.y - r, r * 2.0f, r * 2.0f, 2.0f);
        }
    }

    // Edge between face and skirt: dark on the lit side, bright on the other.
    {
        juce::Path ring;
        // The stroke is centred on the face outline, so 1.5 pixels fall on the face and 1.5 on the
        // skirt, covering the seam between the two fills.
        juce::PathStrokeType (3.0f).createStrokedPath (ring, face);
        const auto fb = face.getBounds();
        fillWithGradient (g, ring, juce::Colours::black.withAlpha (0.45f), towardLight (fb), juce::Colour (0xFFFFE6C8).withAlpha (0.22f), awayFromLight (fb));
    }

    // Gloss.
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (face);
        // Shares its centre with the dome's highlight, so moving that point moves both. The white
        // reaches zero alpha at 0.55 of the cap radius.
        juce::ColourGradient gloss (juce::Colours::white.withAlpha (0.42f), hot, juce::Colours::white.withAlpha (0.0f), hot + juce::Point<float> (radius * 0.55f, 0.0f), true);
        g.setGradientFill (gloss);
        g.fillEllipse (juce::Rectangle<float> (radius * 1.1f, radius * 0.8f).withCentre (hot).transformedBy (juce::AffineTransform::rotation (0.7f, hot.x, hot.y)));

        // A softer reflection on the shadowed side.
        const juce::Point<float> low { centre.x - radius * 0.38f, centre.y + radius * 0.46f };
        juce::ColourGradient bounce (juce::Colour (0xFFFFD9AE).withAlpha (0.12f), low, juce::Colour (0xFFFFD9AE).withAlpha (0.0f), low + juce::Point<float> (radius * 0.5f, 0.0f), true);
        g.setGradientFill (bounce);
        // Filling the whole face is enough here, because the gradient is fully transparent beyond
        // half a radius from its centre.
        g.fillPath (face);
    }

    // Outer rim catches the light on the upper right.
    {
        juce::Path rim;
        // Insetting by 1.5 with a 2.5 pixel stroke puts the rim between 2.75 and 0.25 pixels
        // inside the cap's edge, so it never spills onto the shadow.
        juce::PathStrokeType (2.5f).createStrokedPath (rim, circle (centre, radius - 1.5f));
        fillWithGradient (g, rim, juce::Colour (0xFFFFEAD0).withAlpha (0.55f), towardLight (capBounds), juce::Colours::black.withAlpha (0.3f), awayFromLight (capBounds));
    }
}

//==============================================================================
void drawNoteBox (juce::Graphics& g, juce::Rectangle<int> editorBox)
{
    const auto r = toBackground (editorBox.toFloat());
    const auto box = roundedRectangle (r, 4.5f * s);

    drawDropShadow (g, box, juce::Colours::black.withAlpha (0.55f), 12, { -5, 8 });
    drawDropShadow (g, box, juce::Colours::black.withAlpha (0.35f), 3, { -1, 2 });

    fillWithGradient (g, box, juce::Colour (0xFF5E4533), r.getTopRight(), juce::Colour (0xFF3C2A1D), r.getBottomLeft());

    {
        // Soft top light across the face.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (box);
        // Runs straight down and is spent at the middle of the box, so the lower half, where the
        // chevron goes, gets no extra light.
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.10f), r.getX(), r.getY(), juce::Colours::white.withAlpha (0.0f), r.getX(), r.getCentreY(), false);
        g.setGradientFill (sheen);
        g.fillRect (r);
    }

    drawInnerShadow (g, box, juce::Colour (0xFFFFE8CA).withAlpha (0.38f), 3, { -3, 3 });
    drawInnerShadow (g, box, juce::Colours::black.withAlpha (0.45f), 4, { 3, -3 });

    // Chevron in the lower half.
    const auto cx = r.getCentreX();
    // The chevron's centre lies 76 percent of the way down: 76 pixels below the top of a box 100
    // high.
    const auto cy = r.getY() + r.getHeight() * 0.76f;
    const auto halfWidth = 3.6f * s;
    const auto halfHeight = 1.8f * s;
    juce::Path chevron;
    chevron.startNewSubPath (cx - halfWidth, cy - halfHeight);
    chevron.lineTo (cx, cy + halfHeight);
    chevron.lineTo (cx + halfWidth, cy - halfHeight);
    juce::Path stroke;
    // The three-point line is made into an outline so that the shadow and the cream fill share
    // exactly the same shape.
    juce::PathStrokeType (1.5f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroke, chevron);

    drawDropShadow (g, stroke, juce::Colours::black.withAlpha (0.6f), 3, { -1, 2 });
    g.setColour (colour (creamColour).withAlpha (0.7f));
    g.fillPath (stroke);
}

//==============================================================================
void drawMixChannel (juce::Graphics& g)
{
    // A corner radius of half the height gives semicircular ends. The height is read in editor
    // pixels, so it is scaled here to match the scaled rectangle.
    const auto channel = roundedRectangle (toBackground (mixChannel), mixChannel.getHeight() * 0.5f * s);
    drawRecess (g, channel, 0.8f);

    const auto groove = roundedRectangle (toBackground (mixGroove), mixGroove.getHeight() * 0.5f * s);
    g.setColour (juce::Colour (0xFF1E140C).withAlpha (0.72f));
    g.fillPath (groove);
    drawInnerShadow (g, groove, juce::Colours::black.withAlpha (0.8f), 3, { -1, 2 });

    // Light line along the groove's lower lip.
    juce::Path lip;
    const auto gr = toBackground (mixGroove);
    // Sits one pixel below the groove, is two pixels high, and stops three pixels short at each
    // end to stay clear of the rounded corners.
    lip.addRoundedRectangle (gr.getX() + 3.0f, gr.getBottom() + 1.0f, gr.getWidth() - 6.0f, 2.0f, 1.0f);
    g.setColour (juce::Colour (0xFFFFE6C6).withAlpha (0.16f));
    g.fillPath (lip);
}

//==============================================================================
/** Raised lettering: a shadow toward the lower left, a warm cream face, a bright top edge. */
void drawRaised (juce::Graphics& g, const juce::Path& shape, float strength)
{
    // Strength scales only the two outer shadows, so a lower value makes lettering look less
    // raised without dimming its face: at 0.7 the close shadow's alpha is 0.385.
    const auto b = shape.getBounds();
    drawDropShadow (g, shape, juce::Colours::black.withAlpha (0.55f * strength), 4, { -2, 3 });
    drawDropShadow (g, shape, juce::Colours::black.withAlpha (0.25f * strength), 10, { -4, 7 });
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFF3E3CB), b.getX(), b.getY(), juce::Colour (0xFFC9AC88), b.getX(), b.getBottom(), false));
    g.fillPath (shape);
    drawInnerShadow (g, shape, juce::Colour (0xFF6B4B2E).withAlpha (0.55f), 2, { 2, -2 });
    drawInnerShadow (g, shape, juce::Colours::white.withAlpha (0.5f), 1, { -1, 1 });
}

juce::Path createLogoMark()
{
    // Drawn in editor pixels around the logo's centre, then scaled up.
    const auto b = juce::Rectangle<float> (logoWidth, logoHeight).withCentre (logoCentre);
    juce::Path outline;
    // The inset of 0.8 is just over half the 1.5 stroke, so the line stays within the logo's
    // bounds. Taking the same 0.8 off the radius keeps it at half the reduced width, so the ends
    // stay round.
    outline.addRoundedRectangle (b.reduced (0.8f), logoWidth * 0.5f - 0.8f);
    juce::Path mark;
    juce::PathStrokeType (1.5f).createStrokedPath (mark, outline);

    // A Z for the maker.
    const auto left = b.getX() + 6.5f;
    const auto right = b.getRight() - 6.5f;
    const auto top = b.getY() + 11.5f;
    const auto bottom = b.getBottom() - 11.5f;
    juce::Path z;
    z.startNewSubPath (left, top);
    z.lineTo (right, top);
    z.lineTo (left, bottom);
    z.lineTo (right, bottom);
    juce::Path zStroke;
    juce::PathStrokeType (2.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::square).createStrokedPath (zStroke, z);
    // Frame and letter are joined in one path, so they share a single gradient and neither casts a
    // shadow on the other's face.
    mark.addPath (zStroke);

    // Scaling comes after stroking, so the line widths grow with the shape; they must not be
    // multiplied by the scale above.
    return toBackground (mark);
}

void drawNames (juce::Graphics& g)
{
    drawRaised (g, createLogoMark(), 1.0f);

    const auto makerFont = loadFont (makerFontFile);
    // The text positions are scaled here, because the resulting path is drawn directly in
    // background pixels.
    drawRaised (g, createCapitalsPath (makerFont, makerName, 0.45f, textCentreX * s, makerTop * s, makerBottom * s), 0.7f);

    const auto titleFont = loadFont (titleFontFile);
    drawRaised (g, createCapitalsPath (titleFont, productName, 0.16f, textCentreX * s, productTop * s, productBottom * s), 1.0f);
}
} // namespace

juce::Image drawBackground()
{
    auto image = createPicture (backgroundWidth, backgroundHeight);
    juce::Graphics g (image);
    g.fillAll (colour (backdropColour));

    // The outline takes the scale and an already scaled offset, so the mask position has to be
    // multiplied before it is passed in.
    const auto slab = createSlabOutline (s, { (float) maskX * s, (float) maskY * s });
    drawSlab (g, image, slab);

    // Both grooves of a line are cut before its knob, so the knob covers them wherever they
    // overlap.
    for (const auto& line : lines)
    {
        drawGroove (g, line, false);
        drawGroove (g, line, true);
        drawKnob (g, line);
        drawNoteBox (g, line.noteBox);
    }

    drawMixChannel (g);
    drawNames (g);
    return image;
}
} // namespace imagegen
