/*
 * Exercises the block pool directly and through CachedAudioSampleBuffer. Tests with a local pool
 * check which block a request gets, how a block grows and what release does. The buffer test uses
 * the shared instance instead and deletes it at the end. A release on the message thread frees the
 * block at once, while one from another thread takes effect only when messages run, which is why
 * the last two tests wait with waitUntil.
 */
#include "audio/CachedAudioSampleBuffer.h"
#include "audio/CachedMemoryPool.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
constexpr std::size_t mebibytes (std::size_t n)
{
    return n * 1024 * 1024;
}
} // namespace

TEST (CachedMemoryPool, SmallRequestTakesTheFirstOfThreeFreeBlocksAndALargerOneGrowsIt)
{
    brio::CachedMemoryPool pool;
    EXPECT_EQ (pool.getNumBlocks(), 2);

    // Block 0 serves the request, yet the count still rises from 2 to 3.
    void* first = pool.allocate (mebibytes (10));
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (pool.getNumBlocks(), 3);
    EXPECT_TRUE (pool.isBlockInUse (0));
    EXPECT_FALSE (pool.isBlockInUse (1));
    EXPECT_EQ (reinterpret_cast<uintptr_t> (first) % 32, 0u);

    pool.release (first); // message thread: at once
    EXPECT_FALSE (pool.isBlockInUse (0));

    // Block 0 is free again but too small, so it is enlarged rather than a fourth block added: it
    // ends at exactly 150 MiB, and block 1 keeps its 100 MiB.
    void* grown = pool.allocate (mebibytes (150));
    ASSERT_NE (grown, nullptr);
    EXPECT_EQ (pool.getNumBlocks(), 3);
    EXPECT_EQ (pool.getBlockCapacity (0), mebibytes (150));
    EXPECT_EQ (pool.getBlockCapacity (1), mebibytes (100));
    EXPECT_TRUE (pool.isBlockInUse (0));
}

TEST (CachedMemoryPool, WithFiveBlocksInUseTheNextRequestGetsNullAndABufferFallsBack)
{
    brio::CachedMemoryPool pool;
    std::vector<void*> held;

    for (int i = 0; i < 5; ++i)
    {
        held.push_back (pool.allocate (mebibytes (1)));
        ASSERT_NE (held.back(), nullptr);
    }

    EXPECT_EQ (pool.getNumBlocks(), 5);
    EXPECT_EQ (pool.allocate (mebibytes (1)), nullptr);

    // With one of five blocks free, the next request has a single candidate. The same size fits
    // without growth, so the same address must come back.
    pool.release (held[3]);
    EXPECT_EQ (pool.allocate (mebibytes (1)), held[3]);

    pool.release (nullptr);
    int notFromThePool = 0;
    pool.release (&notFromThePool); // ignored
    EXPECT_EQ (pool.allocate (mebibytes (1)), nullptr);
}

TEST (CachedMemoryPool, BuffersTakeAndGiveBackPoolBlocksOrFallBackToTheAllocator)
{
    auto* pool = brio::CachedMemoryPool::getInstance();
    std::vector<std::unique_ptr<brio::CachedAudioSampleBuffer>> buffers;

    for (int i = 0; i < 5; ++i)
    {
        // All five buffers are alive together and all report 0, so this value tells a pooled
        // buffer from a fallback (-1) and does not number the block.
        buffers.push_back (std::make_unique<brio::CachedAudioSampleBuffer> (2, 1000, 0));
        EXPECT_EQ (buffers.back()->getPoolIndex(), 0);
    }

    brio::CachedAudioSampleBuffer fallback (2, 1000, 0);
    EXPECT_EQ (fallback.getPoolIndex(), -1);
    EXPECT_EQ (fallback.getNumSamples(), 1000u);

    buffers.clear();
    for (int i = 0; i < pool->getNumBlocks(); ++i)
        EXPECT_FALSE (pool->isBlockInUse (i));

    brio::CachedMemoryPool::deleteInstance();
    EXPECT_EQ (brio::CachedMemoryPool::getInstanceWithoutCreating(), nullptr);
}

TEST (CachedMemoryPool, ReleaseFromAWorkerThreadTakesEffectOnTheMessageThread)
{
    brio::CachedMemoryPool pool;
    void* block = pool.allocate (mebibytes (1));
    ASSERT_NE (block, nullptr);

    std::thread worker ([&] { pool.release (block); });
    worker.join();

    // The join proves only that release has returned. No messages have run since, so the block
    // still counts as in use; running the message loop before this line would break the check.
    EXPECT_TRUE (pool.isBlockInUse (0));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !pool.isBlockInUse (0); }));
}

TEST (CachedMemoryPool, ConcurrentAllocationsAndReleasesKeepTheBookkeepingConsistent)
{
    brio::CachedMemoryPool pool;
    std::atomic<bool> done{false};

    std::thread allocator (
        [&]
        {
            // A null result is acceptable here: releases pile up until the message thread handles
            // them, so all five blocks can be in use for a while.
            for (int i = 0; i < 200; ++i)
                if (void* p = pool.allocate (mebibytes (1)))
                    pool.release (p); // posted to the message thread
            done = true;
        });

    // Waiting comes before the join so that this thread can handle the posted releases while the
    // allocator is still working.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return done.load(); }));
    allocator.join();
    testing_support::drainMessages();

    EXPECT_LE (pool.getNumBlocks(), brio::CachedMemoryPool::kMaxBlocks);
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            for (int i = 0; i < pool.getNumBlocks(); ++i)
                if (pool.isBlockInUse (i))
                    return false;
            return true;
        }));
}
