#include "audio/QuantizedActionHandOver.h"
#include "audio/tests/support/QuantizeTestDoubles.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

constexpr double kHandOverBlockMs = 512.0 * 1000.0 / 44100.0;

/** Runs blocks of 512 frames at 44,100 Hz, moving the clock before each. */
void runPadBlocks (quantize_test::PadDouble& pad, quantize_test::GridClock& clock, int numBlocks)
{
    for (int i = 0; i < numBlocks; ++i)
    {
        clock.nowMs += kHandOverBlockMs;
        pad.processBlock (clock, kHandOverBlockMs, kHandOverBlockMs);
    }
}

/** A pad armed for the next beat (type 3) so that its first block reads the clock msAfterBeat after a
    beat. */
void armPadAfterBeat (quantize_test::PadDouble& pad, quantize_test::GridClock& clock, double msAfterBeat)
{
    pad.handOver.getCountdown().setSampleRate (44100.0);
    clock.nowMs = 1000.0 + msAfterBeat - kHandOverBlockMs;
    EXPECT_TRUE (pad.scheduleQuantizedAction (3, 0.0));
}

} // namespace

TEST (QuantizedActionHandOver, APadArmed130MsAfterABeatFiresIn32ndBlockWithAnOffsetOfAbout10Ms)
{
    quantize_test::PadDouble pad;
    quantize_test::GridClock clock;
    armPadAfterBeat (pad, clock, 130.0);

    {
        // Taking the arming, counting down and firing allocate nothing on the audio thread.
        testing_support::ScopedRealtimeCheck realtime;
        runPadBlocks (pad, clock, 40);
    }

    ASSERT_EQ (pad.firings.size(), 1u);
    EXPECT_EQ (pad.firings[0].block, 1 + 32); // the first block takes the arming and starts the countdown
    EXPECT_NEAR (pad.firings[0].offsetMs, 370.0 - 31.0 * kHandOverBlockMs, 1e-9);
    EXPECT_NEAR (pad.firings[0].offsetMs, 10.1, 0.01);
    EXPECT_FALSE (pad.handOver.getAction().hasPendingCall());
}

TEST (QuantizedActionHandOver, ATriggerJustUnderTenMillisecondsLateFiresInItsFirstBlockAndTenWaits)
{
    for (const double late : {0.0, 6.0, 9.99, 10.0})
    {
        SCOPED_TRACE (late);
        quantize_test::PadDouble pad;
        quantize_test::GridClock clock;
        armPadAfterBeat (pad, clock, late);

        runPadBlocks (pad, clock, 1);

        EXPECT_EQ (pad.firings.size(), late < 10.0 ? 1u : 0u);
        EXPECT_EQ (pad.handOver.getCountdown().isRunning(), late >= 10.0);
    }
}

TEST (QuantizedActionHandOver, AnArmingReachesTheAudioSideWholeAtTheStartOfTheNextBlock)
{
    quantize_test::PadDouble pad;
    pad.scheduleQuantizedAction (5, 12.5);
    EXPECT_FALSE (pad.handOver.getAction().hasPendingCall());

    pad.handOver.takeRequests();
    const auto& action = pad.handOver.getAction();
    EXPECT_TRUE (action.hasPendingCall());
    EXPECT_EQ (action.getType(), 5);
    EXPECT_EQ (action.getAnticipationMs(), 12.5);
    EXPECT_FALSE (action.waitsForGrid());
}

TEST (QuantizedActionHandOver, CancelResetsTheActionAndTheRunningCountdown)
{
    quantize_test::PadDouble pad;
    quantize_test::GridClock clock;
    armPadAfterBeat (pad, clock, 130.0);
    runPadBlocks (pad, clock, 2);
    ASSERT_TRUE (pad.handOver.getCountdown().isRunning());

    pad.cancelQuantizedAction();
    runPadBlocks (pad, clock, 1);
    EXPECT_FALSE (pad.handOver.getCountdown().isRunning());
    EXPECT_FALSE (pad.handOver.getAction().hasPendingCall());

    runPadBlocks (pad, clock, 60);
    EXPECT_TRUE (pad.firings.empty());
}

TEST (QuantizedActionHandOver, ReArmingUnchangedKeepsTheCountdownAndAChangeRestartsIt)
{
    quantize_test::PadDouble pad;
    quantize_test::GridClock clock;
    armPadAfterBeat (pad, clock, 130.0);
    runPadBlocks (pad, clock, 3);
    const double remaining = pad.handOver.getCountdown().getRemainingMs();

    EXPECT_FALSE (pad.scheduleQuantizedAction (3, 0.0));
    runPadBlocks (pad, clock, 1);
    EXPECT_NEAR (pad.handOver.getCountdown().getRemainingMs(), remaining - kHandOverBlockMs, 1e-9);

    // An anticipation of 100 ms moves the grid point 100 ms earlier: the new countdown starts in the
    // block that takes the change.
    EXPECT_TRUE (pad.scheduleQuantizedAction (3, 100.0));
    runPadBlocks (pad, clock, 1);
    const double since = clock.nowMs + 100.0 - 1000.0;
    EXPECT_NEAR (pad.handOver.getCountdown().getRemainingMs(), 500.0 - since, 1e-9);
}

TEST (QuantizedActionHandOver, ATargetThatReArmsFromTheAudioThreadStaysArmedAndTheTriggerSideSeesIt)
{
    quantize_test::PadDouble pad;
    quantize_test::GridClock clock;
    pad.rearmsLeft = 1;
    pad.rearmType = 4; // the next two-beat point, 500 ms after the beat it fired on
    pad.rearmAnticipationMs = 5.0;
    armPadAfterBeat (pad, clock, 130.0);

    runPadBlocks (pad, clock, 34);
    ASSERT_EQ (pad.firings.size(), 1u);
    EXPECT_TRUE (pad.rearmChanged);
    EXPECT_TRUE (pad.handOver.getAction().hasPendingCall());
    EXPECT_EQ (pad.handOver.getAction().getType(), 4);
    EXPECT_EQ (pad.handOver.getAction().getAnticipationMs(), 5.0);
    EXPECT_TRUE (pad.handOver.getCountdown().isRunning());

    // The trigger side folds in the audio thread's re-arm: the same arming is no change.
    EXPECT_FALSE (pad.scheduleQuantizedAction (4, 5.0));

    runPadBlocks (pad, clock, 50);
    EXPECT_EQ (pad.firings.size(), 2u);

    // After the firing cleared the action, the same arming is a change again.
    EXPECT_TRUE (pad.scheduleQuantizedAction (4, 5.0));
}

TEST (QuantizedActionHandOver, ArmingsAndCancelsFromTwoThreadsAreSeenWholeAndNoLaterThanTheNextBlock)
{
    struct CountingTarget : brio::QuantizedActionTarget
    {
        int fired = 0;
        bool quantizedActionDue() override
        {
            ++fired;
            return true;
        }
    } target;

    brio::QuantizedActionHandOver handOver (&target);
    quantize_test::GridClock clock;
    clock.nowMs = 3.0; // every processed arming fires at once
    std::atomic<bool> stop{false};
    std::atomic<int> latestArming{0};
    std::atomic<bool> cancelling{false};
    constexpr int armings = 20000;

    // Each arming carries its number as anticipation and that number modulo 9 as type, so a torn one
    // shows. While only the arming thread runs, the audio side must be at least as new as the last
    // arming finished before its block.
    std::thread armingThread (
        [&]
        {
            for (int g = 1; g <= armings; ++g)
            {
                handOver.scheduleTargetCall (g % 9, static_cast<double> (g));
                latestArming.store (g, std::memory_order_release);

                if (g == armings / 2)
                    cancelling = true;
            }
        });

    std::thread cancelThread (
        [&]
        {
            while (!stop)
                if (cancelling)
                    handOver.cancel();
        });

    int torn = 0, stale = 0, blocks = 0;
    int lastChecked = 0;

    while (latestArming.load() < armings || blocks < 10)
    {
        const int before = latestArming.load (std::memory_order_acquire);
        handOver.takeRequests();
        const auto state = handOver.getAction().getState();
        ++blocks;

        if (state.step != brio::QuantizedAction::Step::none)
        {
            const int g = static_cast<int> (state.anticipationMs);
            torn += (state.type != g % 9 || static_cast<double> (g) != state.anticipationMs) ? 1 : 0;

            if (!cancelling && before > lastChecked)
                stale += g < before ? 1 : 0;
        }
        else if (!cancelling && before > lastChecked)
        {
            ++stale;
        }

        lastChecked = before;

        // Fire now and then, which clears the action and hands that back to the trigger side.
        if (cancelling && (blocks % 7) == 0)
            handOver.process (clock);
    }

    stop = true;
    armingThread.join();
    cancelThread.join();

    EXPECT_EQ (torn, 0);
    EXPECT_EQ (stale, 0);
}
