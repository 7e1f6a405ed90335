/*
 * Runs the threaded client on short clips and checks what it shows, through a recording driver or,
 * in the last test, through real textures. A client is taken through openPath, load,
 * setMediaPosition and update, in that order. Positions are mapped into the clip or a window of
 * it, the server pool decodes pictures into the image cache, and update shows one that fits the
 * position. Decoding runs beside the test, so the tests poll with a deadline before they judge a
 * picture, and they take the cache's lock while they look into its lists.
 */
#include "video/sources/SourceVideoClientThreaded.h"

#include "video/core/FrameBlockPool.h"
#include "video/tests/support/TaskRenderThread.h"
#include "video/tests/support/ThreadedClientFixture.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

using video::SourceVideoClientThreaded;
using video_testing::clientClips;
using video_testing::TestClient;
// The time between two pictures of the test clips, which puts picture 25 at 1000 ms.
constexpr double kThreadedPeriodMs = video_testing::kIndexClipPeriodMs;

} // namespace

TEST (SourceVideoClientThreaded, UpdateBeforeLoadTouchesNothing)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    EXPECT_FALSE (test.client->update (true));
    ASSERT_TRUE (test.client->openPath (clientClips().four.getFullPathName(), false));
    // Opened but not loaded: even a forced update must leave the driver alone.
    EXPECT_FALSE (test.client->update (true));
    EXPECT_TRUE (test.driver->shown.empty());
    EXPECT_TRUE (test.driver->fills.empty());
    EXPECT_EQ (test.driver->texturesCreated, 0);
    EXPECT_FALSE (test.client->getServerPool()->isRunning()) << "nothing decodes before the load";
}

TEST (SourceVideoClientThreaded, OpenAndLoadRefuseWhatTheServersDoNotHold)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    EXPECT_FALSE (test.client->openPath (clientClips().folder.file ("missing.mp4").getFullPathName(), false));
    // The failed open has still left a pool and a cache behind. Their addresses are kept to show
    // that the next failed open does not rebuild them.
    ASSERT_NE (test.client->getServerPool(), nullptr);
    auto* pool = test.client->getServerPool();
    auto* cache = test.client->getImageCache();
    EXPECT_FALSE (test.client->openPath (clientClips().audio.getFullPathName(), false)) << "no pictures";
    EXPECT_EQ (test.client->getServerPool(), pool) << "pool and lists are kept";
    EXPECT_EQ (test.client->getImageCache(), cache);

    const auto four = clientClips().four.getFullPathName();
    ASSERT_TRUE (test.client->openPath (four, false));
    EXPECT_EQ (test.client->getWidth(), 64);
    // 41 ms leaves room for one picture of 40 ms more or less in the length the container reports.
    EXPECT_NEAR (test.client->getDuration(), 4000.0, 41.0);
    // load accepts the path that was opened and no other, so a good clip is refused here.
    EXPECT_FALSE (test.client->load (clientClips().ten.getFullPathName()));
    ASSERT_TRUE (test.client->load (four));
    EXPECT_TRUE (test.driver->textureName.startsWith (four + "_randomseed_"));
    EXPECT_EQ (test.driver->width, 64);
    EXPECT_TRUE (test.showsFrameFor (400.0));

    ASSERT_TRUE (test.client->openPath (four, false));
    EXPECT_FALSE (test.client->update (true)) << "a second open needs a new load";
    ASSERT_TRUE (test.client->load (four));
    EXPECT_TRUE (test.showsFrameFor (800.0));
}

TEST (SourceVideoClientThreaded, PositionsAtSixtyHertzShowTheirFramesWithoutAllocating)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    ASSERT_TRUE (test.showsFrameFor (0.0));

    int late = 0;
    // The positions run from 16.7 to 2983.3 ms, so the four-second clip neither wraps nor ends
    // during the test.
    for (int step = 1; step < 180; ++step)
    {
        const auto position = step * 1000.0 / 60.0;
        // Decoding runs ahead of the position: once the frame is there, the update is allocation-free.
        const auto expected = static_cast<int> (std::floor (position / kThreadedPeriodMs));
        // Announces the position before the wait, so that decoding can move on to it.
        test.client->setMediaPosition (position);
        if (!testing_support::waitUntilWithoutMessageLoop (
                [&]
                {
                    auto& cache = *test.client->getImageCache();
                    cache.lockAll();
                    // The pointer is reduced to a bool while the lock is held, since the image may
                    // be recycled once it is released.
                    const bool cached = cache.findFrame (position, 25.0) != nullptr;
                    cache.unlockAll();
                    return cached;
                },
                video_testing::kDecodingDeadline))
        {
            // A late picture skips the allocation check, which is meant for an update that finds
            // its frame. The loop goes on, and the count fails the test at the end.
            ++late;
            continue;
        }
        {
            // The scope holds just the two calls being checked and closes before the expectations,
            // which may allocate themselves.
            testing_support::ScopedRealtimeCheck realtime;
            test.client->setMediaPosition (position);
            test.client->update (false);
        }
        const auto shown = test.driver->lastShown();
        // Step 5 is at 83.3 ms, and 83.3 / 40 rounds down to picture 2, while the first picture at
        // or after that position is 3. Either one is accepted.
        EXPECT_TRUE (shown == expected || shown == expected + 1) << position << " showed " << shown;
    }
    EXPECT_EQ (late, 0);
}

TEST (SourceVideoClientThreaded, PlayingOncePastTheEndFillsTransparentBlackUntilThePositionReturns)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    test.client->setPlayMode (video::Source::kPlayModeOnce);
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    // A position up to 1.5 periods after the end can still be held, so the test starts beyond
    // that: for a length of 4000 ms, 4000 + 60 + 1 = 4061.
    const auto beyond = test.client->getDuration() + 1.5 * kThreadedPeriodMs + 1.0;
    for (int frame = 0; frame < 3; ++frame)
    {
        test.client->setMediaPosition (beyond + frame);
        EXPECT_TRUE (test.client->update (false));
        // Every update past the end fills again, not just the first one.
        ASSERT_EQ (test.driver->fills.size(), static_cast<size_t> (frame + 1));
        const auto& fill = test.driver->fills.back();
        EXPECT_EQ (fill.red + fill.green + fill.blue + fill.alpha, 0);
    }
    // Ending is not final: a position back inside the clip shows pictures again and clears the
    // ended state.
    EXPECT_TRUE (test.showsFrameFor (1000.0));
    EXPECT_FALSE (test.client->isEnded());
}

// Two of its pictures fit in the slot's memory only once the server has made them smaller: as they came,
// the pool would have room to decode none ahead, and the slot would stay black.
TEST (SourceVideoClientThreaded, AClipWhosePicturesAreTooLargeForTwoInTheSlotShowsItsFrames)
{
    // Declared before the client so that it is destroyed after it, when the client has let go of
    // the clip.
    const testing_support::TempDirectory folder;
    const auto file = folder.file ("wide.mp4");
    // As they come, the pictures take 1920 x 1200 x 4 = 9216000 bytes, so two need 18432000. The
    // clip's 0.6 s make 15 pictures, which covers number 10 asked for below.
    ASSERT_TRUE (video_testing::makeIndexClip (file, 0.6, "1920x1200"));
    TestClient test;
    ASSERT_TRUE (test.openAndLoad (file));
    EXPECT_TRUE (test.showsFrameFor (0.0));
    EXPECT_TRUE (test.showsFrameFor (10 * kThreadedPeriodMs));
}

TEST (SourceVideoClientThreaded, LoopingAndWindowedPositionsMapIntoTheFile)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    auto& client = *test.client;
    const auto len = client.getDuration();

    // Looping takes off one whole length: len + 120 becomes 120 on pass 1.
    client.setMediaPosition (len + 3 * kThreadedPeriodMs);
    EXPECT_NEAR (client.getRequestedPosition(), 3 * kThreadedPeriodMs, 1e-6);
    EXPECT_EQ (client.getLoopPass(), 1);

    // Set first so that a held position can be told from a wrapped one, which would read one
    // period instead of 500.
    client.setMediaPosition (500.0);
    client.setMediaPosition (len + kThreadedPeriodMs);
    EXPECT_EQ (client.getRequestedPosition(), 500.0) << "between the end and 1.5 periods after: held";

    // The answer is false although the window takes effect: 500 now counts from the window's
    // start, 2000 + 500.
    EXPECT_FALSE (client.setParameter ("partialTrack", 2000.0, 3000.0, -1, -1));
    client.setMediaPosition (500.0);
    EXPECT_EQ (client.getRequestedPosition(), 2500.0);
    // 3120 modulo the window's 1000 ms leaves 120, which gives 2000 + 120 = 2120.
    client.setMediaPosition (3000.0 + 3 * kThreadedPeriodMs);
    EXPECT_NEAR (client.getRequestedPosition(), 2000.0 + 3 * kThreadedPeriodMs, 1e-6);

    for (const double bad : {std::nan (""), std::numeric_limits<double>::infinity(), -5.0})
    {
        // A position that is not finite or is negative replaces the last good one with -1 instead
        // of being held.
        client.setMediaPosition (bad);
        EXPECT_EQ (client.getRequestedPosition(), -1.0) << bad;
    }
}

TEST (SourceVideoClientThreaded, ThreeDecreasesPlayBackwardsAndOneIncreaseForwards)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    auto& client = *test.client;
    // Gives the first decrease something to be compared with.
    client.setMediaPosition (2000.0);
    for (const auto& [position, direction] :
         {std::pair (1980.0, 1), std::pair (1960.0, 2), std::pair (1940.0, 3), std::pair (1920.0, 3),
          std::pair (1930.0, 0)})
    {
        // The direction counts decreases in a row and stops at 3, the value for playing backwards;
        // the single increase from 1920 to 1930 sets it to 0.
        client.setMediaPosition (position);
        EXPECT_EQ (client.getDirection(), direction) << position;
    }
}

TEST (SourceVideoClientThreaded, AnUnchangedPositionShowsNoFrameMoreThanAPeriodAway)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    auto& client = *test.client;
    ASSERT_TRUE (test.showsFrameFor (1000.0));
    // With an offset of 0, picture times and media positions can be compared directly below.
    ASSERT_EQ (client.getServerPool()->getCurrentServer()->getStartOffset(), 0.0);
    // Decoding ran ahead of the frame shown; then it is held and the lists stay as they are.
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
        [&]
        {
            client.getImageCache()->lockAll();
            const auto* ahead = client.getImageCache()->newestFrame (0);
            const bool done = ahead != nullptr && ahead->getTime() > client.getLastShownTime() + 100.0;
            client.getImageCache()->unlockAll();
            return done;
        },
        video_testing::kDecodingDeadline));
    // Holding the lock for writing keeps the pool from decoding (the client's own reads still enter).
    const juce::ScopedWriteLock frozen (client.getAccessLock());

    // A position the lists miss by more than a period: the newest picture is shown while the position
    // moves, and no longer once it stands still.
    auto* newest = client.getImageCache()->newestFrame (0);
    ASSERT_NE (newest, nullptr);
    // Three periods past the newest picture, so the miss is well over the one period allowed. The
    // pointer stays good because the write lock above keeps the pool from recycling the image.
    const auto away = newest->getTime() + 3 * kThreadedPeriodMs;
    client.setMediaPosition (away);
    const auto shownBefore = test.driver->shown.size();
    EXPECT_TRUE (client.update (false));
    EXPECT_EQ (test.driver->shown.size(), shownBefore + 1);
    EXPECT_FALSE (client.update (true));
    EXPECT_EQ (client.getSyncState(), SourceVideoClientThreaded::unchanged);
    EXPECT_EQ (test.driver->shown.size(), shownBefore + 1) << "even forced, nothing stale is shown";
}

TEST (SourceVideoClientThreaded, NotificationsReachThePoolOnlyWhenComplete)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test (true);
    ASSERT_TRUE (test.openAndLoad (clientClips().ten));
    auto& client = *test.client;
    auto& pool = *client.getServerPool();
    ASSERT_NEAR (client.getDuration(), 10000.0, 41.0);
    const auto d = client.getDuration();

    // These four are recognised, hence true, but each lacks something: locators run from 0 to 3, a
    // position of -1 is none, 0.5 is not the 1 that switches the loop on, and not-a-number is no
    // time.
    EXPECT_TRUE (client.setParameter ("locatorPositionChanged", 4, 2000, -1, -1));
    EXPECT_TRUE (client.setParameter ("locatorPositionChanged", 1, -1, -1, -1));
    EXPECT_TRUE (client.setParameter ("loopChanged", 0.5, 1000, 2000, -1));
    EXPECT_TRUE (client.setParameter ("loopChanged", 1, std::nan (""), 2000, -1));
    EXPECT_FALSE (pool.isLoopEnabled());
    // Servers 3 to 6 belong to locators 0 to 3; a target of -1 means that no seek is set on them.
    for (int locator = 0; locator < 4; ++locator)
        EXPECT_EQ (pool.getServer (3 + locator)->getSeekTarget(), -1.0) << locator;

    // The values arrive with the loop's end first. For a length of 10000 they are 9000 and 11000:
    // the end stays at 9000 on pass 0, and the start wraps to 11000 - 10000 = 1000 on pass 1.
    EXPECT_TRUE (client.setParameter ("loopChanged", 1, d - 1000.0, d + 1000.0, -1));
    EXPECT_TRUE (pool.isLoopEnabled());
    EXPECT_EQ (pool.getLoopStartPass(), 1);
    EXPECT_NEAR (pool.getLoopStartMs(), 1000.0, 1e-6);
    EXPECT_EQ (pool.getLoopEndPass(), 0);
    EXPECT_NEAR (pool.getLoopEndMs(), d - 1000.0, 1e-6);

    EXPECT_TRUE (client.setParameter ("loopStarted", -1, -1, -1, -1));
    // A name the client does not know gives false, whatever its values are.
    EXPECT_FALSE (client.setParameter ("somethingElse", 1, 2, 3, 4));
}

TEST (SourceVideoClientThreaded, AnUnknownLengthWrapsNothing)
{
    // Before an open the length is 0: a looping position past it holds, it never becomes not-a-number.
    TestClient test;
    test.client->setPlayMode (video::Source::kPlayModeLoop);
    test.client->setMediaPosition (100.0);
    EXPECT_EQ (test.client->getRequestedPosition(), -1.0);
    // The zero length must do no harm here either: both notifications are still recognised.
    EXPECT_TRUE (test.client->setParameter ("cuePositionChanged", 100.0, -1, -1, -1));
    EXPECT_TRUE (test.client->setParameter ("loopChanged", 1, 100.0, 200.0, -1));
}

TEST (SourceVideoClientThreaded, TheFactorysClientUploadsItsPicturesThroughTheRealDriver)
{
    ASSERT_TRUE (clientClips().made);
    // Has to outlive the source, which uses this memory and is destroyed inside the task.
    video::FrameBlockPool memory (video_testing::kThreadedSlotBytes, 0, video::FrameStorage::Heap);
    const auto path = clientClips().four.getFullPathName();
    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            // Owned by the task's lambda, so the source is created, used and destroyed on the
            // render thread.
            std::unique_ptr<video::Source> source (video::Source::create (path, false, true, false, &memory));
            ASSERT_NE (source, nullptr);
            ASSERT_EQ (source->getTypeName(), "SourceVideoClientThreaded");
            ASSERT_TRUE (source->load (source->getPath()));
            const auto name = source->getTextureName();
            EXPECT_TRUE (video_testing::textureIsUniform (name, 0xff000000u)) << "black before a picture";

            source->setMediaPosition (1000.0);
            const auto shows = [&] (int frame)
            {
                return testing_support::waitUntilWithoutMessageLoop (
                    [&]
                    {
                        // Each poll updates before it reads, because update is what uploads a
                        // picture decoded in the meantime.
                        source->update (false);
                        const auto words = video_testing::readTexture (name);
                        if (words.empty())
                            return false;
                        // A word holds blue in its lowest byte, then green and red; alpha is
                        // filled in, not read from the texture.
                        const std::uint8_t bgra[4] = {static_cast<std::uint8_t> (words[0]),
                                                      static_cast<std::uint8_t> (words[0] >> 8),
                                                      static_cast<std::uint8_t> (words[0] >> 16), 0xff};
                        // The frame at the position, or the one just after it.
                        const auto shown = video_testing::frameIndexOf (bgra);
                        return shown == frame || shown == frame + 1;
                    },
                    video_testing::kDecodingDeadline);
            };
            EXPECT_TRUE (shows (25));
            source->setMediaPosition (2000.0);
            EXPECT_TRUE (shows (50));
        }));
}
