#pragma once

// Replaces the global operator new and delete of a benchmark executable to count, per thread, the
// allocations made: include it in exactly one source file of the executable. Counting only: every
// allocation still comes from malloc.

#include <cstdlib>
#include <new>

namespace bench_support
{

/** Allocations made through operator new on the calling thread so far. */
inline long& threadAllocations() noexcept
{
    thread_local long count = 0;
    return count;
}

} // namespace bench_support

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new (std::size_t size)
{
    ++bench_support::threadAllocations();
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept
{
    std::free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}

#pragma GCC diagnostic pop
