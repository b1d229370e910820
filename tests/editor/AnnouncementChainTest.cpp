/*
 * Runs real plugin editors against a local HTTP server and checks the chain from fetching the
 * announcement list to showing, reporting and removing a banner. A test sets the server's answer
 * before it opens an editor, then pumps the message loop until a condition holds, or for a fixed
 * time where it must show that nothing happens. The processor outlives the editors and holds the
 * list, so one opening can affect the next.
 */
#include "editor/PluginEditor.h"

#include "announcements/AnnouncementBanner.h"
#include "helpers/EditorInspector.h"
#include "helpers/LocalHttpServer.h"
#include "helpers/MessageLoop.h"
#include "helpers/MouseEvents.h"
#include "helpers/ScopedServiceAddress.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
/** The service: the list for every GET, an empty 200 for every report. */
LocalHttpServer::Response service (const juce::String& listBody)
{
    // The body is captured by value because the handler runs after this function, and the argument
    // it was given, are gone.
    return [listBody] (LocalHttpServer::Connection& connection)
    {
        const auto body = connection.getRequest().method == "GET" ? listBody : juce::String();
        LocalHttpServer::reply (200, body) (connection);
    };
}

// The "json" delimiter is needed: the text contains alert(1) followed by a quote, and that pair
// would end a plain raw string.
const char* const twoAnnouncements = R"json({"announcements":[
    {"id":"a1","type":"news","title":"Hello","message":"First","link_text":"More","link_url":"javascript:alert(1)"},
    {"id":"a2","title":"Never shown"}]})json";

// Turns each POST into "action id", in the order the server lists them: a query with action=shown
// and announcement_id=a1 gives "shown a1", whichever parameter comes first. Values are not
// unescaped, so test ids must need no escaping.
std::vector<juce::String> reports (const LocalHttpServer& server)
{
    std::vector<juce::String> found;
    for (const auto& r : server.getRequests())
        if (r.method == "POST")
            found.push_back (r.target.fromFirstOccurrenceOf ("action=", false, false).upToFirstOccurrenceOf ("&", false, false)
                             + " " + r.target.fromFirstOccurrenceOf ("announcement_id=", false, false).upToFirstOccurrenceOf ("&", false, false));
    return found;
}

/** A processor whose editors fetch from a local service. */
class AnnouncementChain : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (server.isListening());
        address = std::make_unique<ScopedServiceAddress> (server.getBaseAddress());
    }

    std::unique_ptr<MORVELTAAudioProcessorEditor> openEditor()
    {
        auto editor = std::make_unique<MORVELTAAudioProcessorEditor> (processor);
        editor->setVisible (true);
        return editor;
    }

    // Both checks matter: the slot is null before the banner exists and after its removal, and the
    // bounds stay empty while the "shown" report is still under way.
    static bool bannerShown (const MORVELTAAudioProcessorEditor& editor)
    {
        return editor.announcementBanner != nullptr && ! editor.announcementBanner->getBounds().isEmpty();
    }

    // Members are destroyed in reverse order, so the address override ends before the server it
    // points to.
    LocalHttpServer server;
    std::unique_ptr<ScopedServiceAddress> address;
    MORVELTAAudioProcessor processor;
};
} // namespace

TEST_F (AnnouncementChain, ShowsTheFirstAnnouncementOnceReportedAndTheGlowStaysInFront)
{
    server.respondWith (service (twoAnnouncements));
    auto editor = openEditor();

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return bannerShown (*editor); }));
    EXPECT_EQ (editor->announcementBanner->getBounds(), juce::Rectangle<int> (10, 5, 393, 50));
    // JUCE paints the last child on top, so the glow must still be last after the banner was
    // added.
    EXPECT_EQ (editor->getChildren().getLast(), &EditorInspector (*editor).glow());

    // The list is kept whole; the banner got its place once the report was over.
    ASSERT_EQ (processor.announcements.size(), 2u);
    EXPECT_EQ (processor.announcements[1].id, juce::String ("a2"));
    EXPECT_EQ (reports (server), (std::vector<juce::String> { "shown a1" }));
}

TEST_F (AnnouncementChain, AnEditorClosedBeforeItsStartStepFetchesNothing)
{
    server.respondWith (service (twoAnnouncements));
    // The editor goes before the message loop has run at all, so its start step is still pending.
    openEditor().reset();
    runMessageLoopFor (500);
    EXPECT_TRUE (server.getRequests().empty());
    EXPECT_TRUE (processor.announcements.empty());
}

TEST_F (AnnouncementChain, AnEditorClosedWhileItsFetchRunsShowsAndReportsNothing)
{
    // A marker record: finding it unchanged at the end proves that the late answer was dropped.
    processor.announcements = { Announcement { "old", {}, "Old", {}, {}, {} } };
    server.respondWith ([] (LocalHttpServer::Connection& connection)
                        {
                            // Holds the answer back long enough for the editor to be closed while
                            // the request is open; the 800 ms wait below outlasts it.
                            juce::Thread::sleep (300);
                            service (twoAnnouncements) (connection); });

    auto editor = openEditor();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! server.getRequests().empty(); }));
    editor.reset();
    runMessageLoopFor (800);

    EXPECT_TRUE (reports (server).empty());
    ASSERT_EQ (processor.announcements.size(), 1u);
    EXPECT_EQ (processor.announcements[0].id, juce::String ("old"));
}

TEST_F (AnnouncementChain, AnEmptyListShowsNoBannerAndReportsNothing)
{
    // Without an old record the list would be empty from the start, and the wait below would end
    // before the fetch had done anything.
    processor.announcements = { Announcement { "old", {}, {}, {}, {}, {} } };
    server.respondWith (service (R"({"announcements":[]})"));

    auto editor = openEditor();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return processor.announcements.empty(); }));
    // The list may empty before a banner or report would follow, so a wrong one gets time to
    // appear.
    runMessageLoopFor (300);
    EXPECT_EQ (editor->announcementBanner, nullptr);
    EXPECT_TRUE (reports (server).empty());
}

TEST_F (AnnouncementChain, AnUnreachableServiceShowsTheLastListsFirstAnnouncementAgain)
{
    server.respondWith (service (twoAnnouncements));
    {
        auto first = openEditor();
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return bannerShown (*first); }));
    }

    // Nothing listens there any more: the fetch gives no list and the old one stays.
    server.stop();
    auto second = openEditor();
    // The "shown" report cannot reach the stopped server either, so this also requires that a
    // failed report still gives the banner its place.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return bannerShown (*second); },
                                      10000));
    ASSERT_EQ (processor.announcements.size(), 2u);
    EXPECT_EQ (processor.announcements[0].id, juce::String ("a1"));
}

TEST_F (AnnouncementChain, AClickReportsAndThenRemovesTheBannerAndReopeningShowsItAgain)
{
    server.respondWith (service (twoAnnouncements));

    struct Case
    {
        const char* what;
        bool onLink;
        const char* report;
    };
    // The link is a javascript: address, which the opener refuses: the click still counts.
    const Case cases[] = { { "link", true, "clicked a1" }, { "close box", false, "dismissed a1" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto editor = openEditor();
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return bannerShown (*editor); }));

        auto& banner = *editor->announcementBanner;
        const auto area = c.onLink ? banner.getLinkArea() : banner.getCloseBox();
        banner.mouseDown (mouseEventAt (banner, area.getCentre().toFloat()));

        // The report and the removal are posted: the banner is still there after the click.
        EXPECT_NE (editor->announcementBanner, nullptr);
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return editor->announcementBanner == nullptr; }));

        // Requests pile up over both passes, so only the newest counts: the second pass ends with
        // "shown a1", "clicked a1", "shown a1", "dismissed a1".
        const auto sent = reports (server);
        ASSERT_FALSE (sent.empty());
        EXPECT_EQ (sent.back(), juce::String (c.report));
    }

    // Every opening shows and reports the same first announcement again.
    const auto sent = reports (server);
    const auto shown = std::count (sent.begin(), sent.end(), juce::String ("shown a1"));
    EXPECT_EQ (shown, 2);
}
