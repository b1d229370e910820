/*
 * Draws the small pictures for the editor's movable and changing parts: knob indicator, groove
 * handle, open list, hovered row, mix handle and mode toggle. Each public function creates its own
 * image, paints it from back to front and returns it, with no state kept between calls. Sizes and
 * positions come from the layout constants and are used without scaling. Solid parts follow one
 * pattern of shadow, gradient fill, highlight and thin outline, so that the outline stays crisp on
 * top.
 */
#include "Drawing.h"
#include "ImageLayout.h"
#include "Pictures.h"

namespace imagegen
{
namespace
{
using namespace layout;

juce::Path ellipse (juce::Rectangle<float> r)
{
    juce::Path p;
    p.addEllipse (r);
    return p;
}

juce::Path capsule (juce::Rectangle<float> r)
{
    juce::Path p;
    // Half the shorter side rounds the ends fully in either direction: a 60 by 20 rectangle gets a
    // radius of 10.
    p.addRoundedRectangle (r, juce::jmin (r.getWidth(), r.getHeight()) * 0.5f);
    return p;
}

/** A radial gloss spot, clipped to shape. */
void drawGloss (juce::Graphics& g, const juce::Path& shape, juce::Point<float> centre, float radius, float alpha)
{
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    // The second point lies one radius to the right and only sets how far the white reaches;
    // beyond it the fill is transparent, so painting the whole shape leaves the rest unchanged.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (alpha), centre, juce::Colours::white.withAlpha (0.0f), centre + juce::Point<float> (radius, 0.0f), true));
    g.fillPath (shape);
}
} // namespace

juce::Image drawKnobIndicator (int line)
{
    auto image = createPicture (indicatorWidth, indicatorHeight);
    juce::Graphics g (image);

    // Lines count from zero, so 2 is the third line; it alone is drawn off centre, by a sideways
    // shift.
    const auto shift = line == 2 ? indicatorThirdShift : 0.0f;
    const juce::Point<float> centre { (float) indicatorWidth * 0.5f + shift, (float) indicatorHeight * 0.5f };
    // A unit vector toward the lower left, since y grows downward. Because its length is 1, the
    // inner and outer values are true distances: 10 along it moves about 7.07 left and 7.07 down.
    const juce::Point<float> direction { -juce::MathConstants<float>::sqrt2 * 0.5f, juce::MathConstants<float>::sqrt2 * 0.5f };

    juce::Path segment;
    segment.startNewSubPath (centre + direction * indicatorInner);
    segment.lineTo (centre + direction * indicatorOuter);
    juce::Path stroke;
    // The rounded caps add half the thickness at both ends, so the visible mark is longer than the
    // span from inner to outer. Allow for that when fitting it into the picture.
    juce::PathStrokeType (indicatorThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroke, segment);

    g.setColour (juce::Colour (0xFFDAD6D0));
    g.fillPath (stroke);
    return image;
}

juce::Image drawHandle (int line, bool tone)
{
    auto image = createPicture (handleWidth, handleHeight);
    juce::Graphics g (image);

    const auto ball = ellipse (handleBall);
    const auto radius = handleBall.getWidth() * 0.5f;
    const auto centre = handleBall.getCentre();

    drawDropShadow (g, ball, juce::Colours::black.withAlpha (0.42f), 3, { 2, 3 });
    drawDropShadow (g, ball, juce::Colours::black.withAlpha (0.28f), 6, { 4, 6 });

    // Brown-grey, a touch warmer for feedback and cooler for tone, and a little different per line.
    const auto hue = (tone ? 0.08f : 0.07f) + (float) line * 0.003f;
    const auto base = juce::Colour::fromHSV (hue, 0.30f + (float) line * 0.01f, 0.66f, 1.0f);

    const juce::Point<float> hot { centre.x + radius * 0.34f, centre.y - radius * 0.38f };
    // With a radius of 10 the highlight is about 5.1 from the centre, so the far edge is about
    // 15.1 away, inside the gradient's reach of 16. The ball therefore darkens all the way to its
    // lower-left edge.
    juce::ColourGradient body (base.brighter (0.8f), hot, base.darker (1.5f), hot + juce::Point<float> (radius * 1.6f, 0.0f), true);
    body.addColour (0.38, base);
    g.setGradientFill (body);
    g.fillPath (ball);

    // Light bounced up from the panel catches the lower-left rim.
    {
        juce::Path rim;
        // Inset and width are both 1.6, so the rim covers the band from 0.8 to 2.4 pixels inside
        // the ball and leaves room for the dark outline.
        juce::PathStrokeType (1.6f).createStrokedPath (rim, ellipse (handleBall.reduced (1.6f)));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFFE2C0).withAlpha (0.0f), handleBall.getTopRight(), juce::Colour (0xFFFFE2C0).withAlpha (0.4f), handleBall.getBottomLeft(), false));
        g.fillPath (rim);
    }

    // Specular highlight.
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (ball);
        const auto spot = juce::Rectangle<float> (radius * 0.8f, radius * 0.52f).withCentre (hot);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.75f), hot, juce::Colours::white.withAlpha (0.0f), hot + juce::Point<float> (radius * 0.42f, 0.0f), true));
        g.fillEllipse (spot.transformedBy (juce::AffineTransform::rotation (0.75f, hot.x, hot.y)));
    }

    g.setColour (juce::Colour (0xFF1C130C).withAlpha (0.6f));
    // Half a pixel of inset puts the outer side of the one-pixel line exactly on the ball's edge.
    g.strokePath (ellipse (handleBall.reduced (0.5f)), juce::PathStrokeType (1.0f));
    return image;
}

juce::Image drawOpenList()
{
    auto image = createPicture (listWidth, listHeight);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat();

    g.setColour (juce::Colour (listFill));
    g.fillRoundedRectangle (r, listCorner);

    g.setColour (juce::Colour (0xF59A8571));
    // The line is centred on its path, so insetting by half its 1.5 width keeps it from being cut
    // off at the picture's edge. The radius shrinks by the same amount to stay concentric with the
    // fill.
    g.drawRoundedRectangle (r.reduced (0.75f), listCorner - 0.75f, 1.5f);
    return image;
}

juce::Image drawHoveredRow()
{
    auto image = createPicture (hoverWidth, hoverHeight);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat();

    juce::Path shape;
    shape.addRoundedRectangle (r, hoverCorner);
    g.setColour (juce::Colour (hoverFill));
    g.fillPath (shape);

    drawInnerShadow (g, shape, juce::Colours::black.withAlpha (0.30f), 4, { 2, 2 });

    g.setColour (juce::Colour (0xFFF2DFC4).withAlpha (0.22f));
    // A one-pixel light line, kept between the rounded corners and one pixel above the bottom: in
    // a row 36 high it covers 34 to 35.
    g.fillRect (juce::Rectangle<float> (hoverCorner, r.getBottom() - 2.0f, r.getWidth() - hoverCorner * 2.0f, 1.0f));
    return image;
}

juce::Image drawMixHandle()
{
    auto image = createPicture (mixHandleWidth, mixHandleHeight);
    juce::Graphics g (image);

    const auto body = capsule (mixCapsule);
    drawDropShadow (g, body, juce::Colours::black.withAlpha (0.45f), 3, { 2, 3 });
    drawDropShadow (g, body, juce::Colours::black.withAlpha (0.25f), 6, { 4, 6 });

    const auto r = mixCapsule;
    juce::ColourGradient fill (juce::Colour (0xFFC09B78), r.getX(), r.getY(), juce::Colour (0xFF4E3827), r.getX(), r.getBottom(), false);
    // Places the middle brown slightly above the centre, so the lower part has the longer fade
    // into dark.
    fill.addColour (0.45, juce::Colour (0xFF8E6C50));
    g.setGradientFill (fill);
    g.fillPath (body);

    // Toward the light the capsule is brighter.
    drawGloss (g, body, { r.getRight() - 9.0f, r.getY() + 6.0f }, 26.0f, 0.22f);

    // Lengthwise groove: a dark cut with a light lower edge.
    const auto grooveY = r.getCentreY() - 0.5f;
    const juce::Rectangle<float> groove { r.getX() + 10.0f, grooveY - 1.25f, r.getWidth() - 20.0f, 2.5f };
    g.setColour (juce::Colour (0xFFFFE4C4).withAlpha (0.28f));
    // The light copy goes down first, 1.2 pixels lower. The dark groove then covers all but its
    // bottom edge, which is left showing as the lit lip.
    g.fillRoundedRectangle (groove.translated (0.0f, 1.2f), 1.25f);
    g.setColour (juce::Colour (0xFF22170F).withAlpha (0.85f));
    g.fillRoundedRectangle (groove, 1.25f);

    // Highlight near the right end.
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (body);
        const juce::Point<float> hot { r.getRight() - 10.0f, r.getY() + 5.0f };
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.7f), hot, juce::Colours::white.withAlpha (0.0f), hot + juce::Point<float> (8.0f, 0.0f), true));
        // The spot's half width of 6.5 is less than the gradient's radius of 8, so its left and
        // right tips still have an alpha of about 0.13 instead of fading out completely.
        g.fillEllipse (juce::Rectangle<float> (13.0f, 6.0f).withCentre (hot));
    }

    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.strokePath (capsule (r.reduced (0.5f)), juce::PathStrokeType (1.0f));
    return image;
}

// The mode changes only where the knob sits; slot, knob size and colours are shared. It indexes
// toggleKnobLeft directly, so it must be a valid index of that array.
juce::Image drawModeToggle (int mode)
{
    auto image = createPicture (toggleWidth, toggleHeight);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat();

    // The slot: translucent dark, deeper at the top where its rim shades it.
    const auto slot = capsule (r);
    // One colour with two alphas, so whatever lies behind the slot shows through by a different
    // amount at the top and at the bottom.
    g.setGradientFill (juce::ColourGradient (juce::Colour ((juce::uint8) 18, 11, 6, (juce::uint8) toggleSlotAlphaTop), 0.0f, 0.0f, juce::Colour ((juce::uint8) 18, 11, 6, (juce::uint8) toggleSlotAlphaBottom), 0.0f, r.getBottom(), false));
    g.fillPath (slot);

    const juce::Rectangle<float> knobArea { toggleKnobLeft[mode], toggleKnobTop, toggleKnobLength, toggleKnobHeight };
    const auto knob = capsule (knobArea);
    drawDropShadow (g, knob, juce::Colours::black.withAlpha (0.16f), 2, { 1, 1 });

    juce::ColourGradient fill (juce::Colour (0xFFF4E8D6), knobArea.getX(), knobArea.getY(), juce::Colour (0xFFAE9373), knobArea.getX(), knobArea.getBottom(), false);
    fill.addColour (0.5, juce::Colour (0xFFD9C3A5));
    g.setGradientFill (fill);
    g.fillPath (knob);

    drawGloss (g, knob, { knobArea.getRight() - 6.0f, knobArea.getY() + 3.5f }, 9.0f, 0.55f);

    // Three grip lines in the middle of the knob.
    for (int i = -1; i <= 1; ++i)
    {
        const auto x = knobArea.getCentreX() + (float) i * 3.0f;
        g.setColour (juce::Colour (0xFF6D5540).withAlpha (0.55f));
        g.fillRect (juce::Rectangle<float> (x - 0.5f, knobArea.getY() + 4.0f, 1.0f, knobArea.getHeight() - 8.0f));
    }

    g.setColour (juce::Colour (0xFF4A3626));
    // Drawn last, over gloss and grip lines; an inset of half the 0.8 width keeps the outline
    // within the knob's area.
    g.strokePath (capsule (knobArea.reduced (0.4f)), juce::PathStrokeType (0.8f));
    return image;
}
} // namespace imagegen
