/*
 * Draws an announcement strip and turns mouse presses on its two active areas into callbacks.
 * resized() computes the close box and the link area; the mouse handlers and paint() read those
 * same rectangles, so what is drawn and what reacts move together. setAnnouncement() keeps the
 * record as received for the callbacks and derives separate copies of its texts for drawing.
 * mouseMove() notes which area the pointer is over, and paint() picks the colours from that.
 */
#include "announcements/AnnouncementBanner.h"

#include <cmath>

namespace
{
const juce::Colour panelColour (0xFFF0EBE5);
// The top byte is the alpha: 0x4C is about 30 percent, so the border blends with the panel and has
// to be drawn after it.
const juce::Colour borderColour (0x4C696865);
const juce::Colour textColour (0xFF696865);
const juce::Colour hoveredLinkColour (0xFF3C3C3C);
const juce::Colour idleCloseColour (0xB2696865);
const juce::Colour hoveredCloseColour (0xFFFF0000);

constexpr int closeColumnWidth = 40;
constexpr int closeBoxSize = 30;
constexpr int linkColumnWidth = 150;
constexpr int linkMargin = 10;
constexpr int textLeft = 15;
constexpr int lineHeight = 30;
constexpr float cornerSize = 4.0f;

/** The service's texts may carry line breaks and other control characters; each is drawn as one
    space so a text stays on the row it is given. */
juce::String withControlsAsSpaces (const juce::String& text)
{
    // Characters are judged one by one, so a carriage return and line feed pair becomes two
    // spaces.
    const auto isControl = [] (juce::juce_wchar c)
    { return c <= 0x1f || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029; };

    juce::String drawn;
    // The source's byte count is enough room, as a one-byte space never takes more than the
    // character it replaces.
    drawn.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        drawn += isControl (c) ? (juce::juce_wchar) ' ' : c;
    }

    return drawn;
}
} // namespace

AnnouncementBanner::AnnouncementBanner()
{
    setOpaque (true);
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

AnnouncementBanner::~AnnouncementBanner() = default;

void AnnouncementBanner::setAnnouncement (const Announcement& a)
{
    announcement = a;
    // Converted once here rather than in paint, which runs again on every hover change.
    drawnTitle = withControlsAsSpaces (a.title);
    drawnMessage = withControlsAsSpaces (a.message);
    drawnLinkText = withControlsAsSpaces (a.link_text);
    repaint();
}

void AnnouncementBanner::mouseMove (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    const auto nowOverClose = closeBox.contains (position);
    const auto nowOverLink = linkArea.contains (position);

    // Repaints only when a hover state flips, not on each mouse move.
    if (nowOverClose != closeHovered || nowOverLink != linkHovered)
    {
        closeHovered = nowOverClose;
        linkHovered = nowOverLink;
        repaint();
    }

    setMouseCursor (closeHovered || linkHovered ? juce::MouseCursor::PointingHandCursor
                                                : juce::MouseCursor::NormalCursor);
}

void AnnouncementBanner::mouseDown (const juce::MouseEvent& e)
{
    // Any button: a right click on the close box dismisses as well.
    const auto position = e.getPosition();

    if (closeBox.contains (position))
    {
        // The callback gets a reference to this banner's own record, so a handler that calls
        // setAnnouncement must copy the id first if it still needs it afterwards.
        if (onDismiss)
            onDismiss (announcement.id);
    }
    else if (linkArea.contains (position))
    {
        if (onLinkClicked)
            onLinkClicked (announcement.link_url);
    }
}

void AnnouncementBanner::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (panelColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);

    g.setColour (borderColour);
    // The half-pixel inset centres the 1-pixel stroke on the edge pixels: at a width of 413 it
    // runs from 0.5 to 412.5 and is not cut off.
    g.drawRoundedRectangle (juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0)),
                            cornerSize,
                            1.0f);

    g.setColour (textColour);
    // The same split as in resized(); change both together. A width of 413 gives b = 373 and a
    // textWidth of 223.
    const auto b = w - juce::jmin (w, closeColumnWidth);
    const auto m = juce::jmin (h, lineHeight);
    // Deliberately not clamped: below a width of 150 left of the close column it turns
    // negative and the texts are not drawn at all.
    const auto textWidth = juce::jmax (b - 30, 0) - 120;

    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawFittedText (drawnTitle,
                      juce::Rectangle<int> (textLeft, 2, textWidth, juce::jmax (m - 4, 0)),
                      juce::Justification::centredLeft,
                      2);

    g.setFont (juce::Font (12.0f, juce::Font::plain));
    // The message gets what the title row leaves, at most one row: a height of 60 gives it 26
    // pixels, 40 gives 6, and 30 or less gives none.
    g.drawFittedText (drawnMessage,
                      juce::Rectangle<int> (textLeft, m + 2, textWidth, juce::jmax (juce::jmin (h - m, lineHeight) - 4, 0)),
                      juce::Justification::centredLeft,
                      2);

    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.setColour (linkHovered ? hoveredLinkColour : textColour);
    g.drawText (drawnLinkText, linkArea.toFloat(), juce::Justification::centred, true);

    // The underline spans the whole text width, even when the text above is cut short.
    const auto underlineWidth = (int) std::ceil (g.getCurrentFont().getStringWidthFloat (drawnLinkText));
    const auto centreX = linkArea.getX() + linkArea.getWidth() / 2;
    const auto underlineY = (float) (linkArea.getY() + 8 + linkArea.getHeight() / 2);
    g.drawLine ((float) centreX - (float) underlineWidth * 0.5f,
                underlineY,
                (float) centreX + (float) underlineWidth * 0.5f,
                underlineY,
                1.0f);

    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.setColour (closeHovered ? hoveredCloseColour : idleCloseColour);
    g.drawText ("X", closeBox.toFloat(), juce::Justification::centred, true);
}

void AnnouncementBanner::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Below a width of 40 the close column takes everything, b is 0 and the link area is empty.
    const auto side = juce::jmin (w, closeColumnWidth);
    const auto b = w - side;
    // Integer halves truncate toward zero, also when the box is wider than its column.
    closeBox = { b + (side - closeBoxSize) / 2, (h - closeBoxSize) / 2, closeBoxSize, closeBoxSize };

    // At a width of 413 the link area runs from x = 233 to 363, and at 100 from 10 to 50. With b
    // at 20 or less its width is 0, so it contains no point and cannot be clicked.
    const auto linkWidth = juce::jmin (b, linkColumnWidth);
    linkArea = { b - linkWidth + linkMargin, 0, juce::jmax (linkWidth - 2 * linkMargin, 0), juce::jmax (h, 0) };
}
