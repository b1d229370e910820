#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

/** Where failing picture tests leave their actual and difference images. */
inline juce::File pictureFailureFolder()
{
    return juce::File::getCurrentWorkingDirectory().getChildFile ("picture-failures");
}

inline void writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** Compares two pictures pixel by pixel (unpremultiplied ARGB). A pixel differs when any channel
    is off by more than channelTolerance; the pictures match when at most maxDifferingPixels
    differ. On a mismatch the actual picture and a difference picture (differing pixels red,
    the rest a faint copy of the reference) are written under pictureFailureFolder(). */
inline testing::AssertionResult picturesMatch (const juce::Image& actual, const juce::Image& reference, const juce::String& name, int channelTolerance, int maxDifferingPixels)
{
    if (! reference.isValid())
    {
        writePng (actual, pictureFailureFolder().getChildFile (name + "-actual.png"));
        return testing::AssertionFailure() << "no reference picture for " << name << "; actual written to " << pictureFailureFolder().getFullPathName();
    }

    if (actual.getBounds() != reference.getBounds())
        return testing::AssertionFailure() << name << ": size " << actual.getWidth() << " x " << actual.getHeight() << " instead of " << reference.getWidth() << " x " << reference.getHeight();

    juce::Image difference (juce::Image::ARGB, actual.getWidth(), actual.getHeight(), true);
    int differing = 0;
    int worst = 0;

    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto a = actual.getPixelAt (x, y);
            const auto r = reference.getPixelAt (x, y);
            const auto delta = juce::jmax (std::abs (a.getAlpha() - r.getAlpha()),
                                           std::abs (a.getRed() - r.getRed()),
                                           std::abs (a.getGreen() - r.getGreen()),
                                           std::abs (a.getBlue() - r.getBlue()));
            worst = juce::jmax (worst, delta);
            if (delta > channelTolerance)
            {
                ++differing;
                difference.setPixelAt (x, y, juce::Colours::red);
            }
            else
            {
                difference.setPixelAt (x, y, r.withMultipliedAlpha (0.25f));
            }
        }

    if (differing <= maxDifferingPixels)
        return testing::AssertionSuccess();

    const auto folder = pictureFailureFolder();
    writePng (actual, folder.getChildFile (name + "-actual.png"));
    writePng (difference, folder.getChildFile (name + "-difference.png"));
    return testing::AssertionFailure() << name << ": " << differing << " pixels differ by more than " << channelTolerance
                                       << " (worst " << worst << "); actual and difference pictures in " << folder.getFullPathName();
}
