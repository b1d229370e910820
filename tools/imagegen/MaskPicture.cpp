#include "Geometry.h"
#include "Pictures.h"

namespace imagegen
{
juce::Image drawPillMask()
{
    using namespace layout;
    juce::Image image (juce::Image::ARGB, maskWidth, maskHeight, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    constexpr int n = maskSupersampling;

    // Coverage counted on a fine grid, so a pixel the outline does not reach stays exactly 0.
    // Each pixel is measured in the top-left quarter, so the four quarters mirror exactly.
    for (int y = 0; y < maskHeight; ++y)
    {
        for (int x = 0; x < maskWidth; ++x)
        {
            const auto fx = juce::jmin (x, maskWidth - 1 - x);
            const auto fy = juce::jmin (y, maskHeight - 1 - y);
            int covered = 0;

            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                    if (isInsideSlab ((float) fx + ((float) sx + 0.5f) / (float) n, (float) fy + ((float) sy + 0.5f) / (float) n))
                        ++covered;

            const auto alpha = (juce::uint8) ((covered * 255 + n * n / 2) / (n * n));
            const auto shade = juce::Colour (maskColour).darker (0.25f * (float) y / (float) maskHeight);
            pixels.setPixelColour (x, y, shade.withAlpha (covered > 0 ? juce::jmax ((juce::uint8) 1, alpha) : (juce::uint8) 0));
        }
    }

    return image;
}
} // namespace imagegen
