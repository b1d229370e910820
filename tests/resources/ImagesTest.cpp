#include "PictureTable.h"

#include "helpers/PictureComparison.h"

#include <BinaryData.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
int alphaAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha();
}

float luminance (juce::Colour c)
{
    return 0.299f * c.getRed() + 0.587f * c.getGreen() + 0.114f * c.getBlue();
}

/** The pixels whose alpha reaches threshold, as a bounding box (empty when none does). */
juce::Rectangle<int> opaqueBounds (const juce::Image& image, int threshold)
{
    juce::Rectangle<int> bounds;
    bool any = false;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (alphaAt (image, x, y) >= threshold)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                bounds = any ? bounds.getUnion (pixel) : pixel;
                any = true;
            }

    return bounds;
}

/** A colour channel decoded from an 8-bit premultiplied pixel is only known to within one
    premultiplied step, 255 / alpha. */
void expectColourNear (juce::Colour actual, int red, int green, int blue)
{
    const auto tolerance = 255.0f / (float) juce::jmax (1, (int) actual.getAlpha()) + 1.0f;
    EXPECT_NEAR (actual.getRed(), red, tolerance);
    EXPECT_NEAR (actual.getGreen(), green, tolerance);
    EXPECT_NEAR (actual.getBlue(), blue, tolerance);
}

constexpr juce::uint32 backdrop = 0xFF645240;

/** Background pixel under an editor position (the background has three times the size). */
juce::Colour backgroundAt (const juce::Image& background, juce::Point<float> editor)
{
    return background.getPixelAt ((int) (editor.x * 3.0f), (int) (editor.y * 3.0f));
}

/** Handle centre on a line's vertical handle path at proportion p, as the arc control places it:
    y runs from startY to endY; x bulges sideways by 24.38 x 0.7 + 3 = 20.066 along half an
    ellipse, to the left when the path lies within 15 px of the arc centre, else to the right. */
juce::Point<float> handleCentre (float pathX, float arcCentreX, float startY, float endY, float p)
{
    const auto y = startY + (endY - startY) * p;
    const auto e = juce::jlimit (-1.0f, 1.0f, (y - (startY + endY) * 0.5f) / (std::abs (endY - startY) * 0.5f));
    const auto side = std::abs (pathX - arcCentreX) < 15.0f ? -1.0f : 1.0f;
    return { pathX + side * 20.066f * std::sqrt (1.0f - e * e), y };
}

/** Where a handle picture's opaque part appears, in editor pixels, when the control draws it
    at half size centred on centre: into (int) (x - w / 4), (int) (y - h / 4), w / 2 x h / 2. */
juce::Point<float> drawnCentreOfOpaquePart (const juce::Image& picture, juce::Point<float> centre)
{
    const auto box = opaqueBounds (picture, 250).toFloat();
    const auto w = (float) picture.getWidth();
    const auto h = (float) picture.getHeight();
    const auto x0 = (float) (int) (centre.x - w * 0.25f);
    const auto y0 = (float) (int) (centre.y - h * 0.25f);
    return { x0 + box.getCentreX() * (float) (int) (w * 0.5f) / w, y0 + box.getCentreY() * (float) (int) (h * 0.5f) / h };
}

struct LineGeometry
{
    float arcCentreX, feedbackX, toneX, startY, endY;
    juce::Point<float> knobCentre;
    juce::Rectangle<int> noteBox;
};

// Arc centres, handle paths and note boxes of the four lines, editor pixels; the knob centre is
// the arc centre plus (24, 27).
const LineGeometry lineGeometry[] = {
    { 139.26f, 150.0f, 184.0f, 226.0f, 157.0f, { 163.26f, 189.99f }, { 73, 173, 40, 28 } },
    { 238.26f, 249.0f, 283.0f, 226.0f, 157.0f, { 262.26f, 189.99f }, { 313, 173, 40, 28 } },
    { 140.26f, 150.0f, 184.0f, 321.0f, 252.0f, { 164.26f, 284.99f }, { 73, 269, 40, 28 } },
    { 238.26f, 249.0f, 283.0f, 321.0f, 252.0f, { 262.26f, 284.99f }, { 313, 269, 40, 28 } },
};
} // namespace

//==============================================================================
TEST (Images, EveryPictureDecodesAtItsSizeAsEightBitRgba)
{
    for (const auto& picture : pictureTable)
    {
        SCOPED_TRACE (picture.identifier);
        int size = 0;
        const auto* data = reinterpret_cast<const unsigned char*> (BinaryData::getNamedResource (picture.identifier, size));
        ASSERT_NE (data, nullptr);
        ASSERT_GT (size, 33);

        // PNG header: IHDR's bit depth at byte 24 and colour type at byte 25 (6 = RGBA).
        EXPECT_EQ (data[24], 8);
        EXPECT_EQ (data[25], 6);

        const auto image = juce::ImageCache::getFromMemory (data, size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
        EXPECT_TRUE (image.hasAlphaChannel());
    }
}

//==============================================================================
TEST (PillMask, AlphaIsNonZeroExactlyOverTheSilhouette)
{
    const auto mask = loadEmbeddedPicture ("MORV_Main_pill_mask_png");
    ASSERT_EQ (mask.getWidth(), 350);
    ASSERT_EQ (mask.getHeight(), 386);

    // Outer rows are covered from pixel 100 to 249, outer columns from row 100 to 285.
    for (int x = 0; x < 350; ++x)
    {
        SCOPED_TRACE (x);
        const bool covered = x >= 100 && x <= 249;
        EXPECT_EQ (alphaAt (mask, x, 0) > 0, covered);
        EXPECT_EQ (alphaAt (mask, x, 385) > 0, covered);
    }

    for (int y = 0; y < 386; ++y)
    {
        SCOPED_TRACE (y);
        const bool covered = y >= 100 && y <= 285;
        EXPECT_EQ (alphaAt (mask, 0, y) > 0, covered);
        EXPECT_EQ (alphaAt (mask, 349, y) > 0, covered);
    }

    int mismatches = 0;

    for (int y = 0; y < 386; ++y)
        for (int x = 0; x < 350; ++x)
            if (alphaAt (mask, x, y) != alphaAt (mask, 349 - x, y) || alphaAt (mask, x, y) != alphaAt (mask, x, 385 - y))
                ++mismatches;

    EXPECT_EQ (mismatches, 0) << "the silhouette is symmetric left to right and top to bottom";

    // Solid inside: the middle row and column are fully covered, and so is the inner rectangle.
    for (int x = 0; x < 350; ++x)
        EXPECT_EQ (alphaAt (mask, x, 193), 255) << x;

    for (int y = 0; y < 386; ++y)
        EXPECT_EQ (alphaAt (mask, 175, y), 255) << y;

    // Corners flatter than circular arcs: a quarter circle of radius 100 would cover (30, 30),
    // 98.3 px from its centre (100, 100); this outline leaves it out but covers (40, 40).
    EXPECT_EQ (alphaAt (mask, 0, 0), 0);
    EXPECT_EQ (alphaAt (mask, 30, 30), 0);
    EXPECT_EQ (alphaAt (mask, 40, 40), 255);
}

//==============================================================================
TEST (ModePictures, KnobSitsAtItsModesPixelsInATranslucentSlot)
{
    struct Case
    {
        const char* identifier;
        int first, last;
    };
    const Case cases[] = { { "toggle_standard_2_png", 3, 31 }, { "toggle_alternating_2_png", 23, 51 }, { "toggle_offset_2_png", 43, 71 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.identifier);
        const auto image = loadEmbeddedPicture (c.identifier);
        ASSERT_TRUE (image.isValid());
        constexpr int middleRow = 10;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            SCOPED_TRACE (x);
            const auto alpha = alphaAt (image, x, middleRow);

            if (x >= c.first && x <= c.last)
            {
                EXPECT_GE (alpha, 240) << "opaque knob";
            }
            else if (x >= 4 && x <= 70)
            {
                EXPECT_LE (alpha, 130) << "the slot beside the knob stays translucent";
            }
        }

        // The slot away from the knob and its rim: translucent dark.
        for (int y = 3; y <= 17; ++y)
            for (int x = 6; x <= 68; ++x)
                if (x < c.first - 4 || x > c.last + 4)
                {
                    const auto colour = image.getPixelAt (x, y);
                    EXPECT_GE (colour.getAlpha(), 70) << x << ", " << y;
                    EXPECT_LE (colour.getAlpha(), 120) << x << ", " << y;
                    EXPECT_LT (luminance (colour), 60.0f) << x << ", " << y;
                }
    }
}

//==============================================================================
TEST (DropdownPictures, OpenListIsTranslucentBrownWithRoundedCorners)
{
    const auto first = loadEmbeddedPicture ("dropdown_open_1_png");
    const auto second = loadEmbeddedPicture ("dropdown_open_2_png");
    ASSERT_TRUE (first.isValid());
    ASSERT_TRUE (second.isValid());

    for (int y = 0; y < 508; ++y)
        for (int x = 0; x < 86; ++x)
            ASSERT_EQ (first.getPixelAt (x, y), second.getPixelAt (x, y)) << "both lists show the same picture";

    for (const juce::Point<int> p : { juce::Point<int> (43, 254), juce::Point<int> (10, 20), juce::Point<int> (75, 490) })
    {
        SCOPED_TRACE (p.toString());
        const auto colour = first.getPixelAt (p.x, p.y);
        EXPECT_EQ (colour.getAlpha(), 245);
        expectColourNear (colour, 111, 94, 77);
    }

    // Filling the picture: the middle of every edge is covered, the very corners are not.
    EXPECT_GT (alphaAt (first, 43, 0), 200);
    EXPECT_GT (alphaAt (first, 0, 254), 200);
    EXPECT_GT (alphaAt (first, 85, 254), 200);
    EXPECT_GT (alphaAt (first, 43, 507), 200);

    for (const juce::Point<int> corner : { juce::Point<int> (0, 0), juce::Point<int> (85, 0), juce::Point<int> (0, 507), juce::Point<int> (85, 507) })
        EXPECT_LT (alphaAt (first, corner.x, corner.y), 40) << corner.toString();

    // The rim is a little lighter than the fill.
    EXPECT_GT (luminance (first.getPixelAt (1, 254)), luminance (first.getPixelAt (43, 254)));
}

TEST (DropdownPictures, HoveredRowIsAFaintWarmHighlight)
{
    const auto image = loadEmbeddedPicture ("dropdown_note_hovered_fixed_png");
    ASSERT_TRUE (image.isValid());

    for (const juce::Point<int> p : { juce::Point<int> (39, 18), juce::Point<int> (60, 25), juce::Point<int> (30, 12) })
    {
        SCOPED_TRACE (p.toString());
        const auto colour = image.getPixelAt (p.x, p.y);
        EXPECT_EQ (colour.getAlpha(), 20);
        expectColourNear (colour, 115, 77, 38);
    }

    // Inner shadow along the upper and left edges; a light line along the lower edge.
    EXPECT_GT (alphaAt (image, 39, 1), 20);
    EXPECT_GT (alphaAt (image, 1, 18), 20);
    EXPECT_LT (luminance (image.getPixelAt (39, 1)), 60.0f);
    EXPECT_GT (luminance (image.getPixelAt (39, 34)), luminance (image.getPixelAt (39, 18)) + 40.0f);
    EXPECT_EQ (alphaAt (image, 0, 0), 0);
}

//==============================================================================
TEST (HandlePictures, OpaquePartsFillTheirBoxes)
{
    struct Case
    {
        const char* identifier;
        juce::Rectangle<int> box;
    };
    // Balls at pixels 5 to 33 across and 2 to 30 down; the mix capsule at 5 to 58 and 2 to 24.
    const Case cases[] = {
        { "feedback_handle_1_0_position_png", { 5, 2, 29, 29 } },
        { "feedback_handle_2_0_position_png", { 5, 2, 29, 29 } },
        { "feedback_handle_3_0_position_png", { 5, 2, 29, 29 } },
        { "feedback_handle_4_0_position_png", { 5, 2, 29, 29 } },
        { "tone_handle_1_0_position_png", { 5, 2, 29, 29 } },
        { "tone_handle_2_0_position_png", { 5, 2, 29, 29 } },
        { "tone_handle_3_0_position_png", { 5, 2, 29, 29 } },
        { "tone_handle_4_0_position_png", { 5, 2, 29, 29 } },
        { "bottom_slider_handle_png", { 5, 2, 54, 23 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.identifier);
        const auto image = loadEmbeddedPicture (c.identifier);
        ASSERT_TRUE (image.isValid());

        const auto opaque = opaqueBounds (image, 250);
        EXPECT_TRUE (c.box.contains (opaque)) << opaque.toString();
        EXPECT_TRUE (opaque.contains (c.box.reduced (2))) << opaque.toString();

        // The soft shadow falls toward the lower right.
        const auto right = image.getPixelAt (c.box.getRight() + 1, c.box.getCentreY() + 3).getAlpha();
        const auto left = image.getPixelAt (c.box.getX() - 2, c.box.getCentreY() + 3).getAlpha();
        EXPECT_GT (right, left);
    }
}

TEST (IndicatorPictures, LightLineOnTheLowerLeftDiagonal)
{
    const char* const identifiers[] = { "knob_indicator_line_1_png", "knob_indicator_line_2_png", "knob_indicator_line_3_png", "knob_indicator_line_4_png" };

    for (int line = 0; line < 4; ++line)
    {
        SCOPED_TRACE (identifiers[line]);
        const auto image = loadEmbeddedPicture (identifiers[line]);
        ASSERT_TRUE (image.isValid());

        // The third picture's line sits 2 pixels further right.
        const auto cx = 47.5f + (line == 2 ? 2.0f : 0.0f);
        const auto cy = 48.0f;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (alphaAt (image, x, y) > 0)
                {
                    const auto dx = (float) x + 0.5f - cx;
                    const auto dy = (float) y + 0.5f - cy;
                    const auto along = (dy - dx) * 0.70710678f; // toward the lower left
                    const auto across = (dx + dy) * 0.70710678f;
                    EXPECT_GE (along, 20.0f) << x << ", " << y;
                    EXPECT_LE (along, 46.0f) << x << ", " << y;
                    EXPECT_LE (std::abs (across), 2.5f) << x << ", " << y;
                }

        // Light grey and opaque in the middle of the line, 33 px from the centre.
        const auto middle = image.getPixelAt ((int) (cx - 33.0f * 0.70710678f), (int) (cy + 33.0f * 0.70710678f));
        EXPECT_GE (middle.getAlpha(), 200);
        EXPECT_GE (luminance (middle), 180.0f);
    }
}

//==============================================================================
TEST (BackgroundPicture, SlabOutlineIsThePillMaskScaledThreeTimesAt32And27)
{
    const auto background = loadEmbeddedPicture ("MORV_main_background_fixed_Glow_png");
    const auto mask = loadEmbeddedPicture ("MORV_Main_pill_mask_png");
    ASSERT_TRUE (background.isValid());
    ASSERT_TRUE (mask.isValid());

    const auto isBackdrop = [] (juce::Colour c, int tolerance)
    {
        const juce::Colour b (backdrop);
        return std::abs (c.getRed() - b.getRed()) <= tolerance && std::abs (c.getGreen() - b.getGreen()) <= tolerance
               && std::abs (c.getBlue() - b.getBlue()) <= tolerance && c.getAlpha() == 255;
    };

    // Beyond the slab the backdrop is plain.
    for (const juce::Point<int> p : { juce::Point<int> (0, 0), juce::Point<int> (1238, 0), juce::Point<int> (0, 1325), juce::Point<int> (1238, 1325), juce::Point<int> (620, 40), juce::Point<int> (40, 660), juce::Point<int> (1200, 660), juce::Point<int> (620, 1300) })
        EXPECT_EQ (background.getPixelAt (p.x, p.y), juce::Colour (backdrop)) << p.toString();

    int outsideChanged = 0, rimLikeBackdrop = 0, rimPixels = 0;

    for (int my = 0; my < 386; ++my)
    {
        for (int mx = 0; mx < 350; ++mx)
        {
            const auto alpha = alphaAt (mask, mx, my);
            const auto bx = (32 + mx) * 3;
            const auto by = (27 + my) * 3;

            if (alpha == 0)
            {
                // Not covered by the mask: each of the three by three background pixels is backdrop.
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = 0; dx < 3; ++dx)
                        if (! isBackdrop (background.getPixelAt (bx + dx, by + dy), 3))
                            ++outsideChanged;
            }
            else if (alpha == 255)
            {
                // Covered, near the outline: the slab's rim must stand out from the backdrop.
                const bool nearEdge = alphaAt (mask, juce::jmax (0, mx - 4), my) < 255 || alphaAt (mask, juce::jmin (349, mx + 4), my) < 255
                                      || alphaAt (mask, mx, juce::jmax (0, my - 4)) < 255 || alphaAt (mask, mx, juce::jmin (385, my + 4)) < 255;

                if (nearEdge)
                {
                    ++rimPixels;

                    if (isBackdrop (background.getPixelAt (bx + 1, by + 1), 6))
                        ++rimLikeBackdrop;
                }
            }
        }
    }

    EXPECT_EQ (outsideChanged, 0);
    EXPECT_GT (rimPixels, 1000);
    EXPECT_EQ (rimLikeBackdrop, 0);
}

TEST (BackgroundPicture, HandleBallsRunAlongRecessedGrooves)
{
    const auto background = loadEmbeddedPicture ("MORV_main_background_fixed_Glow_png");
    ASSERT_TRUE (background.isValid());

    const char* const feedback[] = { "feedback_handle_1_0_position_png", "feedback_handle_2_0_position_png", "feedback_handle_3_0_position_png", "feedback_handle_4_0_position_png" };
    const char* const tone[] = { "tone_handle_1_0_position_png", "tone_handle_2_0_position_png", "tone_handle_3_0_position_png", "tone_handle_4_0_position_png" };

    for (int line = 0; line < 4; ++line)
    {
        const auto& geometry = lineGeometry[line];

        for (const bool isTone : { false, true })
        {
            const auto handle = loadEmbeddedPicture (isTone ? tone[line] : feedback[line]);
            ASSERT_TRUE (handle.isValid());
            const auto pathX = isTone ? geometry.toneX : geometry.feedbackX;
            // The slab lies 9 px further out from the knob, or beyond the groove's ends.
            const auto outward = isTone ? 9.0f : -9.0f;

            for (int step = 0; step <= 10; ++step)
            {
                const auto p = (float) step / 10.0f;
                SCOPED_TRACE (testing::Message() << "line " << line + 1 << (isTone ? " tone" : " feedback") << " p " << p);
                const auto ball = drawnCentreOfOpaquePart (handle, handleCentre (pathX, geometry.arcCentreX, geometry.startY, geometry.endY, p));
                const auto groove = luminance (backgroundAt (background, ball));
                const auto away = step == 0 ? juce::Point<float> (0.0f, 9.0f) : step == 10 ? juce::Point<float> (0.0f, -9.0f)
                                                                                           : juce::Point<float> (outward, 0.0f);
                const auto slab = luminance (backgroundAt (background, ball + away));
                EXPECT_LT (groove + 25.0f, slab);
            }
        }
    }
}

TEST (BackgroundPicture, KnobCapsNoteBoxesAndMixChannelSitUnderTheirControls)
{
    const auto background = loadEmbeddedPicture ("MORV_main_background_fixed_Glow_png");
    const auto mixHandle = loadEmbeddedPicture ("bottom_slider_handle_png");
    ASSERT_TRUE (background.isValid());
    ASSERT_TRUE (mixHandle.isValid());

    for (int line = 0; line < 4; ++line)
    {
        SCOPED_TRACE (line + 1);
        const auto& geometry = lineGeometry[line];

        // A dark cap at the knob centre; plain slab 33 px above it, between the grooves' ends.
        const auto cap = luminance (backgroundAt (background, geometry.knobCentre));
        EXPECT_LT (cap + 25.0f, luminance (backgroundAt (background, geometry.knobCentre - juce::Point<float> (0.0f, 33.0f))));

        // The raised note box is darker than the slab beside it; its upper half is plain and a
        // light chevron sits in its lower half.
        const auto box = geometry.noteBox.toFloat();
        const auto body = luminance (backgroundAt (background, { box.getCentreX(), box.getY() + 8.0f }));
        EXPECT_LT (body + 25.0f, luminance (backgroundAt (background, { box.getRight() + 6.0f, box.getCentreY() })));

        float upperBrightest = 0.0f, lowerBrightest = 0.0f;

        for (float y = box.getY() + 4.0f; y < box.getBottom() - 3.0f; y += 1.0f / 3.0f)
        {
            for (float x = box.getX() + 4.0f; x < box.getRight() - 4.0f; x += 1.0f / 3.0f)
            {
                auto& brightest = y < box.getCentreY() ? upperBrightest : lowerBrightest;
                brightest = juce::jmax (brightest, luminance (backgroundAt (background, { x, y })));
            }
        }

        EXPECT_LT (upperBrightest, body + 30.0f);
        EXPECT_GT (lowerBrightest, body + 60.0f);
    }

    // The mix handle's capsule travels along the channel's groove: handle centre from x 149 to
    // 280 at y 348, drawn at half size into (int) (x - 17.75), (int) (348 - 9).
    for (int step = 0; step <= 10; ++step)
    {
        const auto x = 149.0f + 131.0f * (float) step / 10.0f;
        SCOPED_TRACE (x);
        const auto capsule = drawnCentreOfOpaquePart (mixHandle, { x, 348.0f });
        EXPECT_NEAR (capsule.y, 346.0f, 1.0f);
        const auto groove = luminance (backgroundAt (background, capsule));
        EXPECT_LT (groove + 25.0f, luminance (backgroundAt (background, { capsule.x, 333.0f })));
    }
}
