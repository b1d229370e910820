#include "helpers/BlockingNameLookup.h"
#include "helpers/LocalHttpServer.h"
#include "helpers/MessageLoop.h"
#include "host/HostedEditor.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#if JUCE_LINUX
    #include <dlfcn.h>
    #include <sys/utsname.h>
    #include <unistd.h>
#elif JUCE_WINDOWS
    #ifndef NOMINMAX
        #define NOMINMAX
    #endif
    #include <windows.h>
#endif

/*  The built module against the service a test build talks to: a server of this test on the
    build's loopback address. Other test programs of the same run may send their requests to it
    too; only this process's requests are answered with a list. */
namespace
{
constexpr int generousMs = 20000; // only bounds a broken run; never reached when things work

/** The port of "http://127.0.0.1:<port>" or "http://localhost:<port>", else 0. */
int loopbackPort (const juce::String& base)
{
    for (const auto* prefix : { "http://127.0.0.1:", "http://localhost:" })
    {
        if (! base.startsWith (prefix))
            continue;

        const auto port = base.fromFirstOccurrenceOf (prefix, false, false);
        const auto value = port.getIntValue();

        if (port.isNotEmpty() && port.containsOnly ("0123456789") && value > 0 && value < 65536)
            return value;
    }

    return 0;
}

/** Whether the client end of a loopback connection to serverPort, at clientPort, is a socket of
    this process. Elsewhere than on Linux every connection counts as this process's. */
bool isOwnConnection (int clientPort, int serverPort)
{
#if JUCE_LINUX
    // Rows of /proc/net/tcp: slot, local address:port, remote address:port, ..., the inode tenth.
    juce::String inode;
    juce::StringArray rows;
    rows.addLines (juce::File ("/proc/net/tcp").loadFileAsString());

    for (const auto& row : rows)
    {
        juce::StringArray fields;
        fields.addTokens (row, " ", "");
        fields.removeEmptyStrings();

        if (fields.size() < 10)
            continue;

        const auto portOf = [] (const juce::String& address)
        { return address.fromLastOccurrenceOf (":", false, false).getHexValue32(); };

        if (portOf (fields[1]) == clientPort && portOf (fields[2]) == serverPort)
        {
            inode = fields[9];
            break;
        }
    }

    if (inode.isEmpty() || inode == "0")
        return false;

    const auto wanted = "socket:[" + inode + "]";

    for (const auto& entry : juce::File ("/proc/self/fd").findChildFiles (juce::File::findFilesAndDirectories, false))
    {
        char target[64] = {};
        const auto length = readlink (entry.getFullPathName().toRawUTF8(), target, sizeof (target) - 1);

        if (length > 0 && juce::String (target, (size_t) length) == wanted)
            return true;
    }

    return false;
#else
    juce::ignoreUnused (clientPort, serverPort);
    return true;
#endif
}

/** A server of this test on the port the module's build talks to. Another program of this run
    may hold the port for a moment. */
std::unique_ptr<LocalHttpServer> serverOnPort (int port)
{
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        auto server = std::make_unique<LocalHttpServer> (port);

        if (server->isListening())
            return server;

        juce::Thread::sleep (50);
    }

    return nullptr;
}

/** Whether the module's code is mapped into this process. */
bool isModuleMapped()
{
#if JUCE_LINUX
    utsname machine {};
    uname (&machine);
    const auto library = juce::File (HostedPlugin::modulePath())
                             .getChildFile ("Contents")
                             .getChildFile (juce::String (machine.machine) + "-linux")
                             .getChildFile ("MORVELTA.so");

    // NOLOAD maps nothing new: a handle comes back only for a module that is there already.
    if (auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD))
    {
        dlclose (handle);
        return true;
    }

    return false;
#elif JUCE_WINDOWS
    return GetModuleHandleW (HostedPlugin::modulePath().toWideCharPointer()) != nullptr;
#else
    return true;
#endif
}
} // namespace

TEST (HostedAnnouncements, EditorShowsTheServedBannerAndTheLastInstanceGoesWhileAFetchIsBlocked)
{
    const juce::String base (MORVELTA_TEST_SERVICE_BASE_URL);
    const auto port = loopbackPort (base);

    if (port == 0)
        GTEST_SKIP() << "the module talks to " << base << ", not to a server on this machine";

    // An id of this run only, so a report of it comes from this test's module.
    const auto servedId = "host-" + juce::String (juce::Time::currentTimeMillis()) + "-" + juce::String (juce::Random::getSystemRandom().nextInt (1000000));
    const auto list = R"({"announcements":[{"id":")" + servedId + R"(","title":"Hosted","message":"From the test server","link_text":"More","link_url":"https://www.zelwyn-audio.example/"}]})";

    std::atomic<bool> blockLists { false };
    std::atomic<int> shownReports { 0 };
    std::atomic<int> blockedFetches { 0 };
    std::atomic<int> blockedFetchesEnded { 0 };

    auto respond = [&] (LocalHttpServer::Connection& c)
    {
        const auto& request = c.getRequest();
        const auto own = isOwnConnection (request.clientPort, port);

        if (own && request.target.startsWith ("/api/announcements?"))
        {
            if (! blockLists)
            {
                LocalHttpServer::reply (200, list) (c);
                return;
            }

            ++blockedFetches;
            c.holdUntilClosed();

            // The client gave up on it: its fetch was cancelled.
            if (! c.isStopping())
                ++blockedFetchesEnded;

            return;
        }

        if (own && request.target.startsWith ("/api/analytics/announcement?announcement_id=" + servedId + "&action=shown&"))
            ++shownReports;

        LocalHttpServer::reply (404, {}) (c);
    };

    // Declared after what its answers use, so it stops first.
    const auto server = serverOnPort (port);
    ASSERT_NE (server, nullptr) << "port " << port << " stays taken";
    server->respondWith (respond);

    juce::String error;
    auto instance = HostedPlugin::create (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    {
        auto editor = openHostedEditor (*instance);
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return shownReports.load() > 0; },
                                          generousMs));
    }

    // The second editor's fetch waits for an answer that never comes.
    blockLists = true;
    {
        auto editor = openHostedEditor (*instance);
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return blockedFetches.load() > 0; },
                                          generousMs));
    }

    runMessageLoopFor (50);
    EXPECT_EQ (blockedFetchesEnded.load(), 0);

    // The module's last processor goes while the fetch is blocked; it must neither crash nor hang.
    instance.reset();
#if ! JUCE_WINDOWS
    // Windows cancels by closing the request's WinINet handles, which Wine's WinINet does not
    // turn into an end of a request blocked waiting for its answer.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return blockedFetchesEnded.load() > 0; },
                                      generousMs));
#endif

    // Whatever the ended fetch posted finds its editor gone.
    runMessageLoopFor (100);
    server->stop();
    EXPECT_EQ (shownReports.load(), 1);
}

TEST (HostedAnnouncements, LastInstanceAndModuleGoAtOnceWhileARequestHangsAndTheModuleStaysForItsJob)
{
    const juce::String base (MORVELTA_TEST_SERVICE_BASE_URL);
    const auto port = loopbackPort (base);

    if (port == 0)
        GTEST_SKIP() << "the module talks to " << base << ", not to a server on this machine";

    std::atomic<bool> released { false };
    std::atomic<int> heldFetches { 0 };

    // On Linux the list request is sent on to a name whose lookup this program holds: libcurl
    // joins its lookup thread when a request is cancelled, so whoever cancels waits with it.
    // Elsewhere the server holds the answer back.
    auto respond = [&] (LocalHttpServer::Connection& c)
    {
        const auto& request = c.getRequest();

        if (! isOwnConnection (request.clientPort, port) || ! request.target.startsWith ("/api/announcements?"))
        {
            LocalHttpServer::reply (404, {}) (c);
            return;
        }

        ++heldFetches;
#if JUCE_LINUX
        LocalHttpServer::reply (307, {}, "Location: http://" + juce::String (BlockingNameLookup::heldName) + ":" + juce::String (port) + request.target + "\r\n") (c);
#else
        while (! released && ! c.isStopping())
            juce::Thread::sleep (5);

        LocalHttpServer::reply (200, R"({"announcements":[{"id":"late"}]})") (c);
#endif
    };

    const auto server = serverOnPort (port);
    ASSERT_NE (server, nullptr) << "port " << port << " stays taken";
    server->respondWith (respond);

    BlockingNameLookup::ScopedHold hold;
    juce::String error;
    auto instance = HostedPlugin::create (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    ASSERT_TRUE (isModuleMapped());

    {
        auto editor = openHostedEditor (*instance);
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          {
#if JUCE_LINUX
                                              return BlockingNameLookup::waitUntilReached (0);
#else
                                              return heldFetches.load() > 0;
#endif
                                          },
                                          generousMs));
    }

    // Generous bounds; the benchmark measures the real figure.
    auto timed = [] (const std::function<void()>& step)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        step();
        return juce::Time::getMillisecondCounterHiRes() - start;
    };

    EXPECT_LT (timed ([&]
                      { instance.reset(); }),
               3000.0);

    // The host's unload: its module cache goes, which calls the module's exit and unloads it.
    EXPECT_LT (timed ([]
                      { juce::DeletedAtShutdown::deleteAll(); }),
               3000.0);

    EXPECT_EQ (BlockingNameLookup::getNumReturned(), 0) << "the request must still be held here";
    EXPECT_TRUE (isModuleMapped()) << "a job of the module is still running";

    // Let the request go: its job ends in the module's code, which must still be there.
    released = true;
    BlockingNameLookup::release();
#if JUCE_LINUX
    EXPECT_TRUE (runMessageLoopUntil ([]
                                      { return BlockingNameLookup::getNumReturned() > 0; },
                                      generousMs));
#endif
    runMessageLoopFor (500);
    EXPECT_TRUE (isModuleMapped());
    server->stop();
}
