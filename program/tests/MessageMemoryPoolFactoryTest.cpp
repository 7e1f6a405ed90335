/*
 * Checks a message allocator that keeps one pool for each block size and counts used and free
 * blocks in each. Most tests work on a factory of their own through allocate, release and purge
 * and then compare the counts. The last one installs a factory in JUCE, so that creating and
 * deleting messages draws on it, and puts the former factory back at the end.
 */
#include "program/MessageMemoryPoolFactory.h"

#include "foundation/vice/MessageListener.h"

#include <gtest/gtest.h>

#include <vector>

namespace message_pool_test
{

// The index of the pool of that block size, or -1.
static int poolIndexOf (const torvane_program::MessageMemoryPoolFactory& factory, int blockSize)
{
    // Pools are searched by size because a pool for a new size is made on demand, and its index is
    // not fixed in advance.
    for (int i = 0; i < factory.getNumPools(); ++i)
        if (factory.getBlockSize (i) == blockSize)
            return i;
    return -1;
}

TEST (MessageMemoryPoolFactory, StartsWithTheMessageAndBroadcastPools)
{
    torvane_program::MessageMemoryPoolFactory factory;
    ASSERT_EQ (factory.getNumPools(), 2);
    EXPECT_EQ (factory.getBlockSize (0), 48);
    EXPECT_EQ (factory.getNumFreeBlocks (0), 1024);
    EXPECT_EQ (factory.getBlockSize (1), 40);
    EXPECT_EQ (factory.getNumFreeBlocks (1), 64);
}

TEST (MessageMemoryPoolFactory, The1025thAllocationAddsExactlyOneBlockAndAllComeBack)
{
    torvane_program::MessageMemoryPoolFactory factory;
    std::vector<void*> blocks;

    for (int i = 0; i < 1025; ++i)
        blocks.push_back (factory.allocate (48));

    // With 1024 blocks at the start, 1025 used and 0 free means that the pool grew by a single
    // block. Growth by a batch would leave free blocks here.
    EXPECT_EQ (factory.getNumUsedBlocks (0), 1025);
    EXPECT_EQ (factory.getNumFreeBlocks (0), 0);

    for (auto* block : blocks)
        EXPECT_TRUE (factory.release (block));

    EXPECT_EQ (factory.getNumUsedBlocks (0), 0);
    // The added block stays in the pool after its release, so the pool now holds 1025 free blocks
    // and not 1024.
    EXPECT_EQ (factory.getNumFreeBlocks (0), 1025);
}

TEST (MessageMemoryPoolFactory, AReleasedBlockIsTheNextOneHandedOut)
{
    torvane_program::MessageMemoryPoolFactory factory;
    auto* first = factory.allocate (48);
    // The free blocks work as a stack: last in, first out.
    factory.release (first);
    EXPECT_EQ (factory.allocate (48), first);
}

TEST (MessageMemoryPoolFactory, EachNewSizeGetsItsOwnPoolOf1024Blocks)
{
    torvane_program::MessageMemoryPoolFactory factory;
    // Neither 72 nor 96 matches the first two pools of 48 and 40, so two pools are added and the
    // total is 4.
    factory.allocate (72);
    factory.allocate (96);

    ASSERT_EQ (factory.getNumPools(), 4);
    for (int size : {72, 96})
    {
        const int index = poolIndexOf (factory, size);
        ASSERT_GE (index, 0);
        // One block is handed out and 1023 are free, 1024 together.
        EXPECT_EQ (factory.getNumUsedBlocks (index) + factory.getNumFreeBlocks (index), 1024);
        EXPECT_EQ (factory.getNumUsedBlocks (index), 1);
    }
}

TEST (MessageMemoryPoolFactory, ReleasingAPointerItNeverHandedOutChangesNothing)
{
    torvane_program::MessageMemoryPoolFactory factory;
    auto* own = factory.allocate (48);
    // An address on the stack, which belongs to no pool; release has to recognise this and report
    // false.
    int foreign = 0;

    EXPECT_FALSE (factory.release (&foreign));
    EXPECT_EQ (factory.getNumUsedBlocks (0), 1);
    EXPECT_EQ (factory.getNumFreeBlocks (0), 1023);
    EXPECT_TRUE (factory.release (own));
}

TEST (MessageMemoryPoolFactory, PurgeFreesOnlyTheFreeBlocks)
{
    torvane_program::MessageMemoryPoolFactory factory;
    auto* block = static_cast<char*> (factory.allocate (48));
    // The last byte of the 48 is written, so that reading it after the purge shows the used block
    // was left alone.
    block[47] = 'x';

    factory.purge();
    EXPECT_EQ (factory.getNumFreeBlocks (0), 0);
    EXPECT_EQ (factory.getNumFreeBlocks (1), 0);
    EXPECT_EQ (block[47], 'x');

    EXPECT_TRUE (factory.release (block));
    // The purged pool is still there and takes the block back, so it has 1 free block and not the
    // 1024 it began with.
    EXPECT_EQ (factory.getNumFreeBlocks (0), 1);
}

TEST (MessageMemoryPoolFactory, PostedMessagesDrawOnTheInstalledFactoryAndOlderOnesGoBackToTheHeap)
{
    // Made before the factory is installed: its memory is the heap's and must go back there.
    vice::MessageListener::MessagePtr older (new vice::MessageListener::Message());

    // install hands back the factory that was in place, and it is kept so that it can be restored
    // at the end.
    auto previous =
        juce::MessageMemoryFactory::install (std::make_unique<torvane_program::MessageMemoryPoolFactory>());
    auto& factory =
        *static_cast<torvane_program::MessageMemoryPoolFactory*> (juce::MessageMemoryFactory::getInstalled());

    {
        vice::MessageListener::MessagePtr pooled (new vice::MessageListener::Message());
        // Looked up by the real size of a message, which has to match a pool exactly to be found.
        const int index = poolIndexOf (factory, static_cast<int> (sizeof (vice::MessageListener::Message)));
        ASSERT_GE (index, 0);
        EXPECT_EQ (factory.getNumUsedBlocks (index), 1);

        // Deleting the heap's message must not touch the pool: the count stays at 1, which is the
        // pooled message alone.
        older = nullptr;
        EXPECT_EQ (factory.getNumUsedBlocks (index), 1);

        pooled = nullptr;
        EXPECT_EQ (factory.getNumUsedBlocks (index), 0);
    }

    // The pooled message is gone by now. The test owns the factory again from here, so the
    // reference to it stays valid for the comparison and the factory is destroyed when the test
    // ends.
    auto installed = juce::MessageMemoryFactory::install (std::move (previous));
    EXPECT_EQ (installed.get(), &factory);
}

} // namespace message_pool_test
