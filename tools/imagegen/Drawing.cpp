/*
 * Supplies the painting, text, texture and PNG steps from which pictures are built. A caller makes
 * a blank image, paints on it through a juce::Graphics with the shadow and gradient helpers, may
 * then roughen it with addSurfaceTexture, and saves it. The texture changes pixels already
 * present, so it has to come after the painting it should affect. The functions share no state,
 * and the noise depends only on position and seed. An unreadable font ends the process, while a
 * failed write is reported to the caller.
 */
#include "Drawing.h"

namespace imagegen
{
juce::Image createPicture (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

// The shadow is cast by a large rectangle with the shape cut out of it, and clipping to the shape
// keeps only what falls inward. The saved state gives the caller its old clip region back.
void drawInnerShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset)
{
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);

    // Keeps the rectangle's outer rim so far off that its own fade cannot reach the shape: radius
    // 5 with offset (2, 3) gives 10 + 2 + 3 + 4 = 19.
    const auto margin = (float) (radius * 2 + std::abs (offset.x) + std::abs (offset.y) + 4);
    juce::Path outside;
    outside.addRectangle (shape.getBounds().expanded (margin));
    outside.addPath (shape);
    // Even-odd filling turns the shape into a hole; with non-zero winding it could be filled too
    // and cast nothing inward.
    outside.setUsingNonZeroWinding (false);

    juce::DropShadow (colour, radius, offset).drawForPath (g, outside);
}

void drawDropShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset)
{
    juce::DropShadow (colour, radius, offset).drawForPath (g, shape);
}

void fillWithGradient (juce::Graphics& g, const juce::Path& shape, juce::Colour fromColour, juce::Point<float> from, juce::Colour toColour, juce::Point<float> to)
{
    g.setGradientFill (juce::ColourGradient (fromColour, from, toColour, to, false));
    g.fillPath (shape);
}

juce::Font loadFont (const char* fontFile)
{
    juce::MemoryBlock data;

    if (! juce::File (fontFile).loadFileAsData (data) || data.getSize() == 0)
    {
        std::fprintf (stderr, "cannot read font %s\n", fontFile);
        std::exit (1);
    }

    return juce::Font (juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()));
}

juce::Path createCapitalsPath (const juce::Font& font, const juce::String& text, float tracking, float centreX, float top, float bottom)
{
    // Lay the text out large so the glyph outlines keep their detail, then scale it down.
    auto big = font.withHeight (200.0f);
    // A lone H gives the capital height, as the real text may hold glyphs that rise or drop beyond
    // it. The font must have an outline for H, because its height is a divisor below.
    juce::Path capital;
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (big, "H", 0.0f, 0.0f);
        glyphs.createPath (capital);
    }
    const auto capHeight = capital.getBounds().getHeight();
    // JUCE takes kerning as a share of the font height, so tracking is converted: with capitals
    // 140 high, 0.1 becomes 14 units, or 0.07 of 200.
    big.setExtraKerningFactor (tracking * capHeight / 200.0f);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (big, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);

    const auto scale = (bottom - top) / capHeight;
    const auto bounds = path.getBounds();
    // Capitals stand on the baseline (y 0) and reach up to -capHeight.
    path.applyTransform (juce::AffineTransform::translation (-bounds.getCentreX(), capHeight)
                             .scaled (scale)
                             .translated (centreX, top));
    return path;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // Encoding in memory first means that a failed encoding leaves the existing file untouched.
    juce::MemoryOutputStream png;

    if (! juce::PNGImageFormat().writeImageToStream (image, png) || ! file.replaceWithData (png.getData(), png.getDataSize()))
    {
        std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
        return false;
    }

    return true;
}

namespace
{
juce::uint32 hash (juce::uint32 x, juce::uint32 y, juce::uint32 seed) noexcept
{
    auto h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float unitNoise (int x, int y, juce::uint32 seed) noexcept
{
    // The low 16 bits give a value from 0 to 1, both included. Negative coordinates wrap to large
    // unsigned ones, which is well defined.
    return (float) (hash ((juce::uint32) x, (juce::uint32) y, seed) & 0xffffu) / 65535.0f;
}

float smoothNoise (float x, float y, juce::uint32 seed) noexcept
{
    const auto x0 = (int) std::floor (x);
    const auto y0 = (int) std::floor (y);
    auto fx = x - (float) x0;
    auto fy = y - (float) y0;
    // Smoothstep flattens the blend at the lattice points, so cell borders leave no visible
    // creases; 0.25 becomes 0.15625.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const auto top = juce::jmap (fx, unitNoise (x0, y0, seed), unitNoise (x0 + 1, y0, seed));
    const auto bottom = juce::jmap (fx, unitNoise (x0, y0 + 1, seed), unitNoise (x0 + 1, y0 + 1, seed));
    return juce::jmap (fy, top, bottom);
}
} // namespace

void addSurfaceTexture (juce::Image& image, const juce::Path& shape, float grainAmount, float mottleAmount, float mottleScale, juce::uint32 seed)
{
    // Antialiased coverage weights the texture so that it fades at the rim. The inner block
    // finishes the drawing before the mask is read.
    juce::Image coverage (juce::Image::SingleChannel, image.getWidth(), image.getHeight(), true);
    {
        juce::Graphics g (coverage);
        g.setColour (juce::Colours::white);
        g.fillPath (shape);
    }

    const juce::Image::BitmapData mask (coverage, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto weight = (float) *mask.getPixelPointer (x, y) / 255.0f;

            if (weight <= 0.0f)
                continue;

            const auto fx = (float) x / mottleScale;
            const auto fy = (float) y / mottleScale;
            // Two noise layers, the second 2.7 times finer, sum to 0..1 and are centred on 0.
            // Separate seeds keep the layers and the grain from repeating each other.
            const auto mottle = smoothNoise (fx, fy, seed) * 0.6f + smoothNoise (fx * 2.7f, fy * 2.7f, seed + 1) * 0.4f - 0.5f;
            const auto grain = unitNoise (x, y, seed + 2) - 0.5f;
            const auto delta = weight * (grain * grainAmount + mottle * mottleAmount);

            auto c = pixels.getPixelColour (x, y);
            // One delta, in 8-bit levels, goes to all three channels, so mainly brightness
            // changes. Clamping before the cast stops wrap-around: 250 + 8 gives 255, not 2.
            const auto shift = [delta] (juce::uint8 v)
            { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) v + delta)); };
            pixels.setPixelColour (x, y, juce::Colour (shift (c.getRed()), shift (c.getGreen()), shift (c.getBlue()), c.getAlpha()));
        }
    }
}
} // namespace imagegen
