#pragma once

#include <BinaryData.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

/** A picture of the embedded set, decoded as the editor decodes it. */
inline juce::Image loadEmbeddedPicture (const char* identifier)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (identifier, size);
    return data != nullptr && size > 0 ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

/** A transparent ARGB image to draw a reference picture into. */
inline juce::Image blankPicture (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

/** The largest difference of any premultiplied channel, compared as stored; images of another
    size differ by 256. */
inline int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 256;

    const auto ca = a.convertedToFormat (juce::Image::ARGB);
    const auto cb = b.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData da (ca, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (cb, juce::Image::BitmapData::readOnly);
    int largest = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto* pa = da.getPixelPointer (x, y);
            const auto* pb = db.getPixelPointer (x, y);

            for (int channel = 0; channel < 4; ++channel)
                largest = juce::jmax (largest, std::abs ((int) pa[channel] - (int) pb[channel]));
        }

    return largest;
}

/** Passes when no channel differs by more than tolerance. Otherwise writes name-actual.png,
    name-expected.png and name-difference.png into picture-failures/ under the working
    directory and names the folder in the failure. The difference picture is opaque: each
    colour is the larger of that channel's and alpha's difference, times 4. */
inline testing::AssertionResult picturesMatch (const juce::Image& actual, const juce::Image& expected, int tolerance, const juce::String& name)
{
    const auto difference = largestChannelDifference (actual, expected);

    if (difference <= tolerance)
        return testing::AssertionSuccess();

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("picture-failures");
    folder.createDirectory();

    const auto write = [&folder, &name] (const juce::Image& image, const char* suffix)
    {
        const auto file = folder.getChildFile (name + "-" + suffix + ".png");
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    };

    write (actual, "actual");
    write (expected, "expected");

    if (actual.getBounds() == expected.getBounds())
    {
        juce::Image diff (juce::Image::ARGB, actual.getWidth(), actual.getHeight(), true);

        for (int y = 0; y < actual.getHeight(); ++y)
            for (int x = 0; x < actual.getWidth(); ++x)
            {
                const auto a = actual.getPixelAt (x, y).getPixelARGB();
                const auto e = expected.getPixelAt (x, y).getPixelARGB();
                const auto alpha = std::abs ((int) a.getAlpha() - (int) e.getAlpha());
                const auto amplified = [alpha] (int channelA, int channelE)
                { return (juce::uint8) juce::jmin (255, 4 * juce::jmax (alpha, std::abs (channelA - channelE))); };
                diff.setPixelAt (x, y, juce::Colour (amplified (a.getRed(), e.getRed()), amplified (a.getGreen(), e.getGreen()), amplified (a.getBlue(), e.getBlue()), (juce::uint8) 255));
            }

        write (diff, "difference");
    }

    return testing::AssertionFailure() << name << ": a channel differs by " << difference << " (tolerance " << tolerance
                                       << "); pictures in " << folder.getFullPathName();
}
