/*
 * Checks the intrusive reference count on its own and under concurrent release. Most tests work on
 * stack objects and use the releases that only report reaching zero, since a deleting release
 * would be wrong there. They bring the count back to zero before the end, because the destructor
 * writes a warning to standard output otherwise. The last test lets Ref do the counting and
 * deleting from eight threads.
 */
#include "foundation/core/Ref.h"
#include "foundation/core/RefCounted.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

namespace ref_counted_test
{
// The counter is optional and atomic, as the deletion may happen on any thread. It has to outlive
// the object.
struct Counted : core::RefCounted
{
    explicit Counted (std::atomic<int>* deletionsToCount = nullptr) : deletions (deletionsToCount) {}
    ~Counted() override
    {
        if (deletions != nullptr)
            ++*deletions;
    }
    std::atomic<int>* deletions;
};

// Stores bare pointers and takes no reference, so observing does not alter the count.
struct RecordingObserver : core::ReferenceObserver
{
    void referenceCountReachedOne (core::RefCounted* object) override { seen.push_back (object); }
    std::vector<core::RefCounted*> seen;
};

/** Collects what is written to std::cout while it lives. */
struct CapturedStandardOutput
{
    CapturedStandardOutput() : previous (std::cout.rdbuf (captured.rdbuf())) {}
    // Must put the old buffer back before captured is destroyed, or std::cout would go on writing
    // to a dead one.
    ~CapturedStandardOutput() { std::cout.rdbuf (previous); }
    std::string text() const { return captured.str(); }

    // Declared before previous, whose initialiser already uses this stream's buffer.
    std::ostringstream captured;
    std::streambuf* previous;
};
} // namespace ref_counted_test

TEST (RefCounted, ReleaseAnswersTrueOnlyForTheLastReferenceAndTellsTheObserverAtOne)
{
    ref_counted_test::Counted object;
    ref_counted_test::RecordingObserver observer;
    object.setReferenceObserver (&observer);

    object.incReferenceCount();
    object.incReferenceCount();
    EXPECT_EQ (object.getReferenceCount(), 2);
    EXPECT_TRUE (object.isReferenced());

    EXPECT_FALSE (object.decReferenceCountWithoutDeleting()); // 2 -> 1
    EXPECT_EQ (object.getReferenceCount(), 1);
    ASSERT_EQ (observer.seen.size(), 1u);
    EXPECT_EQ (observer.seen[0], &object);

    EXPECT_TRUE (object.decReferenceCountWithoutDeleting()); // 1 -> 0
    EXPECT_EQ (object.getReferenceCount(), 0);
    EXPECT_FALSE (object.isReferenced());
    EXPECT_EQ (observer.seen.size(), 1u); // the swap path does not consult the observer

    EXPECT_FALSE (object.decReferenceCountWithoutDeleting()); // 0 -> -1: never a delete
    EXPECT_EQ (object.getReferenceCount(), -1);
    EXPECT_FALSE (object.isReferenced());

    object.clearReferenceObserver();
    object.incReferenceCount(); // back to 0, so the destructor stays quiet
}

TEST (RefCounted, NonAtomicReleaseAnswersTrueWhenItReachesZero)
{
    ref_counted_test::Counted object;
    object.incReferenceCount();
    object.incReferenceCount();
    // 2 -> 1 answers false, and the next call, 1 -> 0, answers true.
    EXPECT_FALSE (object.decReferenceCountNonAtomic());
    EXPECT_TRUE (object.decReferenceCountNonAtomic());
}

TEST (RefCounted, CopiesStartUnreferencedAndAssignmentKeepsBothCounts)
{
    ref_counted_test::Counted source;
    ref_counted_test::RecordingObserver observer;
    source.setReferenceObserver (&observer);
    source.incReferenceCount();
    source.incReferenceCount();

    // A copy is a new object that nobody holds yet, so it takes neither the count of 2 nor the
    // observer.
    ref_counted_test::Counted copy (source);
    EXPECT_EQ (copy.getReferenceCount(), 0);
    EXPECT_EQ (source.getReferenceCount(), 2);

    for (int i = 0; i < 4; ++i)
        copy.incReferenceCount();
    EXPECT_FALSE (copy.decReferenceCountWithoutDeleting()); // 4 -> 3: the copy is unobserved
    EXPECT_TRUE (observer.seen.empty());

    // The references belong to the object and not to its value: copy stays at 3 although source
    // has 2.
    copy = source;
    EXPECT_EQ (copy.getReferenceCount(), 3);
    EXPECT_EQ (source.getReferenceCount(), 2);

    copy.decReferenceCountWithoutDeleting(); // 3 -> 2: still unobserved after the assignment
    EXPECT_TRUE (observer.seen.empty());
    // Both stand at 2 here, so two releases each bring them to 0 and keep the destructors quiet.
    for (auto* o : {&copy, &source})
    {
        o->decReferenceCountWithoutDeleting();
        o->decReferenceCountWithoutDeleting();
    }
    EXPECT_EQ (observer.seen.size(), 1u); // only the source, at 2 -> 1
}

TEST (RefCounted, DestroyingAReferencedObjectWritesTheWarningOnceWithoutLineEnd)
{
    ref_counted_test::CapturedStandardOutput output;
    std::atomic<int> deletions{0};
    auto* object = new ref_counted_test::Counted (&deletions);
    for (int i = 0; i < 3; ++i)
        object->incReferenceCount();

    // Deleted directly while the count is 3, past any Ref.
    delete object;

    EXPECT_EQ (deletions.load(), 1);
    EXPECT_EQ (output.text(), "~RefCounted: count != 0 !!!");
}

TEST (RefCounted, DestroyingAnUnreferencedObjectWritesNothing)
{
    ref_counted_test::CapturedStandardOutput output;
    {
        ref_counted_test::Counted onTheStack;
        // Goes 0 -> 1 -> 0 and is deleted inside the block, while the output is still captured.
        core::Ref<ref_counted_test::Counted> shared (new ref_counted_test::Counted());
    }
    EXPECT_EQ (output.text(), "");
}

TEST (RefCounted, EightThreadsReleasingOneSharedObjectDeleteItExactlyOnce)
{
    constexpr int rounds = 200;
    constexpr int numThreads = 8;

    for (int round = 0; round < rounds; ++round)
    {
        std::atomic<int> deletions{0};
        std::atomic<bool> go{false};
        core::Ref<ref_counted_test::Counted> shared (new ref_counted_test::Counted (&deletions));

        std::vector<std::thread> threads;
        // Each thread's closure holds a reference of its own, so with shared the count is 9 once
        // all are started.
        for (int t = 0; t < numThreads; ++t)
            threads.emplace_back (
                [&go, held = shared]() mutable
                {
                    // Holds the threads back until all exist, so that their releases overlap. The
                    // acquire pairs with the release store of go.
                    while (!go.load (std::memory_order_acquire))
                        std::this_thread::yield();

                    for (int i = 0; i < 50; ++i)
                    {
                        // Two references come and go per pass; held keeps the count above zero
                        // throughout.
                        auto copy = held;
                        core::Ref<ref_counted_test::Counted> another (copy);
                    }
                    held = nullptr;
                });

        // Dropped before the start signal, so the last release falls to one of the racing threads
        // and not to this one.
        shared = nullptr; // the threads now hold the only references
        go.store (true, std::memory_order_release);

        // The threads use go and the object's counter, both local to this round, so they must end
        // before it does.
        for (auto& thread : threads)
            thread.join();

        // 0 would be a leak, 2 a double delete.
        ASSERT_EQ (deletions.load(), 1) << "round " << round;
    }
}
