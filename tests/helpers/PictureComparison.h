#pragma once

#include "helpers/EmbeddedPicture.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

/** A transparent ARGB image to draw a reference picture into. */
inline juce::Image blankPicture (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

/** Where failing picture tests leave their images for a person to look at: picture-failures/
    in the test's working directory (the build's tests folder under CTest). */
inline juce::File pictureFailureFolder()
{
    return juce::File::getCurrentWorkingDirectory().getChildFile ("picture-failures");
}

inline void writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

/** Largest difference of any channel (alpha and premultiplied colour) between two pixels. */
inline int channelDifference (juce::PixelARGB a, juce::PixelARGB b)
{
    return juce::jmax (std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
}

/** Reads a picture's pixels as stored: premultiplied ARGB, other formats converted first. */
class StoredPixels
{
public:
    explicit StoredPixels (const juce::Image& image)
        : argb (image.convertedToFormat (juce::Image::ARGB)), data (argb, juce::Image::BitmapData::readOnly)
    {
    }

    juce::PixelARGB at (int x, int y) const { return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y)); }

private:
    juce::Image argb;
    juce::Image::BitmapData data;
};

/** How far two pictures of one size are apart, compared as stored. */
struct PictureDifference
{
    int differingPixels = 0; // pixels with a channel off by more than the tolerance
    int largest = 0; // largest channel difference of any pixel
    juce::Point<int> firstDiffering { -1, -1 };
};

inline PictureDifference measureDifference (const juce::Image& a, const juce::Image& b, int channelTolerance)
{
    jassert (a.getBounds() == b.getBounds());
    const StoredPixels pa (a), pb (b);
    PictureDifference result;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto d = channelDifference (pa.at (x, y), pb.at (x, y));
            result.largest = juce::jmax (result.largest, d);

            if (d > channelTolerance && result.differingPixels++ == 0)
                result.firstDiffering = { x, y };
        }

    return result;
}

/** The largest channel difference of any pixel, compared as stored; pictures of different sizes
    differ by 256. */
inline int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    return a.getBounds() == b.getBounds() ? measureDifference (a, b, 0).largest : 256;
}

/** An opaque picture of where two pictures differ, over both their areas: black where they are
    equal, grey rising eight steps per step of difference up to the tolerance, red beyond it and
    where only one of them has a pixel. */
inline juce::Image differencePicture (const juce::Image& actual, const juce::Image& expected, int channelTolerance = 0)
{
    const auto area = actual.getBounds().getUnion (expected.getBounds());
    juce::Image result (juce::Image::ARGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), true);
    const StoredPixels pa (actual), pe (expected);

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto inBoth = actual.getBounds().contains (x, y) && expected.getBounds().contains (x, y);
            const auto d = inBoth ? channelDifference (pa.at (x, y), pe.at (x, y)) : 256;
            result.setPixelAt (x, y, d > channelTolerance ? juce::Colours::red : juce::Colour::greyLevel ((float) juce::jmin (255, 8 * d) / 255.0f));
        }

    return result;
}

/** Writes name-actual.png, name-expected.png and name-difference.png (those that exist) into
    pictureFailureFolder() and returns where they are, for the failure message. */
inline juce::String writeFailurePictures (const juce::String& name, const juce::Image& actual, const juce::Image& expected, int channelTolerance = 0)
{
    const auto folder = pictureFailureFolder();
    const auto stem = juce::File::createLegalFileName (name.replaceCharacter (' ', '_'));

    if (actual.isValid())
        writePng (actual, folder.getChildFile (stem + "-actual.png"));

    if (expected.isValid())
        writePng (expected, folder.getChildFile (stem + "-expected.png"));

    if (actual.isValid() && expected.isValid())
        writePng (differencePicture (actual, expected, channelTolerance), folder.getChildFile (stem + "-difference.png"));

    return folder.getChildFile (stem + "-*.png").getFullPathName();
}

/** Compares two pictures pixel by pixel as stored (premultiplied ARGB). A pixel differs when any
    channel is off by more than channelTolerance; the pictures match when they have one size and
    at most maxDifferingPixels differ. On a mismatch the pictures are written by
    writeFailurePictures() and the failure says where. */
inline testing::AssertionResult picturesMatch (const juce::Image& actual, const juce::Image& expected, const juce::String& name, int channelTolerance = 0, int maxDifferingPixels = 0)
{
    if (! expected.isValid())
        return testing::AssertionFailure() << "no expected picture for " << name << "; actual in " << writeFailurePictures (name, actual, expected, channelTolerance);

    if (actual.getBounds() != expected.getBounds())
        return testing::AssertionFailure() << name << ": size " << actual.getWidth() << " x " << actual.getHeight() << " instead of "
                                           << expected.getWidth() << " x " << expected.getHeight() << "; pictures in "
                                           << writeFailurePictures (name, actual, expected, channelTolerance);

    const auto difference = measureDifference (actual, expected, channelTolerance);

    if (difference.differingPixels <= maxDifferingPixels)
        return testing::AssertionSuccess();

    const auto first = difference.firstDiffering;
    const auto a = StoredPixels (actual).at (first.x, first.y);
    const auto e = StoredPixels (expected).at (first.x, first.y);

    return testing::AssertionFailure() << name << ": " << difference.differingPixels << " pixels differ by more than " << channelTolerance
                                       << " (worst " << difference.largest << "), first at (" << first.toString() << ")"
                                       << ": 0x" << juce::String::toHexString ((int) a.getInARGBMaskOrder()) << ", expected 0x"
                                       << juce::String::toHexString ((int) e.getInARGBMaskOrder())
                                       << "; pictures in " << writeFailurePictures (name, actual, expected, channelTolerance);
}

/** Both pictures ARGB and every stored pixel the same. */
inline testing::AssertionResult samePixels (const juce::Image& actual, const juce::Image& expected, const juce::String& name)
{
    if (! actual.isARGB() || ! expected.isARGB())
        return testing::AssertionFailure() << name << ": both images must be ARGB";

    return picturesMatch (actual, expected, name);
}
