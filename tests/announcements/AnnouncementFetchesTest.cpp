#include "announcements/AnnouncementFetches.h"
#include "editor/PluginEditor.h"
#include "helpers/BlockingNameLookup.h"
#include "helpers/LocalHttpServer.h"
#include "helpers/MessageLoop.h"
#include "helpers/ScopedServiceAddress.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

/*  Fetch jobs and the end of the module: the last processor to go cancels the requests still
    waiting for an answer, and returns within its bound whatever the network does. The server
    below never answers, so without the cancel a request would wait for the 30 s network time-out. */
namespace
{
constexpr int generousMs = 20000; // only bounds a broken run; never reached when things work

struct Outcomes
{
    std::atomic<int> ended { 0 };
    std::atomic<int> lists { 0 };

    void fetchOnce()
    {
        if (MORVELTAAudioProcessor::fetchAnnouncements ("device").has_value())
            ++lists;
    }
};
} // namespace

TEST (AnnouncementFetches, LastProcessorCancelsWaitingRequestsAndTheJobsEnd)
{
#if JUCE_WINDOWS
    // Windows cancels by closing the request's WinINet handles; Wine's WinINet does not end a
    // request that is blocked waiting for an answer when its handles are closed.
    GTEST_SKIP() << "needs WinINet to end a blocked request when its handle is closed, which Wine does not";
#endif
    ASSERT_TRUE (AnnouncementFetches::cancelAndWait (AnnouncementFetches::shutdownTimeoutMs));
    ASSERT_EQ (AnnouncementFetches::getNumThreads(), 0);

    LocalHttpServer server;
    ASSERT_TRUE (server.isListening());
    server.respondWith (LocalHttpServer::neverAnswer());
    const ScopedServiceAddress address (server.getBaseAddress());

    auto first = std::make_unique<MORVELTAAudioProcessor>();
    auto second = std::make_unique<MORVELTAAudioProcessor>();
    auto outcomes = std::make_shared<Outcomes>();

    auto askOnce = [outcomes]
    {
        outcomes->fetchOnce();
        ++outcomes->ended;
    };

    // One job asks twice: its second request comes after the cancel and must not connect.
    auto askTwice = [outcomes]
    {
        outcomes->fetchOnce();
        outcomes->fetchOnce();
        ++outcomes->ended;
    };

    ASSERT_TRUE (AnnouncementFetches::launch (askTwice));
    ASSERT_TRUE (AnnouncementFetches::launch (askOnce));
    ASSERT_TRUE (AnnouncementFetches::launch (askOnce));

    // A fetch on a thread that is not a job is cancelled as well; the test joins that one.
    std::atomic<bool> otherEnded { false };
    auto askFromOtherThread = [outcomes, &otherEnded]
    {
        outcomes->fetchOnce();
        otherEnded = true;
    };
    std::thread other (askFromOtherThread);

    EXPECT_TRUE (server.waitForRequests (4, generousMs));

    first.reset(); // a processor is still there: nothing ends
    EXPECT_EQ (AnnouncementFetches::getNumThreads(), 3);
    EXPECT_EQ (outcomes->ended.load(), 0);
    EXPECT_FALSE (otherEnded.load());

    second.reset(); // the last one: the requests are cancelled, so the jobs end at once
    EXPECT_TRUE (AnnouncementFetches::waitForJobs (generousMs));
    EXPECT_EQ (AnnouncementFetches::getNumThreads(), 0);
    EXPECT_EQ (outcomes->ended.load(), 3);

    other.join();
    EXPECT_EQ (outcomes->lists.load(), 0);
    EXPECT_EQ (server.getNumConnections(), 4);
}

TEST (AnnouncementFetches, JobsRunOnThreadsOfTheirOwnAgainAfterAShutdown)
{
    ASSERT_TRUE (AnnouncementFetches::cancelAndWait (AnnouncementFetches::shutdownTimeoutMs));

    LocalHttpServer server;
    ASSERT_TRUE (server.isListening());
    server.respondWith (LocalHttpServer::reply (200, R"({"announcements":[{"id":"a1"}]})"));
    const ScopedServiceAddress address (server.getBaseAddress());

    auto processor = std::make_unique<MORVELTAAudioProcessor>();

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        auto ran = std::make_shared<std::promise<std::pair<std::thread::id, juce::String>>>();
        auto result = ran->get_future();

        auto job = [ran]
        {
            const auto list = MORVELTAAudioProcessor::fetchAnnouncements ("device");
            const auto id = list.has_value() && list->size() == 1 ? list->front().id : juce::String ("(no single record)");
            ran->set_value ({ std::this_thread::get_id(), id });
        };

        ASSERT_TRUE (AnnouncementFetches::launch (job));
        ASSERT_EQ (result.wait_for (std::chrono::milliseconds (generousMs)), std::future_status::ready);
        const auto [thread, id] = result.get();
        EXPECT_NE (thread, std::this_thread::get_id());
        EXPECT_EQ (id, "a1");

        // The first round ends with a shutdown; the second shows that it left the jobs usable.
        if (round == 0)
        {
            processor.reset();
            EXPECT_TRUE (AnnouncementFetches::waitForJobs (generousMs));
            EXPECT_EQ (AnnouncementFetches::getNumThreads(), 0);
            processor = std::make_unique<MORVELTAAudioProcessor>();
        }
    }

    processor.reset();
    EXPECT_TRUE (AnnouncementFetches::waitForJobs (generousMs));
    EXPECT_EQ (AnnouncementFetches::getNumThreads(), 0);
}

TEST (AnnouncementFetches, LastProcessorGoesAtOnceWhileTheServiceNameLookupHangs)
{
#if ! JUCE_LINUX
    GTEST_SKIP() << "the stand-in name lookup replaces the Linux C library's";
#endif
    ASSERT_TRUE (AnnouncementFetches::cancelAndWait (generousMs));

    // libcurl looks the name up on a thread of its own and joins that thread when the request is
    // cancelled or cleaned up: whoever cancels waits for as long as the lookup takes.
    const BlockingNameLookup::ScopedHold hold;
    const ScopedServiceAddress address ("http://" + juce::String (BlockingNameLookup::heldName) + ":9");

    auto processor = std::make_unique<MORVELTAAudioProcessor>();
    auto editor = std::make_unique<MORVELTAAudioProcessorEditor> (*processor);
    ASSERT_TRUE (runMessageLoopUntil ([]
                                      { return BlockingNameLookup::waitUntilReached (0); },
                                      generousMs));
    editor.reset();

    const auto start = juce::Time::getMillisecondCounterHiRes();
    processor.reset();
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    // A generous bound; the benchmark measures the real figure.
    EXPECT_LT (elapsed, 3000.0);
    EXPECT_EQ (BlockingNameLookup::getNumReturned(), 0) << "the lookup must still be held here";

    // Released, the cancelled job ends by itself, and posts nothing for the editor that has gone.
    BlockingNameLookup::release();
    EXPECT_TRUE (AnnouncementFetches::waitForJobs (generousMs));
    EXPECT_EQ (AnnouncementFetches::getNumThreads(), 0);
    EXPECT_EQ (BlockingNameLookup::getNumReturned(), 1);
    EXPECT_TRUE (runPostedMessages());
}
