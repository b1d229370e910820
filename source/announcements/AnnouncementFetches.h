#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The announcement fetch jobs of the whole plug-in module, and the web streams of the requests
    in flight. A fetch thread must not outlive the module's code: when the last processor goes,
    and again when the module is unloaded, the running requests are cancelled and their threads
    joined, for at most shutdownTimeoutMs. Starting a job and deleting an editor never wait. */
class AnnouncementFetches
{
public:
    /** Bound on the wait for the job threads when the last processor goes or the module unloads. */
    static constexpr int shutdownTimeoutMs = 3000;

    /** Any thread; returns at once. Runs job once on a new thread of its own. Gives false, and
        runs nothing, when no thread can be started. The job must never wait for the message
        thread (post to it with juce::MessageManager::callAsync): the last processor's
        destructor may be waiting there for the job. */
    static bool launch (std::function<void()> job);

    /** Any thread; what the last processor's destructor does. Cancels every request in flight,
        makes the running jobs' later requests fail at once, and waits at most timeoutMs for the
        job threads to end, joining them. True when none is left. */
    static bool cancelAndWait (int timeoutMs);

    /** Any thread but a job's. Waits at most timeoutMs for the running jobs to end by themselves,
        cancelling nothing, and joins them. True when none is left. */
    static bool waitForJobs (int timeoutMs);

    /** Job threads started and not yet joined; a job that has ended is joined by the next launch
        or shutdown. */
    static int getNumThreads();

    /** Registers one request's stream for the time it is in use, so that a shutdown can cancel it
        while it connects or reads. Made on the thread that owns the stream. */
    class ScopedStream
    {
    public:
        explicit ScopedStream (juce::WebInputStream& stream);
        ~ScopedStream();

        /** True once a shutdown has cancelled this stream: what it delivered is incomplete. */
        bool isCancelled() const;

    private:
        friend class AnnouncementFetches;

        /** Under the registry's lock. */
        void cancel();

        juce::WebInputStream& stream;
        bool cancelled = false;

        JUCE_DECLARE_NON_COPYABLE (ScopedStream)
    };

    /** One per processor: the last one to be destroyed ends the running jobs. */
    class ProcessorLifetime
    {
    public:
        ProcessorLifetime();
        ~ProcessorLifetime();

        JUCE_DECLARE_NON_COPYABLE (ProcessorLifetime)
    };

    AnnouncementFetches() = delete;

private:
    /** joinThreads false leaves ended threads unjoined, for a module unload on Windows, where a
        thread cannot end while the loader lock is held; cancel false lets the jobs finish. */
    static bool endJobs (int timeoutMs, bool joinThreads, bool cancel = true);

    friend struct FetchesBackstop;
};
