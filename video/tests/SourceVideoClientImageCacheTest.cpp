/*
 * Exercises the picture lists and the cache that holds them, on heap memory and mostly on one
 * thread. A list takes its images from a FrameBlockPool when it is configured. A picture arrives
 * by acquiring an image for its time, writing the pixels and stamping it with setTime, and it
 * counts as published from that stamp on. A full list recycles an image; it keeps a main run in
 * time order and a wrap run for pictures that lie before it. The last test adds a writer thread
 * and shows the locking: stamp under lockAll, and find and read under lockAll.
 */
#include "video/sources/SourceVideoClientImageCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using video::FrameBlockPool;
using video::FrameStorage;
using video::SourceVideoClientImage;
using video::SourceVideoClientImageCache;
using video::SourceVideoClientImageList;

// Exactly two pictures of 1920 x 1080 x 4 = 8294400 bytes, or eighteen of 640 x 360 x 4 = 921600.
constexpr std::uint64_t kSlotPoolBytes = 16588800;
constexpr std::uint32_t kSmallFrame = 1000;

/** A list of `images` pictures of kSmallFrame bytes on a pool of its own. */
struct SmallList
{
    // The budget is images x 1000 bytes in blocks of 1000, and configure takes them all at once,
    // so a fifth picture in SmallList (4) has to recycle an image.
    explicit SmallList (int images)
        : pool ((std::uint64_t)images * kSmallFrame, kSmallFrame, FrameStorage::Heap), list (pool)
    {
        list.configure ((std::uint64_t)images * kSmallFrame, kSmallFrame, false);
    }

    /** Delivers a picture at t as a server does: acquire, write, publish. */
    SourceVideoClientImage* deliver (double t, bool evictNewest = false, double frameRate = 25.0)
    {
        // The first argument is 0 for every picture, so in these tests the time alone tells one
        // picture from another.
        auto* image = list.acquireForFrame (0, kSmallFrame, evictNewest, false, t, frameRate);
        if (image != nullptr)
            image->setTime (t);
        // Null when the list refused the picture; nothing is stamped then.
        return image;
    }

    // Must stay declared before the list, which is built on it and has to be destroyed first.
    FrameBlockPool pool;
    SourceVideoClientImageList list;
};

TEST (SourceVideoClientImageList, PreallocatedImagesAreEmptyUntilPicturesArrive)
{
    FrameBlockPool pool (kSlotPoolBytes, 921600, FrameStorage::Heap);
    SourceVideoClientImageCache cache (&pool, nullptr);
    cache.configureList (0, kSlotPoolBytes, 921600);

    // The images exist as soon as the list is configured: the first count includes empty ones, the
    // second takes published pictures only.
    EXPECT_EQ (cache.countFrames (0, false), 18);
    EXPECT_EQ (cache.countFrames (0, true), 0);
    EXPECT_EQ (cache.findFrame (0.0, 25.0), nullptr);
    EXPECT_EQ (cache.oldestFrame (0), nullptr);

    // Every preallocated image is taken before anything is evicted.
    for (int i = 0; i < 18; ++i)
    {
        auto* image = cache.acquireForFrame (0, i, 921600, false, false, i * 40.0, 25.0);
        ASSERT_NE (image, nullptr) << i;
        EXPECT_TRUE (image->isEmpty()); // unpublished until the writer stamps its time
        image->setTime (i * 40.0);
    }
    EXPECT_EQ (cache.countFrames (0, true), 18);
    // The blocks went to the list at its configuration (16588800 / 921600 = 18), so filling the
    // images needed none.
    EXPECT_EQ (pool.freeCount(), 0);
}

TEST (SourceVideoClientImageList, TheSlotPoolHoldsTwoFullHdOrEighteenSmallPictures)
{
    struct Case
    {
        const char* name;
        int w, h, expected;
    };
    for (const auto& c : {Case{"1920 x 1080", 1920, 1080, 2}, Case{"640 x 360", 640, 360, 18}})
    {
        SCOPED_TRACE (c.name);
        const auto bytes = (std::uint32_t) (c.w * c.h * 4);
        FrameBlockPool pool (kSlotPoolBytes, bytes, FrameStorage::Heap);
        SourceVideoClientImageList list (pool);
        list.configure (kSlotPoolBytes, bytes, false);
        int stored = 0;
        for (int i = 0; i < 40; ++i)
            if (auto* image = list.acquireForFrame (i, bytes, false, false, i * 40.0, 25.0))
            {
                image->setTime (i * 40.0);
                ++stored;
            }
        // With 2 or 18 images, 38 or 22 of the 40 pictures replaced an older one. Their spacing of
        // 40 ms keeps them clear of the check for near duplicates.
        EXPECT_EQ (stored, 40); // always room by recycling
        EXPECT_EQ (list.countFrames (true), c.expected);
    }
}

TEST (SourceVideoClientImageList, APictureCloseToACachedOneIsNotStoredTwice)
{
    SmallList small (8);
    ASSERT_NE (small.deliver (400.0), nullptr);

    // At 25 frames per second the tolerance is 6.25 ms.
    EXPECT_EQ (small.list.acquireForFrame (1, kSmallFrame, false, false, 397.0, 25.0), nullptr);
    // The check looks from the new time to the next cached picture at or after it. 397 was refused
    // because 400 follows 3 ms later; 390 passes, being 10 ms before it; 403 passes although 400
    // is just 3 ms away, since no cached picture follows it.
    EXPECT_NE (small.deliver (390.0), nullptr);
    EXPECT_NE (small.deliver (403.0), nullptr);
    EXPECT_EQ (small.list.countFrames (true), 3);
}

TEST (SourceVideoClientImageList, FindNearAndTheRangeFollowTheMainRun)
{
    SmallList small (8);
    for (int i = 0; i < 5; ++i)
        small.deliver (i * 40.0);

    // findNear returns the first picture at or after the time, not the closest one. A last
    // argument of 0 sets no limit to the distance: -50 still finds the picture at 0.
    EXPECT_EQ (small.list.findNear (75.0, 25.0, 0.0)->getTime(), 80.0);
    EXPECT_EQ (small.list.findNear (-50.0, 25.0, 0.0)->getTime(), 0.0);
    EXPECT_EQ (small.list.findNear (200.0, 25.0, 0.0), nullptr); // nothing at or after it
    EXPECT_EQ (small.list.findNear (81.0, 25.0, 10.0), nullptr); // the next, at 120, lies beyond 10 ms
    // The distance is 120 - 81 = 39 ms, just inside a limit of 40.
    ASSERT_NE (small.list.findNear (81.0, 25.0, 40.0), nullptr);
    EXPECT_EQ (small.list.findNear (81.0, 25.0, 40.0)->getTime(), 120.0);
    EXPECT_EQ (small.list.oldestFrame()->getTime(), 0.0);
    EXPECT_EQ (small.list.newestFrame()->getTime(), 160.0);
    const auto [start, end] = small.list.getRange (25.0);
    EXPECT_EQ (start, 0.0);
    // The range ends one period after the last picture: 160 + 1000 / 25 = 200.
    EXPECT_EQ (end, 200.0);
}

TEST (SourceVideoClientImageList, AFullListEvictsTheOldestAndMovesTheRunStart)
{
    SmallList small (4);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE (small.deliver (i * 40.0), nullptr);
    EXPECT_EQ (small.list.getRunStart(), 0.0);

    ASSERT_NE (small.deliver (160.0), nullptr);
    EXPECT_EQ (small.list.countFrames (true), 4);
    EXPECT_EQ (small.list.oldestFrame()->getTime(), 40.0);
    EXPECT_EQ (small.list.getRunStart(), 40.0);
    EXPECT_EQ (small.list.getRunEnd(), 160.0);

    // Playing backwards evicts the newest instead; the earlier picture starts a wrap run.
    ASSERT_NE (small.deliver (20.0, true), nullptr);
    // 160 was evicted, which leaves 40, 80 and 120 in the main run and 20 in the wrap run.
    // oldestFrame looks at the wrap run too, so it answers 20 while the main run still starts at
    // 40.
    EXPECT_EQ (small.list.getRunEnd(), 120.0);
    EXPECT_EQ (small.list.oldestFrame()->getTime(), 20.0);
    EXPECT_EQ (small.list.findNear (160.0, 25.0, 0.0), nullptr);
}

TEST (SourceVideoClientImageList, PicturesBeforeTheRunFormTheWrapRunWhichIsPromotedOnceTheOldOnesAreGone)
{
    SmallList small (6);
    // The run covers 400 to 600; then the loop jumps back to its start.
    for (double t = 400.0; t <= 600.0; t += 40.0)
        ASSERT_NE (small.deliver (t), nullptr);
    EXPECT_EQ (small.list.getRunStart(), 400.0);

    // The six images are full, so this one comes from the picture at 400 and the main run shrinks
    // to 440 to 600.
    ASSERT_NE (small.deliver (200.0), nullptr);
    EXPECT_EQ (small.list.getWrapCount(), 1);
    EXPECT_EQ (small.list.getWrapStart(), 200.0);
    EXPECT_EQ (small.list.newestFrame()->getTime(), 200.0); // the newest is the wrap run's end

    // Each further picture of the wrap run evicts the oldest picture of the main run...
    for (double t = 240.0; t <= 400.0; t += 40.0)
        ASSERT_NE (small.deliver (t), nullptr);
    // The five pictures from 240 to 400 used up those from 440 to 600. The main run is empty now,
    // yet the wrap count is still 6: the promotion waits for the next acquire.
    EXPECT_EQ (small.list.getWrapCount(), 6);
    EXPECT_EQ (small.list.oldestFrame()->getTime(), 200.0); // the loop's start stays cached

    // ...until only the wrap run is left: then it becomes the main run.
    ASSERT_NE (small.deliver (440.0), nullptr);
    // Acquiring for 440 promoted the wrap run and recycled its oldest picture, 200.
    EXPECT_EQ (small.list.getWrapCount(), 0);
    EXPECT_EQ (small.list.getRunStart(), 240.0);
    EXPECT_EQ (small.list.getRunEnd(), 440.0);
    EXPECT_EQ (small.list.oldestFrame()->getTime(), 240.0);
}

TEST (SourceVideoClientImageList, PromotingTheWrapRunMakesItTheMainRun)
{
    SmallList small (6);
    small.deliver (400.0);
    small.deliver (440.0);
    small.deliver (200.0);
    small.deliver (240.0);
    // Four pictures in six images evict nothing, so the main run still holds 400 and 440 when the
    // promotion puts the wrap run in its place.
    ASSERT_EQ (small.list.getWrapCount(), 2);
    small.list.promoteWrapRun();
    EXPECT_EQ (small.list.getRunStart(), 200.0);
    EXPECT_EQ (small.list.getRunEnd(), 240.0);
    EXPECT_EQ (small.list.getRunCount(), 2);
    // An empty run reads as start -1, end 0 and count 0.
    EXPECT_EQ (small.list.getWrapStart(), -1.0);
    EXPECT_EQ (small.list.getWrapEnd(), 0.0);
    EXPECT_EQ (small.list.getWrapCount(), 0);
}

TEST (SourceVideoClientImageList, ClearingForgetsThePicturesAndKeepsTheImages)
{
    SmallList small (4);
    for (int i = 0; i < 4; ++i)
        small.deliver (i * 40.0);
    small.list.clear();
    EXPECT_EQ (small.list.countFrames (true), 0);
    EXPECT_EQ (small.list.countFrames (false), 4);
    EXPECT_EQ (small.list.getRunStart(), -1.0);
    // Clearing hands no block back to the pool.
    EXPECT_EQ (small.pool.freeCount(), 0);

    // The emptied images are reused, without new blocks.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE (small.deliver (1000.0 + i * 40.0), nullptr);
    EXPECT_EQ (small.list.countFrames (true), 4);
}

TEST (SourceVideoClientImageList, AnImageOfAnotherSizeIsReplacedAndDroppedWhenThePoolIsOut)
{
    FrameBlockPool pool (4 * kSmallFrame, kSmallFrame, FrameStorage::Heap);
    SourceVideoClientImageList list (pool);
    list.configure (4 * kSmallFrame, kSmallFrame, true);
    // The list holds all four blocks of 1000 bytes, and none of them can take the 2000 asked for
    // next.
    EXPECT_EQ (pool.freeCount(), 0);
    // The pool has no block of the other size: the picture is dropped.
    EXPECT_EQ (list.acquireForFrame (0, 2 * kSmallFrame, false, false, 0.0, 25.0), nullptr);
}

TEST (SourceVideoClientImageCache, ListsExistForValidPoolsAndOtherIndicesAnswerNothing)
{
    FrameBlockPool main (kSlotPoolBytes, 921600, FrameStorage::Heap);
    FrameBlockPool invalid (100, 10, FrameStorage::External);
    SourceVideoClientImageCache cache (&main, &invalid);

    EXPECT_NE (cache.getList (0), nullptr);
    EXPECT_EQ (cache.getList (1), nullptr);
    // Index 1 is a valid place without a list and counts 0; an index out of range gives -1.
    EXPECT_EQ (cache.countFrames (1, true), 0);
    EXPECT_EQ (cache.countFrames (8, true), -1);
    EXPECT_EQ (cache.countFrames (-1, true), -1);
    cache.clearList (8);
    EXPECT_EQ (cache.acquireForFrame (8, 0, 921600, false, false, 0.0, 25.0), nullptr);
    EXPECT_FALSE (cache.canAcquire (8));
    EXPECT_FALSE (cache.canAcquire (0)); // no budget yet
    cache.getList (0)->configure (kSlotPoolBytes, 921600, false);
    EXPECT_TRUE (cache.canAcquire (0));

    // The frame size of 0 also takes away the images that configure has just given the list.
    cache.configureList (0, kSlotPoolBytes, 0); // no frame size: nothing
    EXPECT_EQ (cache.countFrames (0, false), 0);
}

TEST (SourceVideoClientImageCache, FindsTheListCoveringATime)
{
    FrameBlockPool pool (30 * kSmallFrame, kSmallFrame, FrameStorage::Heap);
    SourceVideoClientImageCache cache (&pool, nullptr);
    cache.getList (0)->configure (30 * kSmallFrame, kSmallFrame, false);
    // The result is used unchecked: 25 pictures go into 30 images, 40 ms apart, so none is
    // refused.
    for (int i = 0; i <= 24; ++i)
        cache.acquireForFrame (0, i, kSmallFrame, false, false, i * 40.0, 25.0)->setTime (i * 40.0);

    // 0 to 960 ms at 25 fps ends at 1000; 100 ms either side still counts.
    EXPECT_EQ (cache.findListCovering (1050.0, 25.0), 0);
    EXPECT_EQ (cache.findListCovering (-30.0, 25.0), 0);
    EXPECT_EQ (cache.findListCovering (1101.0, 25.0), -1);

    // An index of -1 clears list 0 here, though countFrames treats it as out of range.
    cache.clearList (-1);
    EXPECT_EQ (cache.findListCovering (500.0, 25.0), -1);
}

TEST (SourceVideoClientImageCache, AWriterPublishesBesideAReaderUnderLockAll)
{
    FrameBlockPool pool (8 * kSmallFrame, kSmallFrame, FrameStorage::Heap);
    SourceVideoClientImageCache cache (&pool, nullptr);
    cache.configureList (0, 8 * kSmallFrame, kSmallFrame);

    std::atomic<bool> done{false};
    std::thread writer (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                // The time jumps back to 0 after 3960, once in 100 pictures, so the list also goes
                // through its wrap runs while the reader looks on.
                const double t = (i % 100) * 40.0;
                if (auto* image = cache.acquireForFrame (0, i, kSmallFrame, false, false, t, 25.0))
                {
                    // Written without the lock: the image has no time yet, so findFrame cannot
                    // return it. The stamp below is what has to exclude the reader.
                    std::memset (image->getPixels(), i & 0xff, kSmallFrame);
                    cache.lockAll();
                    image->setTime (t);
                    cache.unlockAll();
                }
            }
            done = true;
        });

    int seen = 0;
    while (!done)
    {
        // Held until the bytes are compared: with eight images for 2000 pictures, the image found
        // is soon recycled and written again.
        cache.lockAll();
        if (auto* image = cache.findFrame (seen % 4000, 25.0))
        {
            // A published picture is whole: all its bytes come from one write.
            const auto first = image->getPixels()[0];
            EXPECT_EQ (image->getPixels()[kSmallFrame - 1], first);
        }
        cache.countFrames (0, true);
        cache.unlockAll();
        seen += 40;
    }
    writer.join();
    EXPECT_GT (cache.countFrames (0, true), 0);
}

} // namespace
