/*
 * Reads two ARGB images from raw pixel memory and passes only when every stored value is
 * identical. Size and format are settled first, since the pixel walk relies on both. One pass
 * counts the differing pixels, notes the first and paints the difference picture; PNGs are written
 * after it, so a size or format failure leaves none.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

/** Compares two images' stored (premultiplied) pixels exactly. On a difference it writes the
    actual and expected images and an amplified difference picture as PNGs into
    "picture-failures" under the working directory, and names them in the failure message. */
inline testing::AssertionResult samePixels (const juce::Image& actual, const juce::Image& expected, const juce::String& name)
{
    if (actual.getBounds() != expected.getBounds())
        return testing::AssertionFailure() << name << ": size " << actual.getWidth() << " x " << actual.getHeight()
                                           << ", expected " << expected.getWidth() << " x " << expected.getHeight();

    // The loop below casts pixel memory to PixelARGB, which would misread another format's layout.
    // Two null images have equal bounds and fail here, as neither is ARGB.
    if (! actual.isARGB() || ! expected.isARGB())
        return testing::AssertionFailure() << name << ": both images must be ARGB";

    const juce::Image::BitmapData a (actual, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData e (expected, juce::Image::BitmapData::readOnly);
    juce::Image difference (juce::Image::ARGB, actual.getWidth(), actual.getHeight(), true);
    int differing = 0;
    juce::String first;

    for (int y = 0; y < actual.getHeight(); ++y)
    {
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto pa = *reinterpret_cast<const juce::PixelARGB*> (a.getPixelPointer (x, y));
            const auto pe = *reinterpret_cast<const juce::PixelARGB*> (e.getPixelPointer (x, y));

            if (pa.getNativeARGB() == pe.getNativeARGB())
                continue;

            if (differing++ == 0)
                first << " first at (" << x << ", " << y << "): 0x" << juce::String::toHexString ((int) pa.getInARGBMaskOrder())
                      << ", expected 0x" << juce::String::toHexString ((int) pe.getInARGBMaskOrder());

            // Each channel's difference times 32, so a step of one is plain to see.
            const auto amplified = [] (int u, int v)
            { return (juce::uint8) juce::jmin (255, std::abs (u - v) * 32); };
            // Equal pixels were skipped and stay transparent. Red 100 against 103 gives 96, and a
            // difference of 8 or more saturates at 255. Alpha is at least 64, so a pixel whose
            // alpha agrees still shows.
            difference.setPixelAt (x, y, juce::Colour (amplified (pa.getRed(), pe.getRed()), amplified (pa.getGreen(), pe.getGreen()), amplified (pa.getBlue(), pe.getBlue()), (juce::uint8) juce::jmax ((juce::uint8) 64, amplified (pa.getAlpha(), pe.getAlpha()))));
        }
    }

    if (differing == 0)
        return testing::AssertionSuccess();

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("picture-failures");
    folder.createDirectory();
    // Characters such as a slash are dropped, so any test name gives plain files in this folder.
    const auto stem = juce::File::createLegalFileName (name.replaceCharacter (' ', '_'));

    const auto write = [&] (const juce::Image& image, const juce::String& suffix)
    {
        const auto file = folder.getChildFile (stem + suffix + ".png");
        // FileOutputStream appends to an existing file, so an older picture has to go first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    };

    write (actual, "-actual");
    write (expected, "-expected");
    write (difference, "-difference");

    return testing::AssertionFailure() << name << ": " << differing << " pixels differ;" << first
                                       << "; pictures in " << folder.getFullPathName() << " (" << stem << "-*.png)";
}
