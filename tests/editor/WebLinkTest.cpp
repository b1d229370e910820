#include "editor/WebLink.h"
#include "helpers/StandInBrowser.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
    #include <cerrno>
    #include <cstdlib>
    #include <fcntl.h>
    #include <memory>
    #include <string>
    #include <sys/wait.h>
    #include <unistd.h>
    #include <vector>
#endif

TEST (WebLink, AcceptsOnlyHttpAndHttpsAddressesWithAHost)
{
    struct Case
    {
        const char* address;
        bool accepted;
    };

    const Case cases[] = {
        { "https://www.zelwyn-audio.example/ui", true },
        { "http://127.0.0.1:18431/news?id=17&lang=de#top", true },
        { "HTTPS://WWW.ZELWYN-AUDIO.EXAMPLE/UI", true }, // the scheme is compared without case
        { "HtTp://example.com", true },
        { "https://user@example.com:8443", true },
        { "https://[::1]:8080/", true },
        { "https://example.com/\"$(touch${IFS}x)\"`id`", true }, // harmless once no shell sees it
        { "https://b\xc3\xbc"
          "cher.example/stra\xc3\x9f"
          "e",
          true }, // UTF-8 letters are no threat
        { "", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "mailto:support@zelwyn-audio.example", false },
        { "ftp://example.com/file", false },
        { "/ui", false },
        { "www.zelwyn-audio.example/ui", false },
        { "https", false },
        { "https:", false },
        { "https://", false },
        { "https:example.com", false },
        { "https:///etc/passwd", false },
        { "https://?q=1", false },
        { "https://user@/", false },
        { "https://:443/", false },
        { "httpsx://example.com", false },
        { "xhttps://example.com", false },
        { " https://example.com", false },
        { "https://example.com ", false },
        { "https://example.com/$(touch x)", false },
        { "https://example.com/a\tb", false },
        { "https://example.com/\nid", false },
        { "https://example.com/\r", false },
        { "https://exa\x01mple.com", false },
        { "https://example.com/\x7f", false },
        { "https://example.com/\xc2\x85", false }, // U+0085, a C1 control (next line)
    };

    for (const auto& c : cases)
    {
        // Decoding as UTF-8 turns the bytes c2 85 into the single character U+0085, so that row
        // tests a control character and not two unrelated bytes.
        const auto address = juce::String::fromUTF8 (c.address);
        SCOPED_TRACE (testing::Message() << "address \"" << address.toStdString() << "\"");
        EXPECT_EQ (WebLink::isOpenableAddress (address), c.accepted);
    }
}

#if JUCE_LINUX

namespace
{
/** The stand-in xdg-open of StandInBrowser on PATH for each test. */
class StandInLauncher : public testing::Test
{
protected:
    void SetUp() override
    {
        browser = std::make_unique<StandInBrowser> ("weblink-test-");
        ASSERT_TRUE (browser->isReady());
        folder = browser->getFolder();
        // The hostile addresses below carry this path, so it must be a plausible address part.
        ASSERT_FALSE (folder.getFullPathName().containsAnyOf (" \t\r\n"));
    }

    void TearDown() override { browser.reset(); }

    static void setPath (const juce::String& path) { StandInBrowser::setPath (path); }

    juce::Array<juce::File> calls() const { return browser->calls(); }
    juce::Array<juce::File> waitForCalls() const { return browser->waitForCalls(); }

    static std::vector<std::string> argumentsIn (const juce::File& record)
    {
        return StandInBrowser::argumentsIn (record);
    }

    /** A launch must leave this process no child: neither a running one nor a zombie. */
    static void expectNoChildLeft()
    {
        // Cleared first so that an ECHILD left by an earlier call cannot satisfy the check below.
        errno = 0;
        // With WNOHANG, waitpid returns 0 while a child is still running and the child's pid if it
        // was a zombie. It gives -1 with ECHILD when there is no child at all.
        EXPECT_EQ (waitpid (-1, nullptr, WNOHANG), -1);
        EXPECT_EQ (errno, ECHILD);
    }

    // The file that the embedded touch commands would create. Its existence means some shell
    // interpreted the address.
    juce::File marker() const { return folder.getChildFile ("marker"); }

    std::unique_ptr<StandInBrowser> browser;
    juce::File folder;
};
} // namespace

TEST_F (StandInLauncher, AddressReachesTheLauncherAsOneUnchangedArgument)
{
    // ${IFS} stands in for the blank a shell would split on, since blanks are refused.
    const auto touch = "touch${IFS}" + marker().getFullPathName();

    // The command is embedded bare, in backquotes, inside double quotes, after a closing quote and
    // in single quotes, so that different ways of quoting a shell command line would each be
    // caught by some entry.
    const juce::String addresses[] = {
        "https://www.zelwyn-audio.example/ui",
        "HTTPS://www.zelwyn-audio.example/ui?x=1&y=2",
        "https://example.com/$(" + touch + ")",
        "https://example.com/`" + touch + "`",
        "https://example.com/\"$(" + touch + ")\"",
        "https://example.com/\";" + touch + ";\"",
        "https://example.com/'$(" + touch + ")'",
    };

    for (const auto& address : addresses)
    {
        SCOPED_TRACE (testing::Message() << "address " << address.toStdString());

        EXPECT_TRUE (WebLink::openInBrowser (address));
        expectNoChildLeft();

        // A shell performs substitutions before it starts the command, so once the record is here
        // a substituted touch would already have left the marker.
        const auto records = waitForCalls();
        ASSERT_EQ (records.size(), 1);
        // Comparing with a one-element vector checks the number of arguments as well as the text.
        EXPECT_EQ (argumentsIn (records.getFirst()), std::vector<std::string> { address.toStdString() });
        EXPECT_FALSE (marker().exists());

        // Records and marker are removed so that the next round again expects exactly one record
        // and does not inherit a failure from this one.
        records.getFirst().deleteFile();
        marker().deleteFile();
    }
}

TEST_F (StandInLauncher, RefusedAddressesStartNothing)
{
    const auto touch = "touch${IFS}" + marker().getFullPathName();

    // The last entry begins with a dash, which a launcher could take for an option.
    const juce::String addresses[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "javascript:$(" + touch + ")",
        "mailto:support@zelwyn-audio.example",
        "`" + touch + "`",
        "\";" + touch + ";\"",
        "https://example.com/$(touch " + marker().getFullPathName() + ")",
        "https://example.com/\n" + touch,
        "-https://example.com",
    };

    for (const auto& address : addresses)
    {
        SCOPED_TRACE (testing::Message() << "address " << address.toStdString());
        EXPECT_FALSE (WebLink::openInBrowser (address));
    }

    // An accepted address afterwards: once its call has arrived, it must be the only one.
    const juce::String fence ("https://www.zelwyn-audio.example/ui");
    EXPECT_TRUE (WebLink::openInBrowser (fence));

    const auto records = waitForCalls();
    ASSERT_EQ (records.size(), 1);
    EXPECT_EQ (argumentsIn (records.getFirst()), std::vector<std::string> { fence.toStdString() });
    EXPECT_FALSE (marker().exists());
    expectNoChildLeft();
}

TEST_F (StandInLauncher, TheBrowserInheritsNoOpenFileOfTheHost)
{
    // Opened without close-on-exec, as many libraries in a host open their files; a number far
    // above what the stand-in's shell uses for itself.
    const auto opened = open ("/dev/null", O_RDONLY);
    ASSERT_GE (opened, 0);
    // F_DUPFD returns the lowest free descriptor from 200 upwards, with close-on-exec cleared even
    // if the source had it set.
    const auto probe = fcntl (opened, F_DUPFD, 200);
    close (opened);
    ASSERT_GE (probe, 200);
    setenv ("WEBLINK_TEST_FILE", std::to_string (probe).c_str(), 1);

    EXPECT_TRUE (WebLink::openInBrowser ("https://www.zelwyn-audio.example/ui"));
    EXPECT_EQ (waitForCalls().size(), 1);
    EXPECT_FALSE (folder.getChildFile ("inherited").exists());
    close (probe);
}

TEST_F (StandInLauncher, MissingLauncherIsReportedAsNotLaunched)
{
    const auto emptyFolder = folder.getChildFile ("empty");
    ASSERT_TRUE (emptyFolder.createDirectory());
    // PATH now names just an empty folder, so the search for the launcher finds nothing and the
    // failure must come back as false, again without a child left over.
    setPath (emptyFolder.getFullPathName());

    EXPECT_FALSE (WebLink::openInBrowser ("https://www.zelwyn-audio.example/ui"));
    expectNoChildLeft();
}

#else

TEST (WebLink, LaunchesWithoutShell)
{
    GTEST_SKIP() << "the stand-in launcher on PATH is a Linux arrangement";
}

#endif
