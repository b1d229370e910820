#include "editor/WebLink.h"

#if JUCE_LINUX || JUCE_BSD
    #include <cerrno>
    #include <csignal>
    #include <fcntl.h>
    #include <poll.h>
    #include <sys/resource.h>
    #include <sys/types.h>
    #include <sys/wait.h>
    #include <unistd.h>
#endif

namespace
{
bool isControlOrSpace (juce::juce_wchar c)
{
    return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || juce::CharacterFunctions::isWhitespace (c);
}

#if JUCE_LINUX || JUCE_BSD
/** Async-signal-safe: every descriptor above the standard three is closed on exec. The loop
    stands in on kernels without close_range's flag. */
void markFilesCloseOnExec (int highestFile) noexcept
{
    #ifdef CLOSE_RANGE_CLOEXEC
    if (close_range (3, ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    #endif

    for (int file = 3; file < highestFile; ++file)
        fcntl (file, F_SETFD, FD_CLOEXEC);
}

/** Starts xdg-open in a grandchild that init adopts: the child in between exits at once and is
    reaped here, so no zombie is left and nothing has to wait for the browser. A pipe closed on
    exec tells whether the program could be started. */
bool launchWithoutShell (const juce::String& address)
{
    // Everything the children use is prepared before fork: in a host with many threads the
    // child may only make async-signal-safe calls.
    const juce::String program ("xdg-open");
    char* const arguments[] = { const_cast<char*> (program.toRawUTF8()), const_cast<char*> (address.toRawUTF8()), nullptr };

    rlimit fileLimit {};
    const auto highestFile = getrlimit (RLIMIT_NOFILE, &fileLimit) == 0 && fileLimit.rlim_cur < 65536 ? (int) fileLimit.rlim_cur : 65536;

    int errorPipe[2] = { -1, -1 };

    if (pipe2 (errorPipe, O_CLOEXEC) != 0)
        return false;

    const auto child = fork();

    if (child < 0)
    {
        close (errorPipe[0]);
        close (errorPipe[1]);
        return false;
    }

    if (child == 0)
    {
        close (errorPipe[0]);
        // A session of its own, so signals sent to the host's process group miss the browser.
        setsid();

        const auto grandchild = fork();

        if (grandchild > 0)
            _exit (0);

        if (grandchild == 0)
        {
            sigset_t noSignals;
            sigemptyset (&noSignals);
            sigprocmask (SIG_SETMASK, &noSignals, nullptr);
            signal (SIGPIPE, SIG_DFL);
            signal (SIGCHLD, SIG_DFL);

            // The browser may outlive the host by hours: it must not keep the host's files,
            // sockets or devices open. The error pipe is closed on exec already.
            markFilesCloseOnExec (highestFile);

            execvp (arguments[0], arguments);
        }

        // Only reached when the fork or the exec failed: tell the parent why.
        const int error = errno;
        [[maybe_unused]] const auto written = write (errorPipe[1], &error, sizeof (error));
        _exit (127);
    }

    close (errorPipe[1]);

    // The child in between exits right after its fork. If the host reaps children itself,
    // waitpid fails with ECHILD and the pipe still answers.
    int status = 0;
    while (waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }

    int reportedError = 0;
    ssize_t bytesRead = 0;

    // End of file without a report means xdg-open was started. The bound only matters if
    // another thread of the host forked while the pipe was open and kept its write end.
    pollfd readEnd { errorPipe[0], POLLIN, 0 };
    int ready = 0;
    while ((ready = poll (&readEnd, 1, 5000)) < 0 && errno == EINTR)
    {
    }

    if (ready > 0)
        while ((bytesRead = read (errorPipe[0], &reportedError, sizeof (reportedError))) < 0 && errno == EINTR)
        {
        }

    close (errorPipe[0]);
    return ready == 0 || (ready > 0 && bytesRead == 0);
}
#endif
} // namespace

namespace WebLink
{
bool isOpenableAddress (const juce::String& address)
{
    for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
        if (isControlOrSpace (*p))
            return false;

    const auto scheme = address.upToFirstOccurrenceOf (":", false, false);

    if (! (scheme.equalsIgnoreCase ("http") || scheme.equalsIgnoreCase ("https")))
        return false;

    const auto rest = address.substring (scheme.length() + 1);

    if (! rest.startsWith ("//"))
        return false;

    const auto afterSlashes = rest.substring (2);
    const auto authorityEnd = afterSlashes.indexOfAnyOf ("/?#");
    const auto authority = authorityEnd < 0 ? afterSlashes : afterSlashes.substring (0, authorityEnd);
    const auto hostAndPort = authority.fromLastOccurrenceOf ("@", false, false);

    return hostAndPort.isNotEmpty() && ! hostAndPort.startsWithChar (':');
}

bool openInBrowser (const juce::String& address)
{
    if (! isOpenableAddress (address))
        return false;

#if JUCE_LINUX || JUCE_BSD
    return launchWithoutShell (address);
#else
    return juce::URL (address).launchInDefaultBrowser();
#endif
}
} // namespace WebLink
