#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

/** Where a failed picture check leaves its images for a person to look at: a folder beside the
    test output (CTest runs the tests in the build's tests folder). */
namespace PictureFailure
{
inline juce::File folder()
{
    return juce::File::getCurrentWorkingDirectory().getChildFile ("failed-pictures");
}

/** Opaque image of the absolute per-channel difference, so unchanged pixels are black. */
inline juce::Image difference (const juce::Image& actual, const juce::Image& expected)
{
    const auto w = juce::jmax (actual.getWidth(), expected.getWidth());
    const auto h = juce::jmax (actual.getHeight(), expected.getHeight());
    juce::Image result (juce::Image::RGB, w, h, true);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto a = actual.getPixelAt (x, y);
            const auto e = expected.getPixelAt (x, y);
            const auto channel = [] (juce::uint8 p, juce::uint8 q)
            { return (juce::uint8) std::abs ((int) p - (int) q); };
            result.setPixelAt (x,
                               y,
                               juce::Colour (channel (a.getRed(), e.getRed()),
                                             channel (a.getGreen(), e.getGreen()),
                                             channel (a.getBlue(), e.getBlue())));
        }

    return result;
}

/** Writes <name>-actual.png and <name>-difference.png and returns the folder for the message. */
inline juce::String save (const juce::String& name, const juce::Image& actual, const juce::Image& expected)
{
    const auto dir = folder();
    dir.createDirectory();

    const auto write = [&dir] (const juce::String& fileName, const juce::Image& image)
    {
        const auto file = dir.getChildFile (fileName);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    };

    write (name + "-actual.png", actual);
    write (name + "-difference.png", difference (actual, expected));
    return dir.getFullPathName();
}
} // namespace PictureFailure
