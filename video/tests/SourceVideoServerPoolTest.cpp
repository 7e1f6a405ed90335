/*
 * Drives a threaded video client over generated clips and reads the counters of its server pool,
 * to see whether a requested position was met by decoding on, by a seek, or by handing over to a
 * server already parked nearby. Where counters are compared, a first picture is shown before the
 * baseline is taken, so that start-up work does not count. Decoding and seeking run on other
 * threads, so their results are polled against a deadline instead of being read at once. The last
 * test uses two clients, whose pools share one queue of seek jobs.
 */
#include "video/sources/SourceVideoServerPool.h"

#include "video/tests/support/ThreadedClientFixture.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using testing_support::waitUntilWithoutMessageLoop;
using video::SourceVideoServerPool;
using video_testing::clientClips;
using video_testing::TestClient;

constexpr double kPoolPeriodMs = video_testing::kIndexClipPeriodMs;

// Waits until the server's position settles within a period of ms.
bool parkedAt (const video::SourceVideoServerHvVideo* server, double ms)
{
    return waitUntilWithoutMessageLoop (
        [&] { return std::abs (server->getPosition() - ms) <= kPoolPeriodMs; }, std::chrono::seconds (10));
}

// Waits until the client's lists hold a picture for ms, without asking for a position or showing one.
bool decodes (video::SourceVideoClientThreaded& client, double ms)
{
    return waitUntilWithoutMessageLoop (
        [&]
        {
            // The lock covers only the lookup. Once it is released the lists may change, so the
            // pointer is compared with null and never followed.
            client.getImageCache()->lockAll();
            const auto* picture = client.getImageCache()->findFrame (ms, 25.0);
            client.getImageCache()->unlockAll();
            return picture != nullptr;
        },
        video_testing::kDecodingDeadline);
}

} // namespace

TEST (SourceVideoServerPool, OneListHasServersZeroAndEightOnlyAndPreparesNothing)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    auto& pool = *test.client->getServerPool();
    for (int i = 0; i < SourceVideoServerPool::kServerSlots; ++i)
        EXPECT_EQ (pool.getServer (i) != nullptr, i == 0 || i == 8) << i;
    // With a single list there is no cue or locator server to park, so these calls must change
    // nothing: the later picture still comes from the current server.
    pool.prepareCue (false, 1000.0);
    pool.prepareLocator (0, false, 1000.0);
    EXPECT_TRUE (test.showsFrameFor (200.0));
    EXPECT_EQ (pool.getHandOverCount(), 0);
}

TEST (SourceVideoServerPool, AJumpNearAPreparedCueIsServedByTheCueServer)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test (true);
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    auto& pool = *test.client->getServerPool();
    for (int i = 0; i < SourceVideoServerPool::kServerSlots; ++i)
        EXPECT_EQ (pool.getServer (i) != nullptr, i != 7) << "server 7 has no role";
    ASSERT_TRUE (test.showsFrameFor (100.0));

    // A competing candidate: the jump to 2400 lies 400 ms past the cue at 2000 but 600 ms before
    // this locator at 3000.
    pool.prepareLocator (4, false, 3000.0);
    // Both pointers are read before the jump, because the hand-over exchanges the servers in their
    // slots and a later lookup would give the other one.
    auto* former = pool.getCurrentServer();
    auto* cueServer = pool.getServer (SourceVideoServerPool::kCueServer);
    EXPECT_TRUE (test.client->setParameter ("cuePositionChanged", 2000.0, -1, -1, -1));
    ASSERT_TRUE (parkedAt (cueServer, 2000.0));

    const auto jumps = pool.getJumpCount();
    ASSERT_TRUE (test.showsFrameFor (2400.0));
    EXPECT_EQ (pool.getHandOverCount(), 1);
    EXPECT_EQ (pool.getCurrentServer(), cueServer);
    // The hand-over is a swap: the server that was current takes the cue slot and is then parked
    // at 2000 itself, ready for the next jump to the cue.
    EXPECT_EQ (pool.getServer (SourceVideoServerPool::kCueServer), former);
    EXPECT_TRUE (parkedAt (former, 2000.0)) << "the cue stays prepared";
    EXPECT_EQ (pool.getJumpCount(), jumps) << "no seek on the current decoder";
}

TEST (SourceVideoServerPool, UncoveredJumpsSeekBackedOffButNotBeforeTheStart)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    auto& pool = *test.client->getServerPool();
    ASSERT_TRUE (test.showsFrameFor (0.0));
    // Parks the loop-start server far away: just opened, it sits at the start and would take every jump
    // there.
    ASSERT_TRUE (test.client->setParameter ("loopChanged", 1, 3500.0, 3900.0, -1));
    ASSERT_TRUE (parkedAt (pool.getServer (SourceVideoServerPool::kLoopStartServer), 3500.0));

    struct Case
    {
        // Each case starts where the one before it ended, so their order matters: 0 to 300, to
        // 3000, back to 1500, back to 40.
        const char* name;
        double to;
        double seekAt; // -1: no seek
    };
    // A seek aims 80 ms before the target, so 3000 gives 2920 and 1500 gives 1420. For 40 the
    // result would be -40, which is held at 0. The step from 0 to 300 is short enough to be
    // decoded through.
    const Case cases[] = {
        {"forward by less than 500 ms", 300.0, -1.0},
        {"far forward", 3000.0, 3000.0 - 80.0},
        {"backward", 1500.0, 1500.0 - 80.0},
        {"backward to the start", 40.0, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto jumps = pool.getJumpCount();
        ASSERT_TRUE (test.showsFrameFor (c.to))
            << "current at " << pool.getCurrentServer()->getPosition() << ", jumps " << pool.getJumpCount()
            << " last " << pool.getLastJumpTime() << ", hand-overs " << pool.getHandOverCount() << ", shown "
            << test.driver->lastShown() << ", running " << pool.isRunning() << ", list "
            << test.client->getImageCache()->getRange (0, 25.0).first << ".."
            << test.client->getImageCache()->getRange (0, 25.0).second << ", server 8 at "
            << pool.getServer (8)->getPosition();
        if (c.seekAt < 0.0)
        {
            EXPECT_EQ (pool.getJumpCount(), jumps);
            continue;
        }
        // Only a rise is required, so more than one seek passes, but the last one must have aimed
        // at the expected time.
        EXPECT_GT (pool.getJumpCount(), jumps);
        EXPECT_NEAR (pool.getLastJumpTime(), c.seekAt, 1e-6);
    }
}

TEST (SourceVideoServerPool, OneListContinuesFromTheLoopStartPastTheLoopEnd)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    auto& client = *test.client;
    auto& pool = *client.getServerPool();
    ASSERT_TRUE (client.setParameter ("loopChanged", 1, 1000.0, 2000.0, -1));
    ASSERT_TRUE (test.showsFrameFor (1700.0));
    // Steps of a 60 Hz display, about 16.7 ms each. The last one is near 1983, so no request
    // itself reaches the loop end at 2000.
    for (double position = 1700.0; position < 1990.0; position += 1000.0 / 60.0)
        ASSERT_TRUE (test.showsFrameFor (position)) << position;

    // Decoding ahead ran past the loop end: the decoder went back to the loop start, taken over from the
    // loop-start server parked there (or seeking there itself), and the next position decodes from it.
    EXPECT_TRUE (waitUntilWithoutMessageLoop (
        [&] {
            return pool.getHandOverCount() >= 1 || std::abs (pool.getLastJumpTime() - (1000.0 - 80.0)) < 1e-6;
        },
        video_testing::kDecodingDeadline));
    // Still 5 ms before the loop end: a picture for 1000 can only be in the lists because it was
    // decoded ahead across the wrap.
    client.setMediaPosition (1995.0);
    EXPECT_TRUE (decodes (client, 1000.0));
}

TEST (SourceVideoServerPool, OneListDecodesTheLoopStartAheadOfAPositionThatStaysNearTheLoopEnd)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    auto& client = *test.client;
    ASSERT_TRUE (client.setParameter ("loopChanged", 1, 1000.0, 2000.0, -1));
    ASSERT_TRUE (
        parkedAt (client.getServerPool()->getServer (SourceVideoServerPool::kLoopStartServer), 1000.0));

    // One request, never followed by another: the pass that decodes past the loop end and jumps back to
    // the loop start goes on decoding from there by itself.
    client.setMediaPosition (1990.0);
    // The helper asks for no position, so both pictures have to come from the single request
    // above.
    EXPECT_TRUE (decodes (client, 1990.0));
    EXPECT_TRUE (decodes (client, 1000.0));
}

TEST (SourceVideoServerPool, PlayingBackwardsRefillsTheSecondListUpToItsDuration)
{
    ASSERT_TRUE (clientClips().made);
    // Twelve pictures per list: 440 ms of video.
    TestClient test (true, 12u * 64u * 48u * 4u);
    // The limit is 12 x 64 x 48 x 4 = 147456 bytes, at four bytes a pixel. Twelve pictures at 25 a
    // second span eleven steps of 40 ms, hence 440 ms.
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    auto& client = *test.client;
    auto& pool = *client.getServerPool();
    ASSERT_TRUE (test.showsFrameFor (3000.0));
    // The direction is taken from successive positions, so several falling ones are sent, each
    // followed by an update.
    for (const double position : {2980.0, 2960.0, 2940.0})
    {
        client.setMediaPosition (position);
        client.update (false);
    }
    EXPECT_TRUE (client.isPlayingBackwards());
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return pool.getRefillCount() >= 1; },
                                              video_testing::kDecodingDeadline));
    EXPECT_NEAR (pool.getLastRefillLength(), 440.0, 1e-6) << "the first is the list's duration";
}

TEST (SourceVideoServerPool, TheIdleThreadEndsAndTheNextRequestStartsIt)
{
    ASSERT_TRUE (clientClips().made);
    TestClient test;
    ASSERT_TRUE (test.openAndLoad (clientClips().four));
    auto& pool = *test.client->getServerPool();
    ASSERT_TRUE (test.showsFrameFor (500.0));
    ASSERT_TRUE (
        waitUntilWithoutMessageLoop ([&] { return !pool.isRunning(); }, video_testing::kDecodingDeadline));
    EXPECT_GE (pool.getIdleEnds(), 1);
    // The thread has ended by now, so this picture can appear only if the request starts it again.
    EXPECT_TRUE (test.showsFrameFor (2500.0));
}

TEST (SourceVideoServerPool, StoppingOnePoolLeavesTheOtherPoolsSeeks)
{
    ASSERT_TRUE (clientClips().made);
    TestClient first (true), second (true);
    ASSERT_TRUE (first.openAndLoad (clientClips().ten));
    ASSERT_TRUE (second.openAndLoad (clientClips().ten));

    // Both seek-job threads are kept busy, so that the two cue seeks below wait in the queue.
    struct Blocker final : juce::ThreadPoolJob
    {
        explicit Blocker (juce::WaitableEvent& e) : juce::ThreadPoolJob ("blocker"), release (e) {}
        JobStatus runJob() override
        {
            started = true;
            // The short wait lets the job notice a request to exit even if the event is never
            // signalled.
            while (!shouldExit() && !release.wait (5))
            {
            }
            return jobHasFinished;
        }
        juce::WaitableEvent& release;
        // Written on a job thread and read by the polling test thread, hence atomic.
        std::atomic<bool> started{false};
    };
    // Manual reset, so that one signal frees both blockers; an event that reset itself would wake
    // just one.
    juce::WaitableEvent release (true);
    auto& jobs = video::SourceVideoServerHvVideo::getSeekJobPool();
    Blocker one (release), two (release);
    // Passing false keeps ownership here: the blockers are locals, which the job pool must not
    // delete.
    jobs.addJob (&one, false);
    jobs.addJob (&two, false);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return one.started && two.started; },
                                              video_testing::kDecodingDeadline));

    auto* cueServer = first.client->getServerPool()->getServer (SourceVideoServerPool::kCueServer);
    first.client->setParameter ("cuePositionChanged", 8000.0, -1, -1, -1);
    second.client->setParameter ("cuePositionChanged", 7000.0, -1, -1, -1);
    // Both cue seeks are still queued at this point. Unloading may take out only the second
    // client's; if it emptied the shared queue, the first cue server would never reach 8000.
    second.client->unload();
    release.signal();
    EXPECT_TRUE (parkedAt (cueServer, 8000.0));
    // The blockers must have left the job pool before they go out of scope, or the pool would hold
    // pointers to destroyed jobs.
    EXPECT_TRUE (
        waitUntilWithoutMessageLoop ([&] { return !jobs.contains (&one) && !jobs.contains (&two); }));
}
