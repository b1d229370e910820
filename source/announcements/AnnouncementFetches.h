#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** The announcement jobs of the whole plug-in module and the requests they have in flight.
    Every request runs on a job thread, never on the message thread, and only a canceller thread
    of this module cancels a request's stream: the framework's cancel can wait for the network
    (curl joins its name-lookup thread), and no host thread may wait for that. When the last
    processor goes, and when the module unloads, the running requests are cancelled and the jobs
    are given at most shutdownTimeoutMs to end; a job still running then ends by itself later.
    Once a job has been started the module is kept loaded for the rest of the process, so a job
    always finishes in code that is still there. */
class AnnouncementFetches
{
public:
    /** Bound on the wait for the jobs when the last processor goes or the module unloads. */
    static constexpr int shutdownTimeoutMs = 250;

    /** Any thread; returns at once. Runs job once on a new thread of its own. Gives false, and
        runs nothing, when no thread can be started. The job must never wait for the message
        thread; it posts to it with postFromJob. */
    static bool launch (std::function<void()> job);

    /** Any thread, for a request whose caller waits for it: runs job as launch does and waits at
        most timeoutMs for it to end. True when it ended in time; a job still running is left to
        its request's own limits. */
    static bool runAndWait (std::function<void()> job, int timeoutMs);

    /** Any thread. Posts step to the message thread, unless the calling job has been cancelled
        by a shutdown: after the last processor has gone, a job no longer touches the message
        manager, which may be going too. */
    static void postFromJob (std::function<void()> step);

    /** Any thread; what the last processor's destructor does. Cancels every request in flight,
        makes the running jobs' later requests fail at once, and waits at most timeoutMs for the
        jobs to end. True when none is left running. */
    static bool cancelAndWait (int timeoutMs);

    /** Any thread but a job's. Waits at most timeoutMs for the running jobs to end by themselves,
        cancelling nothing. True when none is left running. */
    static bool waitForJobs (int timeoutMs);

    /** Jobs started and not yet joined; a job that has ended is joined by the next launch or
        shutdown. */
    static int getNumThreads();

    struct RequestState;

    /** One request, made on the thread that runs it: its streams can be cancelled by a shutdown,
        and all of them together by its time limit, counted from the request's construction. */
    class Request
    {
    public:
        /** maxMilliseconds of 0 or less: no limit of the request's own. */
        explicit Request (int maxMilliseconds);
        ~Request();

        /** True once the request has been cancelled or its time is up: whatever its stream
            delivered since may be incomplete, and it must not connect again. */
        bool isCancelled() const;

        /** Registers one stream of the request (one per redirect) for the time it is in use. */
        class Stream
        {
        public:
            Stream (const Request& request, juce::WebInputStream& stream);
            ~Stream();

        private:
            std::shared_ptr<RequestState> state;

            JUCE_DECLARE_NON_COPYABLE (Stream)
        };

    private:
        std::shared_ptr<RequestState> state;

        JUCE_DECLARE_NON_COPYABLE (Request)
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
