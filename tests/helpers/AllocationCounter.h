#pragma once

/** Counts heap allocations made on the calling thread while it is alive: every operator new
    and every malloc, calloc and realloc of the code linked into the test program (the program
    is linked with --wrap for the C functions, so JUCE's HeapBlock is seen too). */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    /** Allocations so far. */
    long count() const;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    long startCount;
};
