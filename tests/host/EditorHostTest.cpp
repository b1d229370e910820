#include "helpers/LocalHttpServer.h"
#include "helpers/MessageLoop.h"
#include "helpers/ParameterSnapshot.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#if JUCE_LINUX
    #include <dlfcn.h>
#endif

namespace
{
/** Every DAW installs its own X error handler; JUCE installs one only in a standalone application,
    and Xlib's default ends the process at the first error. Xvfb runs no window manager, so some
    window-manager atoms a window asks for do not exist. */
void installHostXErrorHandler()
{
#if JUCE_LINUX
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            setHandler ([] (void*, void*)
                        { return 0; });
#endif
}

/** A host window holding the plug-in's view, as a DAW opens it. */
std::unique_ptr<juce::AudioProcessorEditor> openEditor (juce::AudioPluginInstance& instance)
{
    installHostXErrorHandler();
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    if (editor != nullptr)
    {
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
    }
    return editor;
}

/** Runs blocks on a thread of its own for as long as it lives, as a host's audio thread would. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioProcessor& p)
        : processor (p), thread ([this]
                                 { run(); })
    {
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (7);
        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    juce::AudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};
} // namespace

TEST (HostedEditor, OpensRunsClosesAndReopensWithoutTouchingTheParameters)
{
    juce::String error;
    auto instance = HostedPlugin::create (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    ASSERT_TRUE (instance->hasEditor());

    instance->prepareToPlay (48000.0, 512);
    const auto before = parameterSnapshot (*instance);

    {
        AudioThread audio (*instance);

        for (int opening = 0; opening < 2; ++opening)
        {
            SCOPED_TRACE (testing::Message() << "opening " << opening + 1);
            auto editor = openEditor (*instance);
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getWidth(), 413);
            EXPECT_EQ (editor->getHeight(), 442);

            // A second of ticks: the opening animation, the glow's flash and breathing.
            runMessageLoopFor (1000);
            EXPECT_EQ (parameterSnapshot (*instance), before);

            // Closed while its timers run.
            editor.reset();
            runMessageLoopFor (50);
        }
    }

    instance->releaseResources();
    EXPECT_EQ (parameterSnapshot (*instance), before);
}

TEST (HostedEditor, DeletedRightAfterOpeningIsSafe)
{
    juce::String error;
    auto instance = HostedPlugin::create (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    // Its posted start step and first ticks find the editor gone.
    for (int i = 0; i < 3; ++i)
    {
        auto editor = openEditor (*instance);
        ASSERT_NE (editor, nullptr);
        editor.reset();
    }
    runMessageLoopFor (200);

    // The instance goes while nothing of its editors is left.
    instance.reset();
    runMessageLoopFor (50);
}

TEST (HostedEditor, ShowsTheServicesAnnouncementAndUnloadsWhileAFetchIsBlocked)
{
    // The module under test is built against a service on this machine (cmake/TestBuild.cmake).
    const juce::String serviceAddress (MORVELTA_TEST_SERVICE);
    if (! serviceAddress.startsWith ("http://127.0.0.1:"))
        GTEST_SKIP() << "the module was built against " << serviceAddress << ", not a service on this machine";

    LocalHttpServer server (juce::URL (serviceAddress).getPort());
    ASSERT_TRUE (server.isListening()) << "port of " << serviceAddress << " is taken";

    std::atomic<bool> answering { true };
    std::atomic<bool> clientHungUp { false };
    server.respondWith ([&answering, &clientHungUp] (LocalHttpServer::Connection& connection)
                        {
                            if (! answering)
                            {
                                connection.holdUntilClosed();
                                clientHungUp = ! connection.isStopping();
                                return;
                            }

                            const auto isList = connection.getRequest().method == "GET";
                            LocalHttpServer::reply (200, isList ? R"({"announcements":[{"id":"host-1","title":"From the service"}]})" : "") (connection); });

    // Other test programs of the same run may reach this port too: look for this test's requests.
    const auto arrived = [&server] (const juce::String& method, const juce::String& part)
    {
        for (const auto& r : server.getRequests())
            if (r.method == method && r.target.contains (part))
                return true;
        return false;
    };

    juce::String error;
    auto instance = HostedPlugin::create (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    {
        auto editor = openEditor (*instance);
        ASSERT_NE (editor, nullptr);
        // The banner shows once its report is over, so the report is what the host side can see.
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return arrived ("POST", "announcement_id=host-1&action=shown"); },
                                          10000));
    }

    answering = false;
    const auto listRequests = [&server]
    {
        const auto requests = server.getRequests();
        return std::count_if (requests.begin(), requests.end(), [] (const auto& r)
                              { return r.method == "GET"; });
    };
    const auto before = listRequests();

    auto second = openEditor (*instance);
    ASSERT_NE (second, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return listRequests() > before; },
                                      10000));

    // The second editor's fetch waits for an answer that never comes; the instance, the module's
    // last processor, goes now and must not leave that fetch running in its code.
    second.reset();
    instance.reset();
    // The request was cancelled from the plug-in's side, not ended by the server.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return clientHungUp.load(); },
                                      5000));
    server.stop();
}
