#include "announcements/AnnouncementBanner.h"

#include "helpers/MouseEvents.h"
#include "helpers/PictureComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
const juce::Colour panel (0xFFF0EBE5);
const juce::Colour idleText (0xFF696865);
const juce::Colour hoveredLink (0xFF3C3C3C);
const juce::Colour hoveredCross (0xFFFF0000);
// The idle "X" is 0xB2696865 drawn on the panel.
const juce::Colour idleCross = panel.overlaidWith (juce::Colour (0xB2696865));

Announcement sampleAnnouncement()
{
    Announcement a;
    a.id = "spring-17";
    a.type = "news";
    a.title = "Spring sale";
    a.message = "Every preset pack at half price until Sunday.";
    a.link_text = "Read more";
    a.link_url = "https://www.zelwyn-audio.example/news?id=17&ref=banner";
    return a;
}

/** A visible banner with the sample record at the size the editor gives it. */
struct ShownBanner
{
    explicit ShownBanner (int width = 393, int height = 50, const Announcement& record = sampleAnnouncement())
    {
        banner.setAnnouncement (record);
        banner.setSize (width, height);
        banner.setVisible (true);
    }

    void moveTo (juce::Point<int> p) { banner.mouseMove (mouseEventAt (banner, p.x, p.y, juce::ModifierKeys())); }

    juce::Image snapshot() { return banner.createComponentSnapshot (banner.getLocalBounds()); }

    AnnouncementBanner banner;
};

int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

/** The darkest pixel of an area: where a glyph covers whole pixels it is the text colour. */
juce::Colour darkestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    auto darkest = juce::Colours::white;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getRed() + c.getGreen() + c.getBlue() < darkest.getRed() + darkest.getGreen() + darkest.getBlue())
                darkest = c;
        }

    return darkest;
}

/** Counts repaint requests: the component hands every repaint to its cached image first. */
struct RepaintCounter : juce::CachedComponentImage
{
    explicit RepaintCounter (int& counter)
        : count (counter) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}

    int& count;
};
} // namespace

TEST (AnnouncementBanner, GeometryFollowsTheBannerSize)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> closeBox, linkArea;
    };

    const Case cases[] = {
        // side 40, b 353: close (353 + 5, 10); link width 150: (353 - 150 + 10, 0, 130, 50)
        { 393, 50, { 358, 10, 30, 30 }, { 213, 0, 130, 50 } },
        // side 40, b 140: close (140 + 5, 5); link width 140: (140 - 140 + 10, 0, 120, 40)
        { 180, 40, { 145, 5, 30, 30 }, { 10, 0, 120, 40 } },
        // side 30, b 0: close (0 + 0, (20 - 30) / 2 = -5); link width 0: (10, 0, max (-20, 0), 20)
        { 30, 20, { 0, -5, 30, 30 }, { 10, 0, 0, 20 } },
        // side 20, b 0: close x (20 - 30) / 2 = -5 truncated toward zero, y (50 - 30) / 2 = 10
        { 20, 50, { -5, 10, 30, 30 }, { 10, 0, 0, 50 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        AnnouncementBanner banner;
        EXPECT_TRUE (banner.getCloseBox().isEmpty());
        EXPECT_TRUE (banner.getLinkArea().isEmpty());

        banner.setSize (c.width, c.height);
        EXPECT_EQ (banner.getCloseBox(), c.closeBox);
        EXPECT_EQ (banner.getLinkArea(), c.linkArea);
    }
}

TEST (AnnouncementBanner, PressesReachTheCallbackOfTheAreaUnderThePointer)
{
    enum class Expect
    {
        dismiss,
        link,
        nothing
    };

    struct Case
    {
        juce::Point<int> position;
        juce::ModifierKeys button;
        Expect expected;
    };

    // 393 x 50: close box x 358..387, y 10..39; link area x 213..342, y 0..49.
    const Case cases[] = {
        { { 358, 10 }, leftButton, Expect::dismiss },
        { { 387, 39 }, leftButton, Expect::dismiss },
        { { 370, 25 }, rightButton, Expect::dismiss },
        { { 388, 10 }, leftButton, Expect::nothing },
        { { 357, 25 }, leftButton, Expect::nothing },
        { { 370, 9 }, leftButton, Expect::nothing },
        { { 370, 40 }, leftButton, Expect::nothing },
        { { 213, 0 }, leftButton, Expect::link },
        { { 342, 49 }, leftButton, Expect::link },
        { { 278, 25 }, middleButton, Expect::link },
        { { 343, 25 }, leftButton, Expect::nothing },
        { { 212, 25 }, leftButton, Expect::nothing },
        { { 100, 25 }, leftButton, Expect::nothing },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "press at " << c.position.toString() << " with " << c.button.getRawFlags());

        std::vector<juce::String> dismissed, opened;
        AnnouncementBanner banner;
        {
            // The banner keeps its own copy: the record given to it is gone before the press.
            const auto record = sampleAnnouncement();
            banner.setAnnouncement (record);
        }
        banner.setSize (393, 50);
        banner.onDismiss = [&dismissed] (const juce::String& id)
        { dismissed.push_back (id); };
        banner.onLinkClicked = [&opened] (const juce::String& url)
        { opened.push_back (url); };

        banner.mouseDown (mouseEventAt (banner, c.position.x, c.position.y, c.button));

        const auto record = sampleAnnouncement();
        EXPECT_EQ (dismissed, c.expected == Expect::dismiss ? std::vector<juce::String> { record.id } : std::vector<juce::String>());
        EXPECT_EQ (opened, c.expected == Expect::link ? std::vector<juce::String> { record.link_url } : std::vector<juce::String>());

        // Without callbacks the same press does nothing at all.
        AnnouncementBanner bare;
        bare.setSize (393, 50);
        bare.mouseDown (mouseEventAt (bare, c.position.x, c.position.y, c.button));
    }
}

TEST (AnnouncementBanner, HoverHighlightsTheAreaUnderThePointer)
{
    enum class Hovered
    {
        none,
        link,
        close
    };

    struct Case
    {
        const char* name;
        std::vector<juce::Point<int>> moves;
        Hovered expected;
    };

    const Case cases[] = {
        { "none", {}, Hovered::none },
        { "panel", { { 100, 25 } }, Hovered::none },
        { "link", { { 278, 20 } }, Hovered::link },
        { "close", { { 370, 25 } }, Hovered::close },
        { "link-then-panel", { { 278, 20 }, { 100, 25 } }, Hovered::none },
        { "close-then-link", { { 370, 25 }, { 278, 20 } }, Hovered::link },
        { "link-then-close", { { 278, 20 }, { 370, 25 } }, Hovered::close },
    };

    const auto idlePicture = ShownBanner().snapshot();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ShownBanner shown;
        EXPECT_TRUE (shown.banner.isOpaque());

        for (const auto p : c.moves)
            shown.moveTo (p);

        const auto picture = shown.snapshot();
        const auto link = c.expected == Hovered::link ? hoveredLink : idleText;
        const auto cross = c.expected == Hovered::close ? hoveredCross : idleCross;

        // The link text lies in the link area above its underline (rows 32 and 33). The line
        // is 1 px thick centred on y 33, so each of those rows is half covered.
        const auto linkText = darkestIn (picture, { 213, 0, 130, 32 });
        const auto underline = picture.getPixelAt (278, 33);
        const auto crossColour = darkestIn (picture, { 358, 10, 30, 30 });

        const auto linkOk = channelDistance (linkText, link) <= 2;
        const auto underlineOk = channelDistance (underline, panel.interpolatedWith (link, 0.5f)) <= 3;
        const auto crossOk = channelDistance (crossColour, cross) <= 2;

        EXPECT_TRUE (linkOk) << "link text " << linkText.toDisplayString (false) << ", wanted " << link.toDisplayString (false);
        EXPECT_TRUE (underlineOk) << "underline " << underline.toDisplayString (false);
        EXPECT_TRUE (crossOk) << "X " << crossColour.toDisplayString (false) << ", wanted " << cross.toDisplayString (false);

        if (! (linkOk && underlineOk && crossOk))
            ADD_FAILURE() << "pictures against the idle banner in " << writeFailurePictures (juce::String ("banner-hover-") + c.name, picture, idlePicture);

        EXPECT_TRUE (shown.banner.getMouseCursor() == (c.expected == Hovered::none ? juce::MouseCursor::NormalCursor : juce::MouseCursor::PointingHandCursor));
    }
}

TEST (AnnouncementBanner, MovesRepaintOnlyWhenTheHoveredAreaChanges)
{
    struct Step
    {
        juce::Point<int> position;
        bool repaints;
        bool hand;
    };

    const Step steps[] = {
        { { 100, 25 }, false, false }, // nothing hovered before or after
        { { 213, 0 }, true, true }, // into the link area
        { { 342, 49 }, false, true }, // still in it
        { { 343, 25 }, true, false }, // one past it
        { { 358, 10 }, true, true }, // into the close box
        { { 387, 39 }, false, true },
        { { 278, 20 }, true, true }, // straight from the close box to the link
        { { 101, 26 }, true, false },
        { { 5, 45 }, false, false },
    };

    ShownBanner shown;
    EXPECT_TRUE (shown.banner.getMouseCursor() == juce::MouseCursor::NormalCursor);

    int repaints = 0;
    shown.banner.setCachedComponentImage (new RepaintCounter (repaints));
    repaints = 0;

    shown.banner.setAnnouncement (sampleAnnouncement());
    EXPECT_EQ (repaints, 1) << "a new record repaints";

    for (const auto& step : steps)
    {
        SCOPED_TRACE (testing::Message() << "move to " << step.position.toString());
        repaints = 0;
        shown.moveTo (step.position);
        EXPECT_EQ (repaints, step.repaints ? 1 : 0);
        EXPECT_TRUE (shown.banner.getMouseCursor() == (step.hand ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor));
    }
}

TEST (AnnouncementBanner, UnderlineSpansTheWholeLinkTextCentredBelowIt)
{
    struct Case
    {
        const char* linkText;
    };

    // The second text (about 144 px) is wider than the 130 px link area: the drawn text ends in
    // an ellipsis, the underline keeps the full width.
    const Case cases[] = { { "Read more" }, { "Read the whole story now" }, { "" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.linkText);
        auto record = sampleAnnouncement();
        record.title = {};
        record.message = {};
        record.link_text = c.linkText;
        ShownBanner shown (393, 50, record);
        const auto picture = shown.snapshot();

        const auto textWidth = (int) std::ceil (juce::Font (13.0f, juce::Font::bold).getStringWidthFloat (c.linkText));

        // Row 33 between the border and the close box: the line spans 278 - w / 2 .. 278 + w / 2,
        // so half-covered end pixels make it at most w + 1 wide.
        int first = -1, last = -1;
        for (int x = 5; x < 358; ++x)
            if (picture.getPixelAt (x, 33) != panel)
            {
                first = first < 0 ? x : first;
                last = x;
            }

        bool ok = true;

        if (textWidth == 0)
        {
            ok = first < 0;
            EXPECT_LT (first, 0) << "an empty link text has no underline";
        }
        else
        {
            const auto drawnWidth = last - first + 1;
            ok = (first + last + 1) / 2 == 278 && drawnWidth >= textWidth && drawnWidth <= textWidth + 1;
            EXPECT_EQ ((first + last + 1) / 2, 278) << "from x " << first << " to " << last;
            EXPECT_GE (drawnWidth, textWidth);
            EXPECT_LE (drawnWidth, textWidth + 1);

            // Only rows 32 and 33 carry the line under its middle.
            for (const auto y : { 31, 34 })
            {
                const auto clear = picture.getPixelAt (278, y) == panel;
                ok = ok && clear;
                EXPECT_TRUE (clear) << "row " << y;
            }
            ok = ok && picture.getPixelAt (278, 32) == picture.getPixelAt (278, 33);
            EXPECT_EQ (picture.getPixelAt (278, 32), picture.getPixelAt (278, 33));
        }

        if (! ok)
            ADD_FAILURE() << "pictures against an empty banner in "
                          << writeFailurePictures ("banner-underline-" + juce::String (textWidth), picture, ShownBanner (393, 50, Announcement()).snapshot());
    }
}

TEST (AnnouncementBanner, TitleAndMessageNeedAHundredAndFiftyPixelsLeftOfTheCloseColumn)
{
    struct Case
    {
        int width;
        bool textsDrawn;
    };

    // b = width - 40; the texts get max (b - 30, 0) - 120 pixels: none up to b = 150.
    const Case cases[] = { { 393, true }, { 230, true }, { 190, false }, { 150, false }, { 60, false } };

    auto record = sampleAnnouncement();
    record.link_text = {};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "width " << c.width);
        ShownBanner shown (c.width, 50, record);
        const auto picture = shown.snapshot();

        // Inside the border, left of the close column: only the panel when no text is drawn.
        int textPixels = 0;
        for (int y = 2; y < 48; ++y)
            for (int x = 2; x < c.width - 40; ++x)
                textPixels += picture.getPixelAt (x, y) != panel ? 1 : 0;

        EXPECT_EQ (textPixels > 0, c.textsDrawn) << textPixels << " text pixels";

        if ((textPixels > 0) != c.textsDrawn)
            ADD_FAILURE() << "pictures against an empty banner in "
                          << writeFailurePictures ("banner-width-" + juce::String (c.width), picture, ShownBanner (c.width, 50, Announcement()).snapshot());
    }
}

TEST (AnnouncementBanner, ControlCharactersAreDrawnAsSpacesInTheirRows)
{
    struct Case
    {
        const char* name;
        const char* title;
        const char* message;
        const char* linkText;
        // The same texts, each control character or separator written as one space.
        const char* spacedTitle;
        const char* spacedMessage;
        const char* spacedLinkText;
    };

    const Case cases[] = {
        { "line breaks",
          "Spring\nsale",
          "Every preset pack\r\nat half price\nuntil Sunday.",
          "Read\nmore",
          "Spring sale",
          "Every preset pack  at half price until Sunday.",
          "Read more" },
        { "tabs, other C0 and DEL",
          "\tSpring\x01sale\x1f",
          "Every\x0bpreset\x0cpack\x7f at\x1b half price",
          "Read\tmore\x7f",
          " Spring sale ",
          "Every preset pack  at  half price",
          "Read more " },
        { "C1 and separators",
          "Spring\u2028sale\u0085",
          "Every preset pack\u2029at half\u0080price\u009funtil Sunday.",
          "Read\u2028more",
          "Spring sale ",
          "Every preset pack at half price until Sunday.",
          "Read more" },
        { "breaks on every side",
          "\n\rSpring sale\n\n\n",
          "\r\nEvery\n\npreset\n\npack\r\n",
          "\n\tRead more\t\n",
          "  Spring sale   ",
          "  Every  preset  pack  ",
          "  Read more  " },
    };

    // 393 x 50: the texts' rows and the link area; everything else inside the border and left of
    // the close column stays panel.
    const juce::Rectangle<int> titleRow (15, 2, 203, 26), messageRow (15, 32, 203, 16), linkArea (213, 0, 130, 50);
    const juce::Rectangle<int> linkTextArea (213, 0, 130, 32); // above the underline
    const auto inside = juce::Rectangle<int> (2, 2, 393 - 40 - 2, 46);

    const auto emptyPicture = ShownBanner (393, 50, Announcement()).snapshot();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto name = "banner-controls-" + juce::String (c.name);

        auto raw = sampleAnnouncement();
        raw.id = "spring\n17\t";
        raw.link_url = "https://www.zelwyn-audio.example/news?id=17\r\n";
        raw.title = juce::CharPointer_UTF8 (c.title);
        raw.message = juce::CharPointer_UTF8 (c.message);
        raw.link_text = juce::CharPointer_UTF8 (c.linkText);

        auto spaced = raw;
        spaced.title = juce::CharPointer_UTF8 (c.spacedTitle);
        spaced.message = juce::CharPointer_UTF8 (c.spacedMessage);
        spaced.link_text = juce::CharPointer_UTF8 (c.spacedLinkText);

        ShownBanner shown (393, 50, raw);
        const auto picture = shown.snapshot();

        EXPECT_TRUE (picturesMatch (picture, ShownBanner (393, 50, spaced).snapshot(), name));

        const auto textPixelsIn = [&picture, &emptyPicture] (juce::Rectangle<int> area, auto&& counts)
        {
            int n = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += picture.getPixelAt (x, y) != emptyPicture.getPixelAt (x, y) && counts (x, y) ? 1 : 0;
            return n;
        };
        const auto everywhere = [] (int, int)
        { return true; };

        const auto titlePixels = textPixelsIn (titleRow.withRight (linkArea.getX()), everywhere);
        const auto messagePixels = textPixelsIn (messageRow, everywhere);
        const auto linkPixels = textPixelsIn (linkTextArea, everywhere);
        const auto strayPixels = textPixelsIn (inside, [&] (int x, int y)
                                               { return ! titleRow.contains (x, y) && ! messageRow.contains (x, y) && ! linkArea.contains (x, y); });

        EXPECT_GT (titlePixels, 0);
        EXPECT_GT (messagePixels, 0);
        EXPECT_GT (linkPixels, 0);
        EXPECT_EQ (strayPixels, 0);

        if (titlePixels == 0 || messagePixels == 0 || linkPixels == 0 || strayPixels != 0)
            ADD_FAILURE() << "pictures against an empty banner in " << writeFailurePictures (name + "-rows", picture, emptyPicture);

        // The callbacks hand out the record's texts as received.
        std::vector<juce::String> dismissed, opened;
        shown.banner.onDismiss = [&dismissed] (const juce::String& id)
        { dismissed.push_back (id); };
        shown.banner.onLinkClicked = [&opened] (const juce::String& url)
        { opened.push_back (url); };
        shown.banner.mouseDown (mouseEventAt (shown.banner, 278, 25, leftButton));
        shown.banner.mouseDown (mouseEventAt (shown.banner, 370, 25, leftButton));

        EXPECT_EQ (opened, std::vector<juce::String> { raw.link_url });
        EXPECT_EQ (dismissed, std::vector<juce::String> { raw.id });
    }
}
