#include "announcements/AnnouncementFetches.h"

#include "announcements/ModulePin.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

/** One request in flight. Shared by the request's thread and the canceller, so that a cancel
    still running when the request ends finds it alive. */
struct AnnouncementFetches::RequestState
{
    /** Locks stream for its registration and its cancel; only the request's thread and the
        canceller take it, never a host thread. */
    std::mutex streamMutex;
    juce::WebInputStream* stream = nullptr;

    // Set by a shutdown; the request's thread checks it between steps, the canceller acts on it.
    std::atomic<bool> cancelled { false };

    bool hasDeadline = false;
    Clock::time_point deadline;

    bool cancelIssued = false; // under Registry::mutex

    bool isCancelled() const
    {
        return cancelled.load() || (hasDeadline && Clock::now() >= deadline);
    }

    /** The canceller's thread only: the framework's cancel may wait for the network. */
    void cancelStream()
    {
        const std::lock_guard<std::mutex> lock (streamMutex);

        if (stream != nullptr)
            stream->cancel();
    }
};

namespace
{
using RequestState = AnnouncementFetches::RequestState;

struct Job
{
    std::thread thread;
    bool ended = false; // under Registry::mutex
    bool cancelled = false; // under Registry::mutex
};

struct Registry
{
    std::mutex mutex;
    std::condition_variable jobEnded;
    std::condition_variable cancellerWork;
    std::vector<std::shared_ptr<Job>> jobs;
    std::vector<std::shared_ptr<RequestState>> requests;
    bool cancellerRunning = false;
    int processors = 0;
};

/** Never destroyed, so that a thread still running during static destruction finds its lock
    alive; the backstop below does the module-unload wait. */
Registry& registry()
{
    static auto* instance = new Registry();
    return *instance;
}

/** The job that the calling thread runs, or null; under Registry::mutex. Found by thread id
    rather than kept in a thread_local, which would give the module a TLS block that LSan trips
    over once a host has unloaded the module. */
Job* jobOfThisThread (Registry& r)
{
    const auto self = std::this_thread::get_id();
    for (auto& job : r.jobs)
        if (job->thread.get_id() == self)
            return job.get();

    return nullptr;
}
} // namespace

/** Its destructor is the module-unload backstop. It is first used once a web stream exists, so
    it is destroyed before the statics that the framework's stream code made for that stream. */
struct FetchesBackstop
{
    FetchesBackstop() = default;

    ~FetchesBackstop()
    {
#if JUCE_WINDOWS
        constexpr bool canJoin = false;
#else
        constexpr bool canJoin = true;
#endif
        AnnouncementFetches::endJobs (AnnouncementFetches::shutdownTimeoutMs, canJoin);
    }

    JUCE_DECLARE_NON_COPYABLE (FetchesBackstop)
};

namespace
{
/** Takes the ended jobs out of the list; the caller joins them outside the lock. */
std::vector<std::shared_ptr<Job>> takeEndedJobs (Registry& r)
{
    std::vector<std::shared_ptr<Job>> ended;

    for (auto it = r.jobs.begin(); it != r.jobs.end();)
    {
        if ((*it)->ended)
        {
            ended.push_back (std::move (*it));
            it = r.jobs.erase (it);
        }
        else
        {
            ++it;
        }
    }

    return ended;
}

bool allJobsEnded (const Registry& r)
{
    return std::all_of (r.jobs.begin(), r.jobs.end(), [] (const auto& job)
                        { return job->ended; });
}

/** The body of a job thread. */
void runJob (Registry& r, std::shared_ptr<Job> record, std::function<void()> work)
{
    work();
    // The job's captures go here, before a join can return.
    work = nullptr;

    const std::lock_guard<std::mutex> lock (r.mutex);
    record->ended = true;
    r.jobEnded.notify_all();
}

void join (std::vector<std::shared_ptr<Job>>& ended)
{
    // An ended job has left its work; the join waits for the thread itself to be gone.
    for (auto& job : ended)
        if (job->thread.joinable())
            job->thread.join();
}

/** The canceller's thread: cancels the requests that a shutdown or their time limit ends, one
    after the other, and ends once no request is left. A cancel that waits for the network holds
    only this thread and its request's own thread. */
void runCanceller (Registry& r)
{
    std::unique_lock<std::mutex> lock (r.mutex);

    while (! r.requests.empty())
    {
        auto next = Clock::time_point::max();
        std::vector<std::shared_ptr<RequestState>> due;

        for (auto& request : r.requests)
        {
            if (request->cancelIssued)
                continue;

            if (request->isCancelled())
            {
                request->cancelIssued = true;
                due.push_back (request);
            }
            else if (request->hasDeadline)
            {
                next = std::min (next, request->deadline);
            }
        }

        if (! due.empty())
        {
            lock.unlock();

            for (auto& request : due)
                request->cancelStream();

            due.clear();
            lock.lock();
            continue;
        }

        if (next == Clock::time_point::max())
            r.cancellerWork.wait (lock);
        else
            r.cancellerWork.wait_until (lock, next);
    }

    r.cancellerRunning = false;
}

/** Under Registry::mutex: wakes the canceller, or starts it when it is not running. */
void wakeCanceller (Registry& r)
{
    if (r.cancellerRunning)
    {
        r.cancellerWork.notify_all();
        return;
    }

    try
    {
        // Detached: it may be held by the network past any bound, and it touches nothing but
        // the never-destroyed registry and the requests it shares.
        std::thread (runCanceller, std::ref (r)).detach();
        r.cancellerRunning = true;
    }
    catch (const std::system_error&)
    {
        // No thread: the requests still check their own time limit between reads.
    }
}
} // namespace

bool AnnouncementFetches::launch (std::function<void()> job)
{
    // Before any thread runs the module's code: from now on it stays mapped.
    static const bool pinned = ModulePin::keepLoadedForTheProcess();
    juce::ignoreUnused (pinned);

    auto& r = registry();
    auto record = std::make_shared<Job>();
    std::vector<std::shared_ptr<Job>> ended;
    bool started = false;

    {
        const std::lock_guard<std::mutex> lock (r.mutex);
        ended = takeEndedJobs (r);

        try
        {
            record->thread = std::thread (runJob, std::ref (r), record, std::move (job));
            r.jobs.push_back (record);
            started = true;
        }
        catch (const std::system_error&)
        {
            // No thread could be made: the job is not run, as launch reports.
        }
    }

    join (ended);
    return started;
}

bool AnnouncementFetches::runAndWait (std::function<void()> job, int timeoutMs)
{
    auto finished = std::make_shared<std::promise<void>>();
    auto whenFinished = finished->get_future();

    const auto started = launch ([job = std::move (job), finished]
                                 {
                                     job();
                                     finished->set_value(); });

    return started && whenFinished.wait_for (std::chrono::milliseconds (std::max (0, timeoutMs))) == std::future_status::ready;
}

void AnnouncementFetches::postFromJob (std::function<void()> step)
{
    auto& r = registry();
    // Under the lock that a shutdown takes to cancel the jobs: once it has, nothing is posted.
    const std::lock_guard<std::mutex> lock (r.mutex);

    if (auto* job = jobOfThisThread (r); job != nullptr && job->cancelled)
        return;

    juce::MessageManager::callAsync (std::move (step));
}

bool AnnouncementFetches::cancelAndWait (int timeoutMs)
{
    return endJobs (timeoutMs, true);
}

bool AnnouncementFetches::waitForJobs (int timeoutMs)
{
    return endJobs (timeoutMs, true, false);
}

bool AnnouncementFetches::endJobs (int timeoutMs, bool joinThreads, bool cancel)
{
    auto& r = registry();
    std::vector<std::shared_ptr<Job>> ended;
    bool allEnded = false;

    {
        std::unique_lock<std::mutex> lock (r.mutex);

        // Only marked here: the canceller does the cancelling, which may wait for the network.
        if (cancel)
        {
            for (auto& job : r.jobs)
                job->cancelled = true;

            for (auto& request : r.requests)
                request->cancelled = true;

            if (! r.requests.empty())
                wakeCanceller (r);
        }

        allEnded = r.jobEnded.wait_for (lock, std::chrono::milliseconds (std::max (0, timeoutMs)), [&r]
                                        { return allJobsEnded (r); });

        if (joinThreads)
            ended = takeEndedJobs (r);
    }

    join (ended);
    return allEnded;
}

int AnnouncementFetches::getNumThreads()
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.mutex);
    return (int) r.jobs.size();
}

//==============================================================================
AnnouncementFetches::Request::Request (int maxMilliseconds)
    : state (std::make_shared<RequestState>())
{
    if (maxMilliseconds > 0)
    {
        state->hasDeadline = true;
        state->deadline = Clock::now() + std::chrono::milliseconds (maxMilliseconds);
    }

    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.mutex);

    // A job of a shutdown that has already passed gets no new connection.
    if (auto* job = jobOfThisThread (r); job != nullptr && job->cancelled)
        state->cancelled = true;

    r.requests.push_back (state);

    if (state->hasDeadline)
        wakeCanceller (r);
}

AnnouncementFetches::Request::~Request()
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.mutex);
    r.requests.erase (std::remove (r.requests.begin(), r.requests.end(), state), r.requests.end());
    r.cancellerWork.notify_all();
}

bool AnnouncementFetches::Request::isCancelled() const
{
    return state->isCancelled();
}

AnnouncementFetches::Request::Stream::Stream (const Request& request, juce::WebInputStream& stream)
    : state (request.state)
{
    static FetchesBackstop backstop;

    const std::lock_guard<std::mutex> lock (state->streamMutex);
    state->stream = &stream;
}

AnnouncementFetches::Request::Stream::~Stream()
{
    // Waits for a cancel of this stream that is under way, before the stream goes.
    const std::lock_guard<std::mutex> lock (state->streamMutex);
    state->stream = nullptr;
}

//==============================================================================
AnnouncementFetches::ProcessorLifetime::ProcessorLifetime()
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.mutex);
    ++r.processors;
}

AnnouncementFetches::ProcessorLifetime::~ProcessorLifetime()
{
    auto& r = registry();
    bool wasLast = false;

    {
        const std::lock_guard<std::mutex> lock (r.mutex);
        wasLast = --r.processors == 0;
    }

    // Once no processor is left the host may unload the module at any moment.
    if (wasLast)
        endJobs (shutdownTimeoutMs, true);
}
