/*
 * Computes the curves and points that place the slab, knobs and handles. The slab exists as a
 * point test and as an outline, both derived from the same superellipse constants, so they
 * describe one silhouette. For the handles, getHandlePathPoint gives the control's path, and
 * createGrooveCentreLine shifts it by getHandleBallOffset to follow the visible ball. Everything
 * is calculated from the layout constants and the arguments, with no stored state.
 */
#include "Geometry.h"

namespace imagegen
{
namespace
{
/** Distance along one axis into a corner, 0 outside the corner zone. */
float cornerDepth (float value, float size, float limit) noexcept
{
    // Rises from 0 at the zone's inner end to 1 at the outer edge: with size 109.8, value 27.45
    // gives 0.75.
    if (value < size)
        return (size - value) / size;

    if (value > limit - size)
        return (value - (limit - size)) / size;

    return 0.0f;
}
} // namespace

bool isInsideSlab (float x, float y) noexcept
{
    using namespace layout;

    if (x < 0.0f || y < 0.0f || x > (float) maskWidth || y > (float) maskHeight)
        return false;

    const auto u = cornerDepth (x, cornerSize, (float) maskWidth);
    const auto v = cornerDepth (y, cornerSize, (float) maskHeight);

    // Zero depth on either axis means a straight side or the middle, where the bounds test above
    // is enough.
    if (u <= 0.0f || v <= 0.0f)
        return true;

    // On the diagonal, depths of 0.6 sum to about 0.84 and lie inside; depths of 0.7 sum to about
    // 1.09 and lie outside.
    return std::pow (u, cornerExponent) + std::pow (v, cornerExponent) <= 1.0f;
}

juce::Path createSlabOutline (float scale, juce::Point<float> origin)
{
    using namespace layout;
    constexpr int stepsPerCorner = 96;
    const auto w = (float) maskWidth;
    const auto h = (float) maskHeight;
    const auto r = cornerSize;

    // Corner centres and the quadrant each corner covers, clockwise from the top right.
    struct Corner
    {
        float cx, cy, sx, sy;
    };
    const Corner corners[] = { { w - r, r, 1.0f, -1.0f },
                               { w - r, h - r, 1.0f, 1.0f },
                               { r, h - r, -1.0f, 1.0f },
                               { r, r, -1.0f, -1.0f } };

    juce::Path path;
    bool first = true;

    for (int c = 0; c < 4; ++c)
    {
        const auto& corner = corners[c];

        for (int i = 0; i <= stepsPerCorner; ++i)
        {
            // Top-right corner runs from the top edge to the right edge, and so on clockwise.
            const auto t = (float) i / (float) stepsPerCorner * juce::MathConstants<float>::halfPi;
            // Swapping sine and cosine on every other corner keeps the walk clockwise, so the line
            // joining two corners is a straight side of the slab.
            const bool swapped = (c % 2) == 1;
            // Rounding can make the cosine at a quarter turn slightly negative, and a fractional
            // power of that would be NaN.
            const auto along = juce::jmax (0.0f, swapped ? std::cos (t) : std::sin (t));
            const auto across = juce::jmax (0.0f, swapped ? std::sin (t) : std::cos (t));
            // Raising sine and cosine to 2 / exponent makes the depths satisfy u^n + v^n = 1, the
            // limit used in isInsideSlab.
            const auto dx = std::pow (along, 2.0f / cornerExponent) * r * corner.sx;
            const auto dy = std::pow (across, 2.0f / cornerExponent) * r * corner.sy;
            const juce::Point<float> p { corner.cx + dx, corner.cy + dy };
            const auto scaled = p * scale + origin;

            if (first)
                path.startNewSubPath (scaled);
            else
                path.lineTo (scaled);

            first = false;
        }
    }

    path.closeSubPath();
    return path;
}

juce::Point<float> getKnobCentre (const layout::Line& line) noexcept
{
    return { line.arcCentreX + layout::knobOffsetX, line.arcCentreY + layout::knobOffsetY };
}

juce::Point<float> getHandlePathPoint (const layout::Line& line, bool tone, float p) noexcept
{
    using namespace layout;
    const auto startX = tone ? line.tonePathX : line.feedbackPathX;
    const auto startY = line.pathStartY;
    const auto endY = line.pathEndY;
    // Proportion 0 is at pathStartY, the lower end in the layout, and 1 at pathEndY. The two must
    // differ, as their distance is a divisor.
    p = juce::jlimit (0.0f, 1.0f, p);

    const auto y = startY + (endY - startY) * p;
    // Runs from -1 to 1 along the path; the clamp keeps rounding from putting a negative number
    // under the square root.
    const auto e = juce::jlimit (-1.0f, 1.0f, (y - (startY + endY) * 0.5f) / (std::abs (endY - startY) * 0.5f));
    const auto side = std::abs (startX - line.arcCentreX) < handleLeftBulgeLimit ? -1.0f : 1.0f;
    // Half an ellipse: no bulge at the ends, the full 20.066 in the middle. The first line's
    // feedback path lies 10.74 from the arc centre, so it bulges left, reaching x 129.934 at y
    // 191.5.
    return { startX + side * handleBulge * std::sqrt (1.0f - e * e), y };
}

juce::Point<float> getHandleBallOffset() noexcept
{
    using namespace layout;
    // Drawn into (int) (centre - size / 4) with (int) (size / 2) pixels: the truncation of the
    // position loses half a pixel on average.
    const auto drawnWidth = (float) (int) ((float) handleWidth * 0.5f);
    const auto drawnHeight = (float) (int) ((float) handleHeight * 0.5f);
    const auto ball = handleBall.getCentre();
    // Scales the ball's centre to the drawn size, then subtracts the quarter-size shift and the
    // average truncation: 19.5 * 23 / 47 - 11.75 - 0.5 is about -2.71 across, and 8.25 - 10.5 -
    // 0.5 = -2.75 down.
    return { ball.x * drawnWidth / (float) handleWidth - (float) handleWidth * 0.25f - 0.5f,
             ball.y * drawnHeight / (float) handleHeight - (float) handleHeight * 0.25f - 0.5f };
}

juce::Path createGrooveCentreLine (const layout::Line& line, bool tone)
{
    constexpr int steps = 96;
    const auto offset = getHandleBallOffset();
    juce::Path path;

    // Both ends are included, so the groove reaches the handle's extreme positions.
    for (int i = 0; i <= steps; ++i)
    {
        const auto p = getHandlePathPoint (line, tone, (float) i / (float) steps) + offset;

        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    return path;
}
} // namespace imagegen
