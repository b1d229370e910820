/*
 * Counts heap allocations per thread. The linker-wrapped C functions and the replaced operator new
 * report to noteAllocation(), which adds to a thread-local total while at least one
 * AllocationCounter is alive on that thread. Each counter keeps the total it found at construction
 * and reports the difference, so counters can nest. A counter must be destroyed on the thread that
 * created it, since the depth it lowers belongs to that thread.
 */
#include "helpers/AllocationCounter.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
thread_local int countingDepth = 0;
thread_local long allocations = 0;

void noteAllocation() noexcept
{
    if (countingDepth > 0)
        ++allocations;
}
} // namespace

AllocationCounter::AllocationCounter()
    : startCount (allocations)
{
    ++countingDepth;
}

AllocationCounter::~AllocationCounter() { --countingDepth; }

long AllocationCounter::count() const { return allocations - startCount; }

// The linker sends the program's calls of these to the __wrap_ versions (see tests/CMakeLists.txt).
extern "C"
{
    void* __real_malloc (std::size_t);
    void* __real_calloc (std::size_t, std::size_t);
    void* __real_realloc (void*, std::size_t);

    void* __wrap_malloc (std::size_t size)
    {
        noteAllocation();
        return __real_malloc (size);
    }

    void* __wrap_calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __real_calloc (count, size);
    }

    void* __wrap_realloc (void* pointer, std::size_t size)
    {
        noteAllocation();
        return __real_realloc (pointer, size);
    }
}

// operator new goes through the wrapped malloc, so it is counted there once.
void* operator new (std::size_t size)
{
    // malloc may return null for zero bytes, which would look like a failure here, so an empty
    // request asks for one byte.
    if (auto* p = std::malloc (size > 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    // aligned_alloc is not among the wrapped functions, so this path counts itself.
    noteAllocation();
    const auto align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    // The size is rounded up to a multiple of the alignment: 20 bytes at alignment 16 become (20 +
    // 15) / 16 * 16 = 32.
    if (auto* p = std::aligned_alloc (align, (size + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
