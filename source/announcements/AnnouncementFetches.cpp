#include "announcements/AnnouncementFetches.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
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
    std::vector<std::shared_ptr<Job>> jobs;
    std::vector<AnnouncementFetches::ScopedStream*> streams;
    int processors = 0;
};

/** Never destroyed, so that a job thread still running during static destruction finds its
    lock alive; the backstop below does the module-unload wait. */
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
} // namespace

bool AnnouncementFetches::launch (std::function<void()> job)
{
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

        if (cancel)
        {
            for (auto& job : r.jobs)
                job->cancelled = true;

            for (auto* stream : r.streams)
                stream->cancel();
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
AnnouncementFetches::ScopedStream::ScopedStream (juce::WebInputStream& s)
    : stream (s)
{
    static FetchesBackstop backstop;

    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.mutex);
    r.streams.push_back (this);

    // A job of a shutdown that has already passed gets no new connection.
    if (auto* job = jobOfThisThread (r); job != nullptr && job->cancelled)
        cancel();
}

AnnouncementFetches::ScopedStream::~ScopedStream()
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.mutex);
    r.streams.erase (std::remove (r.streams.begin(), r.streams.end(), this), r.streams.end());
}

bool AnnouncementFetches::ScopedStream::isCancelled() const
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.mutex);
    return cancelled;
}

void AnnouncementFetches::ScopedStream::cancel()
{
    cancelled = true;
    stream.cancel();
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
