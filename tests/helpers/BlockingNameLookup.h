#pragma once

/** Name lookups of this test program, as the C library makes them, but for one host name: a
    lookup of heldName never reaches a real resolver. While the test holds it, a lookup waits
    until the test releases it; then, or when it is not held, the lookup fails as for a name that
    does not exist. The program's own getaddrinfo stands in for the C library's in the whole
    process, libcurl's lookup threads included (linked with --export-dynamic-symbol). Linux only;
    elsewhere nothing is held. */
namespace BlockingNameLookup
{
/** A name in a domain reserved for tests. */
constexpr const char* heldName = "held-lookup.morvelta.test";

/** Lookups of heldName wait from now on, until release; the counts below start again. */
void hold();

/** Lets every waiting and later lookup of heldName return. */
void release();

/** Waits at most timeoutMs for a lookup of heldName to begin since hold; true once one has. */
bool waitUntilReached (int timeoutMs);

/** Lookups of heldName that have returned since hold. */
int getNumReturned();

/** Holds lookups for its lifetime. */
struct ScopedHold
{
    ScopedHold() { hold(); }
    ~ScopedHold() { release(); }

    ScopedHold (const ScopedHold&) = delete;
    ScopedHold& operator= (const ScopedHold&) = delete;
};
} // namespace BlockingNameLookup
