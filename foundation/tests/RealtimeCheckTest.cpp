#include "foundation/tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
// Called through volatile pointers, so that the compiler cannot see the calls and leave them out.
void* (*volatile reallocate) (void*, std::size_t) = std::realloc;
void* (*volatile allocateCleared) (std::size_t, std::size_t) = std::calloc;
int (*volatile allocateAligned) (void**, std::size_t, std::size_t) = posix_memalign;
void (*volatile release) (void*) = std::free;
void* volatile escaped = nullptr; // keeps a block from being left out as unused
} // namespace

TEST (ScopedRealtimeCheck, AnAllocationInsideTheCheckFailsTheTestWhenTheCheckEnds)
{
    EXPECT_NONFATAL_FAILURE (
        {
            testing_support::ScopedRealtimeCheck check;
            auto p = std::make_unique<int> (3);
            EXPECT_EQ (check.getAllocationCount(), 1);
            p.reset();
            EXPECT_EQ (check.getReleaseCount(), 1);
        },
        "1 memory allocation(s) and 1 release(s) inside a ScopedRealtimeCheck");
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer's allocator reports through its own hooks, which count a reallocation as an allocation and a
// release and miss aligned allocations: there only the failure itself is the same.
#define SELKIRT_EXACT_COUNTS(text) "memory allocation(s)"
#else
#define SELKIRT_EXACT_COUNTS(text) text
#endif

TEST (ScopedRealtimeCheck, TheCAllocationFunctionsAreSeenToo)
{
    void* block = std::malloc (16);

    EXPECT_NONFATAL_FAILURE (
        {
            testing_support::ScopedRealtimeCheck check;
            block = reallocate (block, 1 << 20); // what a growing buffer does on the audio thread
        },
        SELKIRT_EXACT_COUNTS ("1 memory allocation(s) inside a ScopedRealtimeCheck"));

    EXPECT_NONFATAL_FAILURE (
        {
            testing_support::ScopedRealtimeCheck check;
            void* cleared = allocateCleared (4, 4);
            void* aligned = nullptr;
            EXPECT_EQ (allocateAligned (&aligned, 64, 256), 0);
            release (cleared);
            release (aligned);
        },
        SELKIRT_EXACT_COUNTS ("2 memory allocation(s) and 2 release(s) inside a ScopedRealtimeCheck"));

    EXPECT_NONFATAL_FAILURE (
        {
            testing_support::ScopedRealtimeCheck check;
            juce::HeapBlock<float> samples;
            samples.realloc (4096);
            escaped = samples.get();
        },
        SELKIRT_EXACT_COUNTS ("1 memory allocation(s) and 1 release(s) inside a ScopedRealtimeCheck"));

    std::free (block);
}

TEST (ScopedRealtimeCheck, WorkWithoutAllocationPassesAndNestedChecksReportOnce)
{
    testing_support::ScopedRealtimeCheck outer;
    {
        testing_support::ScopedRealtimeCheck inner;
        int values[4] = {1, 2, 3, 4};
        EXPECT_EQ (values[3], 4);
        release (nullptr); // freeing nothing is no release
    }
    EXPECT_EQ (outer.getAllocationCount(), 0);
}
