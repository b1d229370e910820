#pragma once

#include <juce_graphics/juce_graphics.h>

/** Painting helpers shared by the pictures. */
namespace imagegen
{
/** A transparent ARGB picture of the given size. */
juce::Image createPicture (int width, int height);

/** Darkens (or lightens) the inside of a shape along the edges that face away from offset,
    as if the shape's rim cast a soft shadow of the given colour into it. */
void drawInnerShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset);

/** A soft shadow of the shape outside it, moved by offset. */
void drawDropShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset);

/** Fills a shape with a linear gradient running from `from` to `to`. */
void fillWithGradient (juce::Graphics& g, const juce::Path& shape, juce::Colour fromColour, juce::Point<float> from, juce::Colour toColour, juce::Point<float> to);

/** A font read from a font file, so the pictures do not depend on the system's font choice. */
juce::Font loadFont (const char* fontFile);

/** The outline of a line of text, scaled so that its capitals span top to bottom and centred
    horizontally on centreX. tracking is extra space between letters, in capital heights. */
juce::Path createCapitalsPath (const juce::Font& font, const juce::String& text, float tracking, float centreX, float top, float bottom);

/** Writes image as a PNG file, replacing the file; false (with a message) on failure. */
bool writePng (const juce::Image& image, const juce::File& file);

/** Adds fine grain and a soft mottle to the pixels of image inside shape; a fixed seed keeps
    the picture the same on every run. */
void addSurfaceTexture (juce::Image& image, const juce::Path& shape, float grainAmount, float mottleAmount, float mottleScale, juce::uint32 seed);
} // namespace imagegen
