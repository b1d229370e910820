/*
 * Defines getaddrinfo on Linux so that a test can park lookups of one host name and let them go on
 * demand. A test calls hold, starts the resolving code, waits in waitUntilReached, then calls
 * release, upon which the parked lookups fail with EAI_NONAME. The lookup threads and the test
 * share one state under one mutex. Elsewhere the functions do nothing.
 */
#include "helpers/BlockingNameLookup.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX
    #include <chrono>
    #include <condition_variable>
    #include <cstring>
    #include <dlfcn.h>
    #include <mutex>
    #include <netdb.h>

namespace
{
struct Lookups
{
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    int reached = 0;
    int returned = 0;
};

Lookups& lookups()
{
    // Never destroyed: a lookup thread may still be inside it while the program exits.
    static auto* instance = new Lookups();
    return *instance;
}
} // namespace

extern "C" int getaddrinfo (const char* __restrict node, const char* __restrict service, const struct addrinfo* __restrict hints, struct addrinfo** __restrict result)
{
    if (node != nullptr && std::strcmp (node, BlockingNameLookup::heldName) == 0)
    {
        auto& l = lookups();
        std::unique_lock<std::mutex> lock (l.mutex);
        ++l.reached;
        l.changed.notify_all();
        // Waiting gives up the mutex, so release can take it; when nothing is held, the lookup
        // fails at once.
        l.changed.wait (lock, [&l]
                        { return ! l.held; });
        ++l.returned;
        l.changed.notify_all();
        return EAI_NONAME;
    }

    using Lookup = int (*) (const char*, const char*, const struct addrinfo*, struct addrinfo**);
    // RTLD_NEXT skips this definition, where a plain call would recurse.
    static const auto next = reinterpret_cast<Lookup> (dlsym (RTLD_NEXT, "getaddrinfo"));
    return next != nullptr ? next (node, service, hints, result) : EAI_FAIL;
}

void BlockingNameLookup::hold()
{
    auto& l = lookups();
    const std::lock_guard<std::mutex> lock (l.mutex);
    l.held = true;
    // Reset under the same lock, so a lookup counted before this hold cannot satisfy
    // waitUntilReached.
    l.reached = 0;
    l.returned = 0;
}

void BlockingNameLookup::release()
{
    auto& l = lookups();
    const std::lock_guard<std::mutex> lock (l.mutex);
    l.held = false;
    l.changed.notify_all();
}

bool BlockingNameLookup::waitUntilReached (int timeoutMs)
{
    auto& l = lookups();
    std::unique_lock<std::mutex> lock (l.mutex);
    // The predicate also catches a lookup that arrived before this call; false means the timeout
    // ran out.
    return l.changed.wait_for (lock, std::chrono::milliseconds (timeoutMs), [&l]
                               { return l.reached > 0; });
}

int BlockingNameLookup::getNumReturned()
{
    auto& l = lookups();
    const std::lock_guard<std::mutex> lock (l.mutex);
    return l.returned;
}
#else
void BlockingNameLookup::hold() {}
void BlockingNameLookup::release() {}
bool BlockingNameLookup::waitUntilReached (int) { return false; }
int BlockingNameLookup::getNumReturned() { return 0; }
#endif
