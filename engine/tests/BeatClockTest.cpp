/*
 * Checks the beat clock's arithmetic and its behaviour across threads. The place in the cycle is
 * kept in reference milliseconds, 500 to a beat as at 120 BPM, over 32 beats or 16000 ms, and real
 * durations scale with the tempo. A typical test sets a clock running, advances it by audio blocks
 * and compares positions, steps, grid distances or phases. Listeners hear of a change when a
 * deliver call passes it on, not when it happens.
 */
#include "engine/graph/BeatClock.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{

using torvane_engine::BeatClock;

/** A clock at 48 kHz, running at the tempo from the position (reference ms). */
void runAt (BeatClock& clock, double positionMs, double bpm = 120.0)
{
    // Rate and tempo come before the start, so the clock runs at them from its first block. A
    // position of -1 leaves the clock where it is.
    clock.setSampleRate (48000.0);
    clock.setTempo (false, bpm);
    clock.start (positionMs);
}

struct Counter : clocks::BeatClockListener
{
    void beatClockRunningChanged (clocks::BeatClock*) override
    {
        ++running;
        onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    }
    void beatClockTempoChanged (clocks::BeatClock*, bool) override { ++tempo; }
    void beatClockPositionChanged (clocks::BeatClock*, bool) override { ++position; }

    // Atomic, so a call wrongly arriving on the audio thread would be counted without a data race.
    std::atomic<int> running{0};
    std::atomic<bool> onMessageThread{false};
    int tempo = 0;
    int position = 0;
};

} // namespace

TEST (BeatClock, QuantizeDurationsFollowTheTableAndVanishForInvalidTempi)
{
    BeatClock clock;
    // At 120 BPM, types 0 to 8 double from an eighth of a beat (62.5 ms) to 32 beats (16000 ms).
    // Types 9 and -1 lie outside the table and count as one beat.
    const double expected[] = {62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000, 500};
    for (int type = 0; type < 10; ++type)
        EXPECT_DOUBLE_EQ (clock.getQuantizeDurationMs (type), expected[type]) << "type " << type;
    EXPECT_DOUBLE_EQ (clock.getQuantizeDurationMs (-1), 500.0);

    // Both limits are themselves invalid tempi. The duration is then 0, so code that divides by it
    // must check first.
    for (double bpm : {0.0, 1000.0})
    {
        clock.setTempo (false, bpm);
        EXPECT_EQ (clock.getQuantizeDurationMs (3), 0.0) << bpm;
    }
}

TEST (BeatClock, QuantizeTypeFromBeatsMatchesWithinAThousandthOfABeat)
{
    // 0.1245 is 0.0005 from an eighth and 4.0009 is 0.0009 from four beats, so both match; 0.3 is
    // 0.05 from a quarter and does not. Type 9 is the answer for no match, as for 3 and 64 beats.
    const struct
    {
        double beats;
        int type;
    } cases[] = {{0.1245, 0}, {4.0009, 5}, {3.0, 9}, {0.3, 9}, {64.0, 9}, {32.0, 8}};
    for (const auto& c : cases)
        EXPECT_EQ (clocks::quantizeTypeFromBeats (c.beats), c.type) << c.beats;

    EXPECT_TRUE (clocks::isValidTempo (999.9));
    for (double bpm : {0.0, -1.0, 1000.0, std::nan ("")})
        EXPECT_FALSE (clocks::isValidTempo (bpm)) << bpm;
}

TEST (BeatClock, GridQueriesWhileRunningAtTheReferenceTempo)
{
    enum Query
    {
        previous,
        next,
        nearest
    };
    // Answers are distances from the clock's position, negative for lines behind it: at 1998 ms
    // the beats lie at 1500 and 2000, giving -498 and 2. On a beat both directions answer 0, but
    // the next cycle from 0 is a whole 16000 away. At 2250 ms, 36 steps of 62.5, type 0 gives a
    // full step each way, and nearest, halfway between beats, takes the later one.
    const struct
    {
        const char* name;
        double positionMs;
        int type;
        Query query;
        double expectedMs;
    } cases[] = {
        {"on beat 4, previous beat", 2000, 3, previous, 0},
        {"on beat 4, next beat", 2000, 3, next, 0},
        {"just before beat 4, previous beat", 1998, 3, previous, -498},
        {"just before beat 4, next beat", 1998, 3, next, 2},
        {"halfway, nearest is the next", 2250, 3, nearest, 250},
        {"fourth eighth, previous eighth", 2250, 0, previous, -62.5},
        {"fourth eighth, next eighth", 2250, 0, next, 62.5},
        {"cycle start, previous cycle", 0, 8, previous, 0},
        {"cycle start, next cycle", 0, 8, next, 16000},
        {"cycle start, next beat", 0, 3, next, 0},
        {"mid bar, previous bar", 3000, 5, previous, -1000},
        {"mid bar, next bar", 3000, 5, next, 1000},
        {"type outside the table counts as a beat", 1750, 12, previous, -250},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BeatClock clock;
        runAt (clock, c.positionMs);
        const double answer = c.query == previous ? clock.previousGridPointMs (c.type, 0.0)
                              : c.query == next   ? clock.nextGridPointMs (c.type, 0.0)
                                                  : clock.nearestGridPointMs (c.type, 0.0);
        EXPECT_NEAR (answer, c.expectedMs, 1e-9);
    }
}

TEST (BeatClock, GridDistancesAreRealMillisecondsAtOtherTempi)
{
    BeatClock clock;
    // Half the reference tempo doubles real time: 32 beats take 32000 ms and one beat 1000.
    runAt (clock, 0.0, 60.0);
    EXPECT_DOUBLE_EQ (clock.nextGridPointMs (8, 0.0), 32000.0);
    EXPECT_DOUBLE_EQ (clock.getQuantizeDurationMs (3), 1000.0);
}

TEST (BeatClock, StoppedClockAnswersZeroAndIsIdle)
{
    BeatClock clock;
    clock.setSampleRate (48000.0);
    // Setting a position does not start the clock, so the grid queries still answer 0.
    clock.setPositionMs (1234.0);
    for (int type = 0; type < 10; ++type)
    {
        EXPECT_EQ (clock.previousGridPointMs (type, 0.0), 0.0);
        EXPECT_EQ (clock.nextGridPointMs (type, 0.0), 0.0);
        EXPECT_EQ (clock.nearestGridPointMs (type, 0.0), 0.0);
    }
    EXPECT_TRUE (clock.isIdle());

    Counter counter;
    clock.addListener (&counter);
    clock.deliverTempoChange();
    // A start at -1 resumes from the held 1234 ms and changes no tempo, so the next delivery has
    // nothing to tell.
    clock.start (-1.0);
    EXPECT_DOUBLE_EQ (clock.getPositionMs(), 1234.0);
    EXPECT_FALSE (clock.isIdle());
    clock.deliverTempoChange();
    EXPECT_EQ (counter.tempo, 0);
    // The counter is destroyed before the clock, so it has to leave the listener list first.
    clock.removeListener (&counter);
}

// The audio graph starts and stops the clock on its thread while a controller's start or stop asks, on
// another, whether the clock is idle or running: caught between the two, the start would do nothing.
TEST (BeatClock, StartsAndStopsOnTheAudioThreadLeaveItIdleOrRunningForEveryOtherThread)
{
    BeatClock clock;
    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            while (!done.load (std::memory_order_relaxed))
            {
                clock.start (-1.0);
                clock.stop();
            }
        });
    long caughtBetween = 0;
    // One call asks both questions; asking isIdle and then isRunning could straddle a change and
    // report a gap that was not there.
    for (int i = 0; i < 4000000; ++i)
        if (!clock.isIdleOrRunning())
            ++caughtBetween;
    done = true;
    audio.join();
    EXPECT_EQ (caughtBetween, 0);
}

TEST (BeatClock, HalvingTheTempoKeepsThePlaceAndDoublesTheRealPosition)
{
    BeatClock clock;
    // 3000 reference ms are six beats. At 60 BPM they take twice as long, 3000 × 120 / 60 = 6000
    // real ms, while value 3, the place, stays.
    runAt (clock, 3000.0);
    clock.setTempo (false, 60.0);
    EXPECT_DOUBLE_EQ (clock.getValue (3), 3000.0);
    EXPECT_DOUBLE_EQ (clock.getPositionMs(), 6000.0);
    EXPECT_DOUBLE_EQ (clock.getValue (1), 60.0);
    // With the flag true, the new tempo leaves value 1 at 60.
    clock.setTempo (true, 90.0);
    EXPECT_DOUBLE_EQ (clock.getValue (1), 60.0);
}

TEST (BeatClock, NegativeAndNanTempiBecomeZeroAndHoldThePosition)
{
    for (double bpm : {-10.0, std::nan ("")})
    {
        BeatClock clock;
        runAt (clock, 1000.0);
        // Either tempo ends up as 0, which cannot be used to scale time: queries answer 0, a 10 ms
        // block moves nothing and the total stays finite.
        clock.setTempo (false, bpm);
        EXPECT_EQ (clock.getValue (0), 0.0);
        EXPECT_EQ (clock.nextGridPointMs (3, 0.0), 0.0);
        juce::AudioBuffer<float> block (2, 480);
        clock.advance (block);
        EXPECT_DOUBLE_EQ (clock.getValue (3), 1000.0);
        EXPECT_TRUE (std::isfinite (clock.getTotalPositionMs()));
    }
}

TEST (BeatClock, OutsidePositionsAndTheAdvancesAroundThemReportTheirMoves)
{
    // The clock's own run and outside positions leave it where their block ends: the first outside
    // position after the run, and the first advance after outside ones, moved it by the block played.
    BeatClock clock;
    // Starting at -1 keeps position 0, so the places run 0, 10, 20, 30, 1000, 1010, and each step
    // is the difference from the place before.
    runAt (clock, -1.0);
    juce::AudioBuffer<float> block (2, 480); // 10 ms
    clock.advance (block);
    EXPECT_NEAR (clock.getLastStepMs(), 10.0, 1e-9);
    EXPECT_TRUE (clock.isFreeRunning());
    clock.setPositionMs (20.0);
    EXPECT_NEAR (clock.getLastStepMs(), 10.0, 1e-9);
    // An outside position ends the free run; the next advance takes it up again.
    EXPECT_FALSE (clock.isFreeRunning());
    EXPECT_FALSE (clock.isPositionSettled());
    clock.setPositionMs (30.0);
    EXPECT_NEAR (clock.getLastStepMs(), 10.0, 1e-9);
    clock.setPositionMs (1000.0); // a jump reports its move too: the session tells the jumps apart
    EXPECT_NEAR (clock.getLastStepMs(), 970.0, 1e-9);

    clock.advance (block);
    EXPECT_NEAR (clock.getLastStepMs(), 10.0, 1e-9);
    EXPECT_TRUE (clock.isFreeRunning());
    EXPECT_NEAR (clock.getPositionMs(), 1010.0, 1e-9);
}

TEST (BeatClock, AdvancingPastTheCycleEndWrapsWithAPositiveStep)
{
    BeatClock clock;
    runAt (clock, 15995.0);
    juce::AudioBuffer<float> block (2, 480); // 10 ms
    // 15995 + 10 passes the cycle's end at 16000 and lands on 5. The step is still 10, not -15990,
    // and the total counts the time played from 0, not the place in the cycle.
    clock.advance (block);
    EXPECT_NEAR (clock.getPositionMs(), 5.0, 1e-9);
    EXPECT_NEAR (clock.getLastStepMs(), 10.0, 1e-9);
    EXPECT_NEAR (clock.getTotalPositionMs(), 10.0, 1e-9);
    clock.advance (block);
    EXPECT_NEAR (clock.getTotalPositionMs(), 20.0, 1e-9);
    // Taking the jump clears it, so the second call finds none.
    EXPECT_TRUE (clock.takePositionJump());
    EXPECT_FALSE (clock.takePositionJump());
}

TEST (BeatClock, ElapsedBeatsCountTheBeatsPlayedThroughTempoAndRateChanges)
{
    // What a drum pattern's recording and the autopilot count by: every beat played counts once, at the
    // tempo it was played at, so a change of tempo or rate changes how fast they grow and never how many
    // have gone by.
    struct Step
    {
        const char* what;
        double bpm, rate, seconds, beatsAfter;
    };
    // Each step adds seconds × bpm / 60: 120 beats, then 10, 7, 14 and 3. The sum of 154 is well
    // past the 32-beat cycle, so the count must not wrap with it.
    const Step steps[] = {
        {"a minute at 120", 120.0, 48000.0, 60.0, 120.0},
        {"slower: 6 s at 100", 100.0, 48000.0, 6.0, 130.0},
        {"faster: 3 s at 140", 140.0, 48000.0, 3.0, 137.0},
        {"another rate: 6 s at 44.1 kHz", 140.0, 44100.0, 6.0, 151.0},
        {"back: 1.5 s at 120", 120.0, 48000.0, 1.5, 154.0},
    };
    BeatClock clock;
    runAt (clock, 0.0);
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        clock.setSampleRate (step.rate);
        clock.setTempo (false, step.bpm);
        // 480 or 441 frames, so a block lasts 10 ms at either rate and seconds × 100 blocks fill
        // the step.
        const int blockSize = (int)(step.rate / 100.0); // 10 ms
        juce::AudioBuffer<float> block (2, blockSize);
        for (int i = 0; i < (int)std::lround (step.seconds * 100.0); ++i)
            clock.advance (block);
        EXPECT_NEAR (clock.getElapsedBeats(), step.beatsAfter, 1e-9);
    }

    // An outside position sets the count, which grows from there at the tempo.
    clock.setPositionBeats (10.0);
    EXPECT_NEAR (clock.getElapsedBeats(), 10.0, 1e-9);
    clock.setTempo (false, 60.0);
    juce::AudioBuffer<float> block (2, 480);
    // 200 blocks of 10 ms are 2 s, or two beats at 60 BPM.
    for (int i = 0; i < 200; ++i)
        clock.advance (block);
    EXPECT_NEAR (clock.getElapsedBeats(), 12.0, 1e-9);
}

TEST (BeatClock, WithoutASampleRateNothingMoves)
{
    BeatClock clock;
    // The start still places the clock at 100, but without a rate frames cannot be turned into
    // time, so neither advance has an effect.
    clock.start (100.0);
    juce::AudioBuffer<float> block (2, 512);
    clock.advance (block);
    clock.advanceTotal (block);
    EXPECT_DOUBLE_EQ (clock.getValue (3), 100.0);
    EXPECT_EQ (clock.getTotalPositionMs(), 0.0);
    EXPECT_EQ (clock.getLastStepMs(), 0.0);
}

TEST (BeatClock, PhaseHoldsWhenTheCycleHasNoDuration)
{
    BeatClock clock;
    runAt (clock, 3000.0);
    // 3000 ms is one and a half bars, a phase of 0.5, and exactly six beats, a phase of 0.
    EXPECT_DOUBLE_EQ (clock.getPhaseForQuantize (5), 0.5);
    EXPECT_DOUBLE_EQ (clock.getPhaseForQuantize (3), 0.0);
    EXPECT_EQ (clock.getPhaseForQuantize (9), 0.0);
    for (double bpm : {1000.0, 0.0})
    {
        clock.setTempo (false, bpm);
        // The bar's duration is now 0; dividing by it would give NaN or infinity, yet the phase
        // must stay at 0.5.
        const double phase = clock.getPhaseForQuantize (5);
        EXPECT_TRUE (std::isfinite (phase)) << bpm;
        EXPECT_DOUBLE_EQ (phase, 0.5) << bpm;
    }
}

TEST (BeatClock, BeatInCycleCountsNearLinesAsOnThem)
{
    BeatClock clock;
    // 1996 ms is 3.992 beats. The index takes a place 4 ms short of a line as on it and answers 4,
    // while getBeatInCycle keeps the exact fraction.
    runAt (clock, 1996.0);
    EXPECT_EQ (clock.getBeatIndex(), 4);
    EXPECT_NEAR (clock.getBeatInCycle(), 3.992, 1e-9);
    clock.start (2240.0);
    EXPECT_EQ (clock.getBeatIndex(), 4);
}

TEST (BeatClock, RunningChangesFromTheAudioThreadReachListenersOnlyWhenDelivered)
{
    BeatClock clock;
    Counter counter;
    clock.addListener (&counter);
    // Added twice but called once per delivery below, so a duplicate is not kept; the second
    // removal at the end must be accepted too.
    clock.addListener (&counter);

    std::thread audio (
        [&clock]
        {
            clock.start (-1.0);
            clock.stop();
            clock.start (-1.0);
        });
    audio.join();
    EXPECT_EQ (counter.running.load(), 0);

    // Three changes on the audio thread make a single call, on the thread that delivers. A second
    // delivery with nothing new makes none.
    clock.deliverRunningChange();
    EXPECT_EQ (counter.running.load(), 1);
    EXPECT_TRUE (counter.onMessageThread.load());
    clock.deliverRunningChange();
    EXPECT_EQ (counter.running.load(), 1);
    clock.removeListener (&counter);
    clock.removeListener (&counter);
}

TEST (BeatClock, SyncToFollowsTheSourceTempoAndPlaceInTheBeat)
{
    BeatClock source;
    runAt (source, 1250.0);
    BeatClock follower;
    follower.setSampleRate (48000.0);
    follower.setTempo (false, 90.0);
    // The source is 2.5 beats in, so its place in the beat is 250 ms. The follower starts, gives
    // up its 90 BPM for 120 and takes that place, not the source's whole position.
    EXPECT_TRUE (follower.syncTo (source, false, 3, false, true));
    EXPECT_TRUE (follower.isRunning());
    EXPECT_DOUBLE_EQ (follower.getValue (0), 120.0);
    EXPECT_NEAR (follower.getValue (3), 250.0, 1e-9);

    clocks::BeatClock& plain = follower;
    EXPECT_TRUE (plain.isSyncSource());
    EXPECT_FALSE (plain.isReversed());
}

TEST (BeatClock, AdvanceAndGridQueriesNeitherAllocateNorRelease)
{
    BeatClock clock;
    runAt (clock, 0.0);
    juce::AudioBuffer<float> block (2, 256);
    double sum = 0.0;
    {
        // Opened after the clock and block are made, so their own allocations do not count. The
        // loop cycles through types 0 to 9 and tempi 100 to 139.
        testing_support::ScopedRealtimeCheck check;
        for (int i = 0; i < 1000; ++i)
        {
            clock.advance (block);
            sum += clock.previousGridPointMs (i % 10, 0.0) + clock.nextGridPointMs (i % 10, 5.0);
            clock.setTempo (false, 100.0 + i % 40);
            sum += clock.getPhaseForQuantize (5);
        }
        clock.stop();
        clock.start (0.0);
        clock.reset();
        EXPECT_EQ (check.getAllocationCount(), 0);
        EXPECT_EQ (check.getReleaseCount(), 0);
    }
    // Using the sum keeps the queries from being optimised away and catches an infinite or NaN
    // answer.
    EXPECT_TRUE (std::isfinite (sum));
}

TEST (BeatClock, ReadersOnOtherThreadsSeeWholeValuesWhileBlocksAdvance)
{
    BeatClock clock;
    runAt (clock, 0.0);
    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> block (2, 64);
            // About 26.7 s of clock time while the tempo climbs from 100 to 119, which is over 32
            // beats, so the clock also wraps while it is being read.
            for (int i = 0; i < 20000; ++i)
            {
                clock.advance (block);
                if (i % 1000 == 0)
                    clock.setTempo (false, 100.0 + i / 1000);
            }
            done = true;
        });
    bool finite = true;
    while (!done)
    {
        // Once false it stays false, so a single bad value is still reported after the join.
        finite = finite && std::isfinite (clock.nextGridPointMs (3, 0.0)) &&
                 std::isfinite (clock.getTotalPositionMs()) && std::isfinite (clock.getPhaseForQuantize (5));
    }
    audio.join();
    EXPECT_TRUE (finite);
}
