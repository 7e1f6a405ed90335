/*
 * Checks how a pool divides one region, on the heap or in a mapped file, into equal blocks and
 * lends them out. Most tests follow the same path: build a pool, acquire until it returns null,
 * release, and compare the free count. Others look at the file behind a mapped pool, at its
 * length, permissions and lifetime, and the last one shares a pool between two threads. File tests
 * work in temporary folders.
 */
#include "video/core/FrameBlockPool.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{

using video::FrameBlockPool;
using video::FrameStorage;

// The capacity is the total divided by the block size, rounded down and capped at 1000: 104857600
// / 921600 is 113.8, so 113, while blocks of 4 bytes would give over 26 million. The region is
// 80000 bytes longer than the total in all cases, even with no block in it.
TEST (FrameBlockPool, DividesItsRegionIntoAtMostAThousandBlocks)
{
    struct Case
    {
        const char* name;
        std::uint64_t total, block;
        int capacity;
    };
    const Case cases[] = {
        {"video frames", 104857600, 921600, 113},
        {"tiny blocks hit the cap", 104857600, 4, 1000},
        {"one block", 1000, 1000, 1},
        {"too small for one", 999, 1000, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FrameBlockPool pool (c.total, c.block, FrameStorage::Heap);
        ASSERT_TRUE (pool.isValid());
        EXPECT_EQ (pool.capacity(), c.capacity);
        EXPECT_EQ (pool.freeCount(), c.capacity);
        EXPECT_EQ (pool.regionSize(), c.total + 80000);
        EXPECT_EQ (pool.totalSize(), c.total);
        EXPECT_EQ (pool.blockSize(), c.block);
    }
}

TEST (FrameBlockPool, HandsOutBlocksOfItsSizeUntilNoneIsFree)
{
    FrameBlockPool pool (104857600, 921600, FrameStorage::Heap);
    // One byte less than the block size is refused, and the refusal takes no block.
    EXPECT_EQ (pool.acquire (921599), nullptr);
    EXPECT_EQ (pool.freeCount(), 113);

    std::set<void*> blocks;
    for (int i = 0; i < 113; ++i)
    {
        auto* block = pool.acquire (921600);
        ASSERT_NE (block, nullptr);
        std::memset (block, i, 921600); // the whole block is ours to write
        blocks.insert (block);
    }
    // A set drops duplicates, so 113 entries mean 113 different blocks.
    EXPECT_EQ (blocks.size(), 113u);
    EXPECT_EQ (pool.freeCount(), 0);
    EXPECT_EQ (pool.acquire (921600), nullptr);

    pool.release (*blocks.begin());
    EXPECT_EQ (pool.freeCount(), 1);
    // The released block is the one free block, so it has to be the one that comes back.
    EXPECT_EQ (pool.acquire (921600), *blocks.begin());

    // Frees every block at once, although all 113 are still handed out; pointers from before must
    // not be used after it.
    pool.reset();
    EXPECT_EQ (pool.freeCount(), 113);
}

TEST (FrameBlockPool, WithoutABlockSizeItHandsOutNothingUntilOneIsSet)
{
    FrameBlockPool pool (16588800, 0, FrameStorage::Heap);
    EXPECT_TRUE (pool.isValid());
    // -1 tells a pool without a block size from one whose blocks do not fit, which has 0. Even a
    // request for 0 bytes, equal to the size set, gets null.
    EXPECT_EQ (pool.capacity(), -1);
    EXPECT_EQ (pool.acquire (0), nullptr);
    EXPECT_EQ (pool.acquire (8294400), nullptr);

    pool.setBlockSize (8294400);
    // 16588800 / 8294400 = 2, and with the smaller size below 16588800 / 921600 = 18.
    EXPECT_EQ (pool.capacity(), 2);
    EXPECT_NE (pool.acquire (8294400), nullptr);
    EXPECT_NE (pool.acquire (8294400), nullptr);
    EXPECT_EQ (pool.acquire (8294400), nullptr);

    pool.setBlockSize (921600); // divided anew: every block free again
    EXPECT_EQ (pool.freeCount(), 18);
}

TEST (FrameBlockPool, TakesBackOnlyBlocksItHandedOut)
{
    FrameBlockPool pool (4000, 1000, FrameStorage::Heap);
    ASSERT_EQ (pool.capacity(), 4);
    auto* a = static_cast<std::uint8_t*> (pool.acquire (1000));
    ASSERT_NE (a, nullptr);

    int outside = 0;
    pool.release (&outside); // not ours
    pool.release (a + 8);    // inside a block, not its start
    pool.release (nullptr);
    // Four blocks less the one held: none of the three releases above changed the count.
    EXPECT_EQ (pool.freeCount(), 3);

    // A second release would put the block on the free list twice and hand it to two owners.
    pool.release (a);
    pool.release (a);
    EXPECT_EQ (pool.freeCount(), 4);
    std::set<void*> handedOut;
    for (int i = 0; i < 4; ++i)
        handedOut.insert (pool.acquire (1000));
    // Had the block been listed twice, one address would come up twice and the set would hold
    // fewer than four.
    EXPECT_EQ (handedOut.size(), 4u);
    EXPECT_EQ (handedOut.count (nullptr), 0u);
    EXPECT_EQ (pool.acquire (1000), nullptr);

    // With a small total the last blocks lie past the usable size; they still come back.
    FrameBlockPool small (40, 10, FrameStorage::Heap);
    std::vector<void*> all;
    for (int i = 0; i < 4; ++i)
        all.push_back (small.acquire (10));
    for (auto* block : all)
        small.release (block);
    EXPECT_EQ (small.freeCount(), 4);
}

// The scaler writes a tightly packed picture's last row in wide steps, up to 56 bytes past the block: that
// reaches neither the next block's data nor, while the next block is free, its place in the free list.
TEST (FrameBlockPool, WritesUpTo56BytesPastABlockReachNeitherTheNextBlockNorTheFreeList)
{
    constexpr std::uint64_t kBlock = 1704; // one 426-pixel BGRA row
    constexpr int kBlocks = 6;
    constexpr size_t kSpill = 56;
    FrameBlockPool pool (kBlock * kBlocks, kBlock, FrameStorage::Heap);
    std::vector<std::uint8_t*> blocks; // each one lies just before the one acquired before it
    for (int i = 0; i < kBlocks; ++i)
        blocks.push_back (static_cast<std::uint8_t*> (pool.acquire (kBlock)));
    ASSERT_EQ (std::count (blocks.begin(), blocks.end(), nullptr), 0);
    for (size_t i = 0; i < blocks.size(); ++i)
        std::memset (blocks[i], (int)i + 1, kBlock);

    // Starts at index 2, because blocks[i] lies just before blocks[i - 1]: blocks[2] spills
    // towards blocks[1] and blocks[4] towards blocks[3]. blocks[0] has no neighbour acquired
    // before it.
    const auto spillPastEvenBlocks = [&]
    {
        for (size_t i = 2; i < blocks.size(); i += 2)
            std::memset (blocks[i], 0xEE, kBlock + kSpill);
    };
    spillPastEvenBlocks();
    // The odd blocks must still hold their own fill in all 1704 bytes, for example the value 2 in
    // blocks[1].
    for (size_t i = 1; i < blocks.size(); i += 2)
        ASSERT_EQ (std::count (blocks[i], blocks[i] + kBlock, (std::uint8_t) (i + 1)), (long)kBlock) << i;

    std::set<void*> released;
    for (size_t i = 1; i < blocks.size(); i += 2)
    {
        pool.release (blocks[i]);
        released.insert (blocks[i]);
    }
    // The same spill again, now with free neighbours. If it damaged the free list, the three
    // acquires below would not return exactly the three released blocks.
    spillPastEvenBlocks();
    std::set<void*> again;
    for (size_t i = 0; i < released.size(); ++i)
        again.insert (pool.acquire (kBlock));
    EXPECT_EQ (again, released);
    EXPECT_EQ (pool.acquire (kBlock), nullptr);
}

TEST (FrameBlockPool, AMappedPoolOfItsOwnMakesAPrivateFileAndDeletesIt)
{
    juce::File file;
    {
        FrameBlockPool pool (104857600, 921600, FrameStorage::MappedFile);
        ASSERT_TRUE (pool.isValid());
        file = pool.getFile();
        EXPECT_TRUE (file.getFileName().startsWith ("halvorn_cache"));
        EXPECT_TRUE (file.getFileName().endsWith (".mem"));
        EXPECT_EQ (file.getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
        // 104857600 for the blocks and 80000 more.
        EXPECT_EQ ((std::uint64_t)file.getSize(), 104937600u);
        struct stat info
        {
        };
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        // Read and write for the owner, nothing for group and others.
        EXPECT_EQ (info.st_mode & 0777, 0600u);

        // A second pool beside it picks another name.
        FrameBlockPool other (1000, 100, FrameStorage::MappedFile);
        EXPECT_NE (other.getFile(), file);
    }
    EXPECT_FALSE (file.exists());
}

TEST (FrameBlockPool, ANamedFileIsMappedAsItIsWhenItFitsAndRewrittenWhenItDoesNot)
{
    testing_support::TempDirectory temp;
    const auto file = temp.file ("frames.mem");
    const std::uint64_t total = 40000, block = 10000, region = total + 80000;

    // The right length: mapped without being written, and kept afterwards.
    {
        juce::MemoryBlock content ((size_t)region, true);
        // A mark in the last byte, past the blocks: it survives only if the pool leaves a file of
        // the right length as it found it.
        static_cast<char*> (content.getData())[region - 1] = 42;
        ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
        FrameBlockPool pool (total, block, FrameStorage::MappedFile, file);
        ASSERT_TRUE (pool.isValid());
    }
    ASSERT_TRUE (file.existsAsFile());
    {
        juce::MemoryBlock content;
        file.loadFileAsData (content);
        ASSERT_EQ (content.getSize(), (size_t)region);
        EXPECT_EQ (static_cast<char*> (content.getData())[region - 1], 42);
    }

    // A shorter file (truncated, or another pool's) is made the region's length before it is mapped, so
    // that writing every block stays inside it.
    ASSERT_TRUE (file.replaceWithText ("short"));
    {
        FrameBlockPool pool (total, block, FrameStorage::MappedFile, file);
        ASSERT_TRUE (pool.isValid());
        EXPECT_EQ ((std::uint64_t)file.getSize(), region);
        for (int i = 0; i < 4; ++i)
        {
            auto* data = pool.acquire (block);
            ASSERT_NE (data, nullptr);
            std::memset (data, 0x5a, (size_t)block);
        }
    }
    EXPECT_TRUE (file.existsAsFile());
}

TEST (FrameBlockPool, AMapOnlyPoolMapsAReadyFileAndWritesNothingElse)
{
    testing_support::TempDirectory temp;
    const auto file = temp.file ("frames.mem");
    const std::uint64_t total = 40000, block = 10000, region = total + 80000;
    const auto ready = [&]
    { return file.replaceWithData (juce::MemoryBlock ((size_t)region, true).getData(), region); };
    struct Case
    {
        const char* name;
        std::function<bool()> setUp;
        // held: another pool has the file mapped first. mapped: the pool under test is expected to
        // be valid and to have blocks.
        bool held, mapped;
        std::int64_t sizeAfter; // -1: no file
    };
    const Case cases[] = {
        {"a file of the region's length", ready, false, true, (std::int64_t)region},
        {"a missing file", [&] { return file.deleteFile(); }, false, false, -1},
        {"a cut file", [&] { return file.replaceWithText ("short"); }, false, false, 5},
        {"a file another pool holds", ready, true, false, (std::int64_t)region},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.setUp());
        std::unique_ptr<FrameBlockPool> holder;
        if (c.held)
            holder = std::make_unique<FrameBlockPool> (total, block, FrameStorage::MappedFile, file);
        {
            // With mapOnly a file that does not fit is neither created, lengthened nor replaced:
            // the pool is invalid instead, and the cut file keeps its 5 bytes.
            FrameBlockPool pool (total, block, FrameStorage::MappedFile, file, video::FileWrites::mapOnly);
            EXPECT_EQ (pool.isValid(), c.mapped);
            EXPECT_EQ (pool.capacity() > 0, c.mapped);
            // Nothing beside the file either: no file of its own for a held one.
            EXPECT_EQ (temp.getFolder().getNumberOfChildFiles (juce::File::findFiles),
                       c.sizeAfter < 0 ? 0 : 1);
        }
        EXPECT_EQ (file.existsAsFile() ? file.getSize() : -1, c.sizeAfter);
    }
    // Without a path it would have to make a file of its own.
    EXPECT_FALSE (
        FrameBlockPool (total, block, FrameStorage::MappedFile, {}, video::FileWrites::mapOnly).isValid());
}

TEST (FrameBlockPool, AProducerAndAConsumerShareItOnTwoThreads)
{
    FrameBlockPool pool (64 * 4096, 4096, FrameStorage::Heap);
    std::atomic<void*> slots[8]{};
    std::atomic<bool> done{false};

    std::thread consumer (
        [&]
        {
            // Goes on after done until all slots are empty, so a block stored just before the end
            // is still released.
            while (!done || std::any_of (std::begin (slots), std::end (slots),
                                         [] (auto& s) { return s.load() != nullptr; }))
                for (auto& slot : slots)
                    if (auto* block = slot.exchange (nullptr))
                        pool.release (block);
        });
    for (int i = 0; i < 20000; ++i)
    {
        auto& slot = slots[i % 8];
        // This thread alone fills slots, so one seen empty stays empty until the store below.
        // Skipping a full one before acquiring means no block is taken without a place to put it.
        if (slot.load() != nullptr)
            continue;
        if (auto* block = pool.acquire (4096))
        {
            static_cast<char*> (block)[0] = (char)i;
            slot = block;
        }
    }
    done = true;
    consumer.join();
    // All 64 back: no block was lost or released twice between the threads.
    EXPECT_EQ (pool.freeCount(), 64);
}

} // namespace
