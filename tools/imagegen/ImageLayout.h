#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every position and size the picture generator uses, and the pictures' main colours; the
    shading inside each picture is set where it is painted. Positions are editor pixels
    (the editor is 413 x 442) unless a name says otherwise; the background is drawn at three
    times that size. The editor's own EditorLayout.h holds the same layout for the controls. */
namespace imagegen::layout
{
constexpr int editorWidth = 413;
constexpr int editorHeight = 442;
constexpr int backgroundScale = 3;

//==============================================================================
// Slab silhouette: the pill mask picture, placed at (maskX, maskY) at its own size.
constexpr int maskX = 32;
constexpr int maskY = 27;
constexpr int maskWidth = 350;
constexpr int maskHeight = 386;

/** Corners are superellipse quarters of this size and exponent: below 2 they are flatter than
    circular arcs, and with these values the outer rows and columns are covered from pixel 100. */
constexpr float cornerSize = 109.8f;
constexpr float cornerExponent = 1.7f;
constexpr int maskSupersampling = 16;

//==============================================================================
// One delay line: its arc centre, the handle paths, its note box, mode toggle and note list.
struct Line
{
    float arcCentreX, arcCentreY;
    float feedbackPathX, tonePathX;
    float pathStartY, pathEndY;
    juce::Rectangle<int> noteBox;
    juce::Point<int> modeToggle;
    juce::Rectangle<int> listBounds;
    int textX;
};

inline const Line lines[4] = {
    { 139.26f, 162.99f, 150.0f, 184.0f, 226.0f, 157.0f, { 73, 173, 40, 28 }, { 73, 206 }, { 72, 122, 42, 253 }, 78 },
    { 238.26f, 162.99f, 249.0f, 283.0f, 226.0f, 157.0f, { 313, 173, 40, 28 }, { 313, 206 }, { 312, 123, 42, 253 }, 319 },
    { 140.26f, 257.99f, 150.0f, 184.0f, 321.0f, 252.0f, { 73, 269, 40, 28 }, { 73, 302 }, { 72, 122, 42, 253 }, 78 },
    { 238.26f, 257.99f, 249.0f, 283.0f, 321.0f, 252.0f, { 313, 269, 40, 28 }, { 313, 302 }, { 312, 123, 42, 253 }, 319 },
};

/** The volume knob's indicator is centred this far from the arc centre. */
constexpr float knobOffsetX = 24.0f;
constexpr float knobOffsetY = 27.0f;
constexpr float knobCapDiameter = 47.0f;
constexpr float knobWellDiameter = 55.0f;

/** The handle path's sideways bulge: radius x 24.38 x 0.7 + 3. */
constexpr float handlePathRadiusX = 24.38f;
constexpr float handleBulge = handlePathRadiusX * 0.7f + 3.0f;
/** A path within this distance of the arc centre bulges to the left, else to the right. */
constexpr float handleLeftBulgeLimit = 15.0f;
constexpr float grooveWidth = 7.0f;

/** Indicator rotation: 1 degree at proportion 0, 261 degrees at 1. */
constexpr float indicatorAngleRange = 4.537856f;
constexpr float indicatorAngleStart = 0.017453292f;

constexpr int listRowHeight = 13;
constexpr int listTop = 126;

//==============================================================================
// Mix slider: the recessed channel and its groove on the background, and the slider's bounds.
inline const juce::Rectangle<float> mixChannel { 130.0f, 338.0f, 166.0f, 14.0f };
inline const juce::Rectangle<float> mixGroove { 134.0f, 344.0f, 156.0f, 4.0f };
inline const juce::Rectangle<int> mixSliderBounds { 125, 342, 185, 30 };
constexpr float mixTrackStartX = 24.0f;
constexpr float mixTrackEndX = 155.0f;
constexpr float mixTrackCentreY = 6.0f;

//==============================================================================
// Logo and names. The logo mark lies inside the logo link's rectangle (191, 32, 70, 50).
inline const juce::Point<float> logoCentre { 212.0f, 58.0f };
constexpr float logoWidth = 25.0f;
constexpr float logoHeight = 45.0f;
constexpr float textCentreX = 219.0f;
constexpr float makerTop = 90.0f;
constexpr float makerBottom = 100.0f;
constexpr float productTop = 107.0f;
constexpr float productBottom = 132.0f;
constexpr const char* makerName = "ZELWYN AUDIO";
constexpr const char* productName = "MORVELTA";

//==============================================================================
// Picture sizes in their own pixels.
constexpr int backgroundWidth = editorWidth * backgroundScale;
constexpr int backgroundHeight = editorHeight * backgroundScale;
constexpr int indicatorWidth = 95, indicatorHeight = 96;
constexpr int handleWidth = 47, handleHeight = 42;
constexpr int listWidth = 86, listHeight = 508;
constexpr int hoverWidth = 78, hoverHeight = 36;
constexpr int mixHandleWidth = 71, mixHandleHeight = 36;
constexpr int toggleWidth = 75, toggleHeight = 21;

/** Indicator: a line on the diagonal toward the lower left, between these distances from the
    picture's centre; the third line's picture has it 2 pixels further right. */
constexpr float indicatorInner = 23.0f;
constexpr float indicatorOuter = 43.0f;
constexpr float indicatorThickness = 3.0f;
constexpr float indicatorThirdShift = 2.0f;

/** The handle ball's box inside its picture (pixels 5 to 33 across, 2 to 30 down). */
inline const juce::Rectangle<float> handleBall { 5.0f, 2.0f, 29.0f, 29.0f };
/** The mix handle's capsule inside its picture (pixels 5 to 58 across, 2 to 24 down). */
inline const juce::Rectangle<float> mixCapsule { 5.0f, 2.0f, 54.0f, 23.0f };
/** The mode knob's left edge in each mode; it is 29 pixels long. */
constexpr float toggleKnobLeft[3] = { 3.0f, 23.0f, 43.0f };
constexpr float toggleKnobLength = 29.0f;
constexpr float toggleKnobTop = 3.0f;
constexpr float toggleKnobHeight = 15.0f;

constexpr float listCorner = 8.0f;
constexpr float hoverCorner = 7.0f;

//==============================================================================
// Colours.
constexpr juce::uint32 backdropColour = 0xFF645240;
constexpr juce::uint32 slabLight = 0xFFAA7F57;
constexpr juce::uint32 slabMid = 0xFF906945;
constexpr juce::uint32 slabDark = 0xFF724E31;
constexpr juce::uint32 slabShadow = 0xFF2A1607;
constexpr juce::uint32 recessColour = 0xFF2C1F16;
constexpr juce::uint32 creamColour = 0xFFE6D1B5;
constexpr juce::uint32 listFill = 0xF56F5E4D; // 111, 94, 77 at alpha 245
constexpr juce::uint32 hoverFill = 0x14734D26; // 115, 77, 38 at alpha 20
constexpr juce::uint32 maskColour = 0xFFF2E6D6;
constexpr juce::uint32 noteTextColour = 0x94E6D1B5;
constexpr int toggleSlotAlphaTop = 118;
constexpr int toggleSlotAlphaBottom = 74;

//==============================================================================
// Fonts, read from their files so the result does not depend on the font configuration.
constexpr const char* titleFontFile = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
constexpr const char* makerFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* noteFontFile = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
} // namespace imagegen::layout
