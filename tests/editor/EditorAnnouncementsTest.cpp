#include "editor/PluginEditor.h"

#include "announcements/AnnouncementBanner.h"
#include "announcements/AnnouncementFetches.h"
#include "editor/WebLink.h"
#include "helpers/EditorInspector.h"
#include "helpers/LocalHttpServer.h"
#include "helpers/MessageLoop.h"
#include "helpers/MouseEvents.h"
#include "helpers/ScopedServiceAddress.h"
#include "helpers/StandInBrowser.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/*  The editor's announcement chain against a real HTTP server on 127.0.0.1: the fetch in the
    background, the hand-over on the message thread, the banner and its three reports. */
namespace
{
constexpr int generousMs = 20000; // only bounds a broken run; never reached when things work

const juce::String listPath ("/api/announcements?");
const juce::String reportPath ("/api/analytics/announcement?");

const Announcement first { "a-17", "news", "Spring sale", "Every delay half price", "Read more", "https://www.zelwyn-audio.example/news?id=17" };
const Announcement second { "a-18", "news", "Second", "Never shown", "More", "https://www.zelwyn-audio.example/news?id=18" };
const Announcement fresh { "b-1", "update", "Version 2", "Out now", "Get it", "https://www.zelwyn-audio.example/download" };

juce::String answerWith (const std::vector<Announcement>& list)
{
    juce::Array<juce::var> items;

    for (const auto& a : list)
    {
        auto* item = new juce::DynamicObject();
        item->setProperty ("id", a.id);
        item->setProperty ("type", a.type);
        item->setProperty ("title", a.title);
        item->setProperty ("message", a.message);
        item->setProperty ("link_text", a.link_text);
        item->setProperty ("link_url", a.link_url);
        items.add (juce::var (item));
    }

    auto* root = new juce::DynamicObject();
    root->setProperty ("announcements", items);
    return juce::JSON::toString (juce::var (root));
}

std::vector<std::string> idsOf (const std::vector<Announcement>& list)
{
    std::vector<std::string> ids;

    for (const auto& a : list)
        ids.push_back (a.id.toStdString());

    return ids;
}

/** One report as it reached the server, with the banner's state at that moment. */
struct Report
{
    std::string id, action;
    bool bannerInEditor = false;
    bool bannerHasSize = false;
};

/** Follows the banner slot of one editor on the message thread and mirrors what it finds in two
    atomics, which the server's threads read while a report arrives. */
class BannerWatch : private juce::ComponentListener
{
public:
    ~BannerWatch() override { stop(); }

    void watch (MORVELTAAudioProcessorEditor& e)
    {
        stop();
        editor = &e;
        editor->addComponentListener (this);
        update();
    }

    void stop()
    {
        follow (nullptr);

        if (editor != nullptr)
            editor->removeComponentListener (this);

        editor = nullptr;
        inEditor = false;
        hasSize = false;
    }

    std::atomic<bool> inEditor { false };
    std::atomic<bool> hasSize { false };

private:
    void follow (AnnouncementBanner* next)
    {
        if (banner == next)
            return;

        if (banner != nullptr)
            banner->removeComponentListener (this);

        banner = next;

        if (banner != nullptr)
            banner->addComponentListener (this);
    }

    void update()
    {
        follow (editor != nullptr ? editor->announcementBanner.get() : nullptr);
        inEditor = banner != nullptr && banner->getParentComponent() == editor;
        hasSize = inEditor && ! banner->getBounds().isEmpty();
    }

    void componentChildrenChanged (juce::Component&) override { update(); }
    void componentMovedOrResized (juce::Component&, bool, bool) override { update(); }

    void componentBeingDeleted (juce::Component& c) override
    {
        if (&c == banner)
        {
            banner = nullptr;
            inEditor = false;
            hasSize = false;
        }
    }

    MORVELTAAudioProcessorEditor* editor = nullptr;
    AnnouncementBanner* banner = nullptr;
};

/** Editors on one real processor, their requests pointed at a server of the test's own. The list
    answer is set by each test; reports are answered at once and recorded. */
class AnnouncementChain : public testing::Test
{
protected:
    void SetUp() override
    {
        // A job of an earlier test in this program would read the address set here.
        ASSERT_TRUE (AnnouncementFetches::cancelAndWait (generousMs));
        ASSERT_EQ (AnnouncementFetches::getNumThreads(), 0);
        ASSERT_TRUE (server.isListening());
        server.respondWith ([this] (LocalHttpServer::Connection& c)
                            { answer (c); });
    }

    void TearDown() override
    {
        closeEditor();
        server.stop();
    }

    void setListAnswer (LocalHttpServer::Response response)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        listAnswer = std::move (response);
    }

    /** The answer, once the test has let it go. */
    LocalHttpServer::Response heldUntilReleased (LocalHttpServer::Response then)
    {
        return [this, then] (LocalHttpServer::Connection& c)
        {
            while (! released.load() && ! c.isStopping())
                juce::Thread::sleep (5);

            if (! c.isStopping())
                then (c);
        };
    }

    MORVELTAAudioProcessorEditor& openEditor()
    {
        closeEditor();
        editor = std::make_unique<MORVELTAAudioProcessorEditor> (processor);
        editor->setVisible (true); // a hidden component finds no component at a point
        watch.watch (*editor);
        return *editor;
    }

    void closeEditor()
    {
        watch.stop();
        editor.reset();
    }

    /** Runs the message loop until every step posted so far has run. */
    static void runPostedSteps()
    {
        auto done = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([done]
                                         { *done = true; });
        ASSERT_TRUE (runMessageLoopUntil ([done]
                                          { return done->load(); },
                                          generousMs));
    }

    /** Runs the message loop until `count` list requests have reached the server, then waits for
        the jobs to end by themselves and runs their hand-over steps. */
    void settleFetches (size_t count)
    {
        ASSERT_TRUE (runMessageLoopUntil ([this, count]
                                          { return numListRequests() >= count; },
                                          generousMs));
        ASSERT_TRUE (AnnouncementFetches::waitForJobs (generousMs));
        runPostedSteps();
    }

    size_t numListRequests() const
    {
        size_t n = 0;

        for (const auto& r : server.getRequests())
            if (r.target.startsWith (listPath))
                ++n;

        return n;
    }

    std::vector<Report> reports() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return received;
    }

    std::vector<Report> reportsOf (const std::string& action) const
    {
        std::vector<Report> found;

        for (const auto& r : reports())
            if (r.action == action)
                found.push_back (r);

        return found;
    }

    static AnnouncementBanner* bannerChildOf (juce::Component& e)
    {
        AnnouncementBanner* found = nullptr;
        int count = 0;

        for (auto* child : e.getChildren())
            if (auto* banner = dynamic_cast<AnnouncementBanner*> (child))
            {
                found = banner;
                ++count;
            }

        return count == 1 ? found : nullptr;
    }

    /** A real press on the banner at a point of its own, after checking that the editor hands
        that point to the banner. */
    static void pressBannerAt (MORVELTAAudioProcessorEditor& e, juce::Point<int> inBanner)
    {
        auto& banner = *e.announcementBanner;
        ASSERT_EQ (e.getComponentAt (banner.getPosition() + inBanner), &banner);
        banner.mouseDown (mouseEventAt (banner, inBanner.x, inBanner.y));
    }

    MORVELTAAudioProcessor processor;
    BannerWatch watch;
    std::unique_ptr<MORVELTAAudioProcessorEditor> editor;
    std::atomic<bool> released { false };

private:
    void answer (LocalHttpServer::Connection& c)
    {
        const auto& target = c.getRequest().target;

        if (target.startsWith (reportPath))
        {
            Report report;
            report.bannerInEditor = watch.inEditor.load();
            report.bannerHasSize = watch.hasSize.load();

            for (const auto& pair : juce::StringArray::fromTokens (target.fromFirstOccurrenceOf ("?", false, false), "&", ""))
            {
                const auto value = juce::URL::removeEscapeChars (pair.fromFirstOccurrenceOf ("=", false, false)).toStdString();

                if (pair.startsWith ("announcement_id="))
                    report.id = value;
                else if (pair.startsWith ("action="))
                    report.action = value;
            }

            {
                const std::lock_guard<std::mutex> lock (mutex);
                received.push_back (report);
            }

            LocalHttpServer::reply (200, "{}") (c);
            return;
        }

        if (target.startsWith (listPath))
        {
            LocalHttpServer::Response list;

            {
                const std::lock_guard<std::mutex> lock (mutex);
                list = listAnswer;
            }

            list (c);

            return;
        }

        LocalHttpServer::reply (404, {}) (c);
    }

    mutable std::mutex mutex;
    LocalHttpServer::Response listAnswer = LocalHttpServer::reply (200, answerWith ({}));
    std::vector<Report> received;

protected:
    // Declared last: it stops, and leaves answer() alone, before the members above go.
    LocalHttpServer server;
    ScopedServiceAddress address { server.getBaseAddress() };
};
} // namespace

TEST_F (AnnouncementChain, ShowsTheFirstAnnouncementOnlyOnceItsShownReportIsOver)
{
    setListAnswer (LocalHttpServer::reply (200, answerWith ({ first, second })));
    auto& e = openEditor();
    EXPECT_EQ (e.announcementBanner, nullptr); // nothing of the chain runs in the constructor

    settleFetches (1);

    EXPECT_EQ (numListRequests(), 1u);
    EXPECT_EQ (idsOf (processor.announcements), (std::vector<std::string> { "a-17", "a-18" }));

    const auto shown = reportsOf ("shown");
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].id, "a-17");
    // While the report was on its way the banner was in the editor, but without a place.
    EXPECT_TRUE (shown[0].bannerInEditor);
    EXPECT_FALSE (shown[0].bannerHasSize);
    EXPECT_EQ (reports().size(), 1u);

    // Afterwards it stands in the top strip, under the glow, which lets the mouse through to it.
    ASSERT_NE (e.announcementBanner, nullptr);
    auto& banner = *e.announcementBanner;
    EXPECT_EQ (bannerChildOf (e), &banner);
    EXPECT_TRUE (banner.isVisible());
    EXPECT_EQ (banner.getBounds(), juce::Rectangle<int> (10, 5, 393, 50));

    EditorInspector inspector (e);
    EXPECT_EQ (e.getChildren().getLast(), &inspector.glow());
    EXPECT_EQ (e.getComponentAt (juce::Point<int> (15, 10)), &banner);
    EXPECT_EQ (e.getComponentAt (juce::Point<int> (402, 54)), &banner);
    EXPECT_NE (e.getComponentAt (juce::Point<int> (403, 54)), &banner);
    EXPECT_NE (e.getComponentAt (juce::Point<int> (15, 55)), &banner);
}

TEST_F (AnnouncementChain, EditorClosedBeforeItsStartStepStartsNoFetch)
{
    setListAnswer (LocalHttpServer::reply (200, answerWith ({ first })));

    for (int i = 0; i < 3; ++i)
    {
        openEditor();
        closeEditor();
    }

    runPostedSteps();
    // A job that was started stays counted until the next launch joins it.
    EXPECT_EQ (AnnouncementFetches::getNumThreads(), 0);
    EXPECT_TRUE (server.getRequests().empty());

    // The next editor does fetch, and its fetch is the only one.
    openEditor();
    settleFetches (1);
    EXPECT_EQ (numListRequests(), 1u);
    EXPECT_EQ (reportsOf ("shown").size(), 1u);
}

TEST_F (AnnouncementChain, EditorClosedWhileItsFetchRunsShowsAndReportsNothingAndKeepsTheList)
{
    struct Case
    {
        const char* name;
        juce::String answer;
    };
    const Case cases[] = {
        { "a new list", answerWith ({ fresh }) },
        { "an empty list", answerWith ({}) },
    };

    size_t fetches = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.announcements = { first };
        released = false;
        setListAnswer (heldUntilReleased (LocalHttpServer::reply (200, c.answer)));

        openEditor();
        ++fetches;
        ASSERT_TRUE (runMessageLoopUntil ([this, fetches]
                                          { return numListRequests() >= fetches; },
                                          generousMs));
        closeEditor();
        released = true;

        settleFetches (fetches);
        EXPECT_EQ (idsOf (processor.announcements), std::vector<std::string> { "a-17" });
        EXPECT_TRUE (reports().empty());
    }
}

TEST_F (AnnouncementChain, LaterFetchReplacesOrKeepsTheListAndShowsItsFirstRecordAgain)
{
    struct Case
    {
        const char* name;
        LocalHttpServer::Response answer;
        std::vector<std::string> listAfter;
        const char* shownId; // empty: no banner and no report
    };

    const auto reset = [] (LocalHttpServer::Connection& c)
    { c.reset(); };

    const Case cases[] = {
        { "an empty array", LocalHttpServer::reply (200, R"({"announcements":[]})"), {}, "" },
        { "an array without records", LocalHttpServer::reply (200, R"({"announcements":[7,"x",null,[]]})"), {}, "" },
        { "a new list", LocalHttpServer::reply (200, answerWith ({ fresh, first })), { "b-1", "a-17" }, "b-1" },
        // The service cannot be reached: the earlier list stays and shows again.
        { "a reset connection", reset, { "a-17", "a-18" }, "a-17" },
        { "an answer cut short", LocalHttpServer::resetAfter (R"({"announcements":[{"id":"z")", 400), { "a-17", "a-18" }, "a-17" },
        { "an error page", LocalHttpServer::reply (500, "<html><body>down</body></html>"), { "a-17", "a-18" }, "a-17" },
        { "a list under another key", LocalHttpServer::reply (200, R"({"items":[{"id":"z"}]})"), { "a-17", "a-18" }, "a-17" },
    };

    size_t fetches = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // An earlier editor of the same processor fetched a good list and showed its first record.
        setListAnswer (LocalHttpServer::reply (200, answerWith ({ first, second })));
        openEditor();
        settleFetches (++fetches);
        ASSERT_EQ (idsOf (processor.announcements), (std::vector<std::string> { "a-17", "a-18" }));
        const auto shownBefore = reportsOf ("shown").size();
        const auto reportsBefore = reports().size();

        setListAnswer (c.answer);
        auto& e = openEditor();
        settleFetches (++fetches);

        EXPECT_EQ (idsOf (processor.announcements), c.listAfter);
        const auto shown = reportsOf ("shown");

        if (*c.shownId == 0)
        {
            EXPECT_EQ (e.announcementBanner, nullptr);
            EXPECT_EQ (bannerChildOf (e), nullptr);
            EXPECT_EQ (reports().size(), reportsBefore);
        }
        else
        {
            ASSERT_EQ (shown.size(), shownBefore + 1);
            EXPECT_EQ (shown.back().id, c.shownId);
            ASSERT_NE (e.announcementBanner, nullptr);
            EXPECT_EQ (e.announcementBanner->getBounds(), juce::Rectangle<int> (10, 5, 393, 50));
        }
    }
}

TEST_F (AnnouncementChain, CloseBoxReportsDismissedRemovesTheBannerAndTheNextEditorShowsItAgain)
{
    setListAnswer (LocalHttpServer::reply (200, answerWith ({ first, second })));
    auto& e = openEditor();
    settleFetches (1);
    ASSERT_NE (e.announcementBanner, nullptr);

    // A right press dismisses as a left one does; (358, 10, 30, 30) is the close box at 393 x 50.
    const auto closeBox = e.announcementBanner->getCloseBox();
    ASSERT_EQ (closeBox, juce::Rectangle<int> (358, 10, 30, 30));
    auto& banner = *e.announcementBanner;
    ASSERT_EQ (e.getComponentAt (banner.getPosition() + closeBox.getCentre()), &banner);
    banner.mouseDown (mouseEventAt (banner, closeBox.getCentreX(), closeBox.getCentreY(), juce::ModifierKeys::rightButtonModifier));

    // The report and the removal are posted: nothing has happened yet.
    EXPECT_TRUE (reportsOf ("dismissed").empty());
    EXPECT_EQ (e.announcementBanner.get(), &banner);

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! reportsOf ("dismissed").empty() && e.announcementBanner == nullptr; },
                                      generousMs));
    runPostedSteps();
    EXPECT_EQ (bannerChildOf (e), nullptr);
    EXPECT_EQ (e.getChildren().getLast(), &EditorInspector (e).glow());

    const auto dismissed = reportsOf ("dismissed");
    ASSERT_EQ (dismissed.size(), 1u);
    EXPECT_EQ (dismissed[0].id, "a-17");
    EXPECT_TRUE (dismissed[0].bannerInEditor); // still on screen while its report went out
    EXPECT_TRUE (reportsOf ("clicked").empty());
    EXPECT_EQ (idsOf (processor.announcements), (std::vector<std::string> { "a-17", "a-18" }));

    // Nothing remembers the dismissal.
    auto& reopened = openEditor();
    settleFetches (2);
    ASSERT_NE (reopened.announcementBanner, nullptr);
    EXPECT_EQ (reopened.announcementBanner->getBounds(), juce::Rectangle<int> (10, 5, 393, 50));

    std::vector<std::string> sequence;
    for (const auto& r : reports())
        sequence.push_back (r.action + " " + r.id);
    EXPECT_EQ (sequence, (std::vector<std::string> { "shown a-17", "dismissed a-17", "shown a-17" }));
}

TEST_F (AnnouncementChain, EditorClosedRightAfterAClickSendsNoReport)
{
    auto record = first;
    record.link_url = "javascript:alert(1)"; // refused, so no browser starts

    setListAnswer (LocalHttpServer::reply (200, answerWith ({ record })));

    for (const bool onCloseBox : { true, false })
    {
        SCOPED_TRACE (onCloseBox ? "close box" : "link");
        const auto reportsBefore = reports().size();

        auto& e = openEditor();
        settleFetches (onCloseBox ? 1 : 2);
        ASSERT_NE (e.announcementBanner, nullptr);
        ASSERT_EQ (reports().size(), reportsBefore + 1); // its "shown"

        const auto& banner = *e.announcementBanner;
        pressBannerAt (e, onCloseBox ? banner.getCloseBox().getCentre() : banner.getLinkArea().getCentre());
        closeEditor();

        runPostedSteps();
        EXPECT_EQ (reports().size(), reportsBefore + 1);
    }
}

#if JUCE_LINUX

TEST_F (AnnouncementChain, LinkOpensTheBrowserBeforeClickedIsSentAndTheBannerGoesAfterIt)
{
    StandInBrowser browser ("chain-test-");
    ASSERT_TRUE (browser.isReady());

    struct Case
    {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        { "https://www.zelwyn-audio.example/news?id=17&lang=de", true },
        // Refused: nothing opens, but the click still counts and the banner goes.
        { "javascript:alert(1)", false },
        { "file:///etc/passwd", false },
        { "", false },
    };

    size_t fetches = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "link_url \"" << c.url << "\"");
        auto record = first;
        record.link_url = c.url;
        setListAnswer (LocalHttpServer::reply (200, answerWith ({ record })));

        auto& e = openEditor();
        settleFetches (++fetches);
        ASSERT_NE (e.announcementBanner, nullptr);
        const auto clickedBefore = reportsOf ("clicked").size();

        // (213, 0, 130, 50) is the link area at 393 x 50; its first pixel takes the click.
        ASSERT_EQ (e.announcementBanner->getLinkArea(), juce::Rectangle<int> (213, 0, 130, 50));
        pressBannerAt (e, { 213, 0 });

        // The browser was started inside the click, before any posted step could run.
        if (c.opens)
        {
            const auto calls = browser.waitForCalls();
            ASSERT_EQ (calls.size(), 1);
            EXPECT_EQ (StandInBrowser::argumentsIn (calls.getFirst()), std::vector<std::string> { c.url });
            calls.getFirst().deleteFile();
        }

        EXPECT_EQ (reportsOf ("clicked").size(), clickedBefore);
        EXPECT_NE (e.announcementBanner, nullptr);

        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return reportsOf ("clicked").size() > clickedBefore && e.announcementBanner == nullptr; },
                                          generousMs));
        runPostedSteps();

        const auto clicked = reportsOf ("clicked");
        ASSERT_EQ (clicked.size(), clickedBefore + 1);
        EXPECT_EQ (clicked.back().id, "a-17");
        EXPECT_TRUE (clicked.back().bannerInEditor); // the banner went only after the report
        EXPECT_EQ (bannerChildOf (e), nullptr);
        EXPECT_TRUE (reportsOf ("dismissed").empty());
    }

    // An accepted address afterwards: once its call has arrived, it must be the only one.
    const juce::String fence ("https://www.zelwyn-audio.example/fence");
    EXPECT_TRUE (WebLink::openInBrowser (fence));
    const auto calls = browser.waitForCalls();
    ASSERT_EQ (calls.size(), 1);
    EXPECT_EQ (StandInBrowser::argumentsIn (calls.getFirst()), std::vector<std::string> { fence.toStdString() });
}

#endif
