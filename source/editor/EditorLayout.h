#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Every pixel constant of the fixed-size editor, in editor pixels, origin top-left. */
namespace EditorLayout
{
constexpr int width = 413;
constexpr int height = 442;

/** Opaque brown painted when the background picture is missing (its backdrop colour). */
constexpr juce::uint32 backgroundFill = 0xFF645240;

/** The cream of the tempo text; the hover label and the note texts use it at 70 % alpha. */
inline juce::Colour creamText() { return juce::Colour::fromFloatRGBA (0.9002353f, 0.81925493f, 0.70933336f, 0.83f); }

/** Clicking here opens the maker's web page. */
inline const juce::Rectangle<int> logoArea { 191, 32, 70, 50 };
constexpr const char* webPagePath = "/ui";

// Note dropdowns: the closed boxes, the open lists (lines 3 and 4 open where 1 and 2 do) and
// the x of the list texts.
inline const std::array<juce::Rectangle<int>, 4> dropdownBounds { { { 73, 173, 40, 28 }, { 313, 173, 40, 28 }, { 73, 269, 40, 28 }, { 313, 269, 40, 28 } } };
inline const std::array<juce::Point<int>, 4> listPositions { { { 72, 122 }, { 312, 123 }, { 72, 122 }, { 312, 123 } } };
constexpr std::array<int, 4> listTextX { 78, 319, 78, 319 };

// An open list's rows.
constexpr int listRowHeight = 13;
constexpr float listTextOffset = 1.1f;
constexpr float listTextHeight = 10.8f;
constexpr int listHighlightInset = 4;

// The three arcs of a line share one rectangle, wide enough for the handles' sideways bulge.
inline const std::array<juce::Rectangle<int>, 4> arcBounds { { { 101, 147, 121, 89 }, { 200, 147, 121, 89 }, { 92, 235, 120, 89 }, { 200, 242, 121, 89 } } };

/** One line's arc geometry in editor pixels; handles run up the vertical paths from start y
    (value 0) to end y (value 1). */
struct ArcGeometry
{
    float centreX, centreY;
    float feedbackPathX, tonePathX;
    float startY, endY;
};

constexpr std::array<ArcGeometry, 4> arcGeometry { { { 139.26f, 162.99f, 150.0f, 184.0f, 226.0f, 157.0f },
                                                     { 238.26f, 162.99f, 249.0f, 283.0f, 226.0f, 157.0f },
                                                     { 140.26f, 257.99f, 150.0f, 184.0f, 321.0f, 252.0f },
                                                     { 238.26f, 257.99f, 249.0f, 283.0f, 321.0f, 252.0f } } };
constexpr float arcRadiusX = 24.38f;
constexpr float arcRadiusY = 70.6f;

// The hidden mode boxes; the visible toggles sit at their top-left corners at half picture size.
inline const std::array<juce::Rectangle<int>, 4> modeBoxBounds { { { 73, 206, 60, 20 }, { 313, 206, 60, 20 }, { 73, 302, 60, 20 }, { 313, 302, 60, 20 } } };

// The mix slider: its track starts at editor x 145 with the slider's top at 351 - handle / 2;
// the handle centre travels from 4 to 135 px along the 165-px track.
constexpr int mixTrackX = 145;
constexpr int mixTrackCentreY = 351;
constexpr int mixTrackWidth = 165;
constexpr int mixTrackHeight = 12;
constexpr int mixHandleStart = 4;
constexpr int mixHandleEnd = 135;

/** A picture's width and height as a control draws it, at half size; 0 x 0 without a picture. */
inline juce::Point<int> halfPictureSize (const juce::Image& picture)
{
    return picture.isValid() ? juce::Point<int> ((int) ((float) picture.getWidth() * 0.5f), (int) ((float) picture.getHeight() * 0.5f)) : juce::Point<int>();
}

/** The room left of the mix track that the handle needs at its start: 20 for the 71-px picture. */
inline int mixLeftPadding (const juce::Image& handle)
{
    return halfPictureSize (handle).x / 2 + 3;
}

inline const juce::Rectangle<int> hoverLabelBounds { 106, 350, 200, 24 };

// The banner fills the top strip, inset on every side.
constexpr int bannerStripHeight = 60;
constexpr int bannerInsetX = 10;
constexpr int bannerInsetY = 5;

/** The banner's bounds for an editor of the given size. */
inline juce::Rectangle<int> bannerBounds (int editorWidth, int editorHeight)
{
    const auto w = editorWidth - 2 * bannerInsetX;
    const auto h = (editorHeight < bannerStripHeight ? editorHeight : bannerStripHeight) - 2 * bannerInsetY;
    return { bannerInsetX, bannerInsetY, w > 0 ? w : 0, h > 0 ? h : 0 };
}

// The editor's timer and its opening animation.
constexpr int timerPeriodMs = 33;
constexpr int introTicks = 15;
constexpr float introStartFactor = 0.85f;
} // namespace EditorLayout
