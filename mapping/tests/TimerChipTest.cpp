/*
 * Checks the timer chips Countdown and Metronom, mostly on a stepped timer whose clock moves when
 * a test moves it, so firing times compare exactly. TimedRig hands that timer to the chip,
 * connects the chip's Trigger to a probe and notes the clock at each firing. Tests set input pins
 * as text, push Start or Stop by traversing the pin, and advance the clock. The recorded timer
 * starts show the intervals the chip asked for, and the count of stops shows whether a running
 * sequence was touched. The last tests cover the real timer and the lock held during a tick.
 */
#include "mapping/circuit/Countdown.h"
#include "mapping/circuit/Metronom.h"
#include "mapping/tests/support/CircuitProbes.h"
#include "mapping/tests/support/SteppedTimer.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <future>
#include <vector>

using mapping::ChipPin;
using mapping_testing::makeProbe;
using mapping_testing::SteppedTimer;

namespace
{

// A timer chip on a stepped timer, with the moments of its "Trigger" recorded.
template <typename TimerChipClass> struct TimedRig
{
    core::Ref<TimerChipClass> chip{new TimerChipClass()};
    SteppedTimer timer;
    core::Ref<mapping_testing::ProbeChip> probe = makeProbe();
    std::vector<double> fired;
    std::vector<bool> runningWhenFired;

    TimedRig()
    {
        chip->setTimerSeam (&timer);
        auto* heard = probe->template input<mapping::TriggerPin> ("heard");
        chip->findOutputPin ("Trigger")->connect (heard);
        // Runs while the chip is sending its Trigger, so it also catches whether the timer was
        // running at that moment. The lambda keeps this pointer, so a rig has to stay where it was
        // built.
        probe->onProcess = [this] (ChipPin*)
        {
            fired.push_back (timer.clock);
            runningWhenFired.push_back (timer.running);
        };
    }

    // The body runs before any member is destroyed, so both pins still exist when they are parted.
    ~TimedRig() { chip->findOutputPin ("Trigger")->disconnect (probe->findInputPin ("heard")); }

    void set (const char* pin, const char* text)
    {
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on.
        ASSERT_TRUE (chip->findInputPin (pin)->setValueText (text, true));
    }

    void push (const char* pin) { chip->findInputPin (pin)->traverse(); }

    double read (const char* pin) const
    {
        // The cast is unchecked, so the name has to be that of an output holding a double.
        return static_cast<mapping::DoublePin*> (chip->findOutputPin (pin))->value;
    }

    void advanceTo (double time) { timer.advanceTo (*chip, time); }

    void pushAt (double time, const char* pin)
    {
        advanceTo (time);
        push (pin);
    }
};

using CountdownRig = TimedRig<mapping::Countdown>;
using MetronomRig = TimedRig<mapping::Metronom>;

} // namespace

TEST (Countdown, ATimeOutOfZeroOrLessMakesStartDoNothing)
{
    for (const auto* timeOut : {"0", "-5"})
    {
        SCOPED_TRACE (timeOut);
        CountdownRig rig;
        rig.set ("TimeOut", timeOut);
        rig.push ("Start");
        rig.advanceTo (10000.0);
        EXPECT_TRUE (rig.timer.starts.empty());
        EXPECT_TRUE (rig.fired.empty());
    }
}

// The time-out is left at its default of 2000 ms. The second Start at 1500 replaces the first, so
// nothing fires at 2000 and the one firing comes at 1500 + 2000 = 3500.
TEST (Countdown, FiresOnceTheTimeOutAfterTheLastStartWithItsTimerStopped)
{
    CountdownRig rig;
    rig.pushAt (0.0, "Start");
    rig.pushAt (1500.0, "Start");
    rig.advanceTo (10000.0);

    EXPECT_EQ (rig.fired, std::vector<double> ({3500.0}));
    EXPECT_EQ (rig.runningWhenFired, std::vector<bool> ({false}));
}

TEST (Metronom, ARepeatTimeOfZeroIgnoresStartAndARunningSequenceGoesOn)
{
    MetronomRig rig;
    // The repeat time is still at its default here, so a start time alone does not make Start
    // work. An ignored Start neither starts nor stops the timer.
    rig.set ("Start Time", "50");
    rig.push ("Start");
    EXPECT_TRUE (rig.timer.starts.empty());
    EXPECT_EQ (rig.timer.stops, 0);

    rig.set ("Start Time", "0");
    rig.set ("Repeat Time", "10");
    rig.set ("Repeat Acceleration", "0");
    rig.push ("Start");
    rig.advanceTo (15.0);
    // The sequence fired at 10 and runs on with its interval of 10 ms, so the zero set at 15
    // affects the new Start but not the firings at 20 and 30.
    rig.set ("Repeat Time", "0");
    rig.push ("Start");
    rig.advanceTo (30.0);

    EXPECT_EQ (rig.fired, std::vector<double> ({10.0, 20.0, 30.0}));
    EXPECT_EQ (rig.timer.stops, 0);
}

TEST (Metronom, FiresFirstAfterTheStartTimeThenAtTheRepeatTime)
{
    struct Case
    {
        const char* name;
        const char* startTime;
        const char* repeatTime;
        double until;
        std::vector<double> fired;
        double shownAfterStart;
        double shownAtEnd;
    };

    // In the last case 2.5 becomes 2, the even neighbour, and the next firing follows at 2 + 7 =
    // 9. The output shows the rounded delay of 2 until then.
    const Case cases[] = {
        {"a start time of its own", "1000", "12", 1024.0, {1000.0, 1012.0, 1024.0}, 1000.0, 12.0},
        {"no start time: the repeat time", "0", "100", 200.0, {100.0, 200.0}, 100.0, 100.0},
        {"a start time of 2.5 rounds to even", "2.5", "7", 9.0, {2.0, 9.0}, 2.0, 7.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MetronomRig rig;
        rig.set ("Repeat Acceleration", "0");
        rig.set ("Start Time", c.startTime);
        rig.set ("Repeat Time", c.repeatTime);
        rig.push ("Start");
        EXPECT_EQ (rig.read ("Current Repeat Time"), c.shownAfterStart);
        EXPECT_TRUE (rig.fired.empty());

        rig.advanceTo (c.until);
        EXPECT_EQ (rig.fired, c.fired);
        EXPECT_EQ (rig.read ("Current Repeat Time"), c.shownAtEnd);
    }
}

// A start time of exactly 0 means the repeat time, but -5, or 0.4 rounded to 0, counts as a delay
// that cannot be run. The first Start gets the timer going so that the stop by the second can be
// seen.
TEST (Metronom, AFirstDelayRoundingToZeroOrLessStopsTheTimerAndLeavesItIdle)
{
    for (const auto* startTime : {"-5", "0.4"})
    {
        SCOPED_TRACE (startTime);
        MetronomRig rig;
        rig.set ("Repeat Time", "10");
        rig.push ("Start");
        rig.set ("Start Time", startTime);
        rig.push ("Start");

        EXPECT_FALSE (rig.timer.running);
        EXPECT_EQ (rig.timer.stops, 1);
        rig.advanceTo (1000.0);
        EXPECT_TRUE (rig.fired.empty());
    }
}

TEST (Metronom, TheAccelerationDividesTheIntervalDownToOneMillisecond)
{
    struct Case
    {
        const char* acceleration;
        std::vector<int> starts;
    };

    // An acceleration of -1 or less would divide by zero or by a negative number: the interval stays.
    const Case cases[] = {
        {"1", {10, 10, 5, 2, 1, 1}},
        {"-1", {10, 10, 10, 10, 10, 10}},
        {"-3", {10, 10, 10, 10, 10, 10}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.acceleration);
        MetronomRig rig;
        rig.set ("Repeat Time", "10");
        rig.set ("Repeat Acceleration", c.acceleration);
        rig.push ("Start");
        // Each step goes exactly to the moment the timer is due, so each pass adds one start. The
        // timer is started anew even when the interval stays the same.
        while (rig.timer.starts.size() < c.starts.size())
            rig.advanceTo (rig.timer.startedAt + rig.timer.interval);

        EXPECT_EQ (rig.timer.starts, c.starts);
    }
}

// 1e12 ms does not fit the timer's int interval, so the largest int is used.
TEST (Metronom, IntervalsBeyondThe32BitRangeSaturate)
{
    MetronomRig rig;
    rig.set ("Repeat Time", "1e12");
    rig.push ("Start");
    EXPECT_EQ (rig.timer.starts, std::vector<int> ({INT_MAX}));
}

TEST (Metronom, AnEarlyCallbackRestartsTheTimerForTheTruncatedRestAndChangesNothingElse)
{
    MetronomRig rig;
    rig.set ("Repeat Time", "100");
    rig.set ("Repeat Acceleration", "0");
    rig.push ("Start");

    // The firing is due at 100, which leaves 49.3 ms, and the timer is restarted for 49.
    rig.timer.callBackAt (*rig.chip, 50.7);
    EXPECT_EQ (rig.timer.starts, std::vector<int> ({100, 49}));
    EXPECT_TRUE (rig.fired.empty());
    EXPECT_EQ (rig.read ("Current Repeat Time"), 100.0);

    // Within 1 ms of due the callback counts as on time, measured from the start, not the restart.
    rig.timer.callBackAt (*rig.chip, 99.5);
    EXPECT_EQ (rig.fired, std::vector<double> ({99.5}));
    EXPECT_EQ (rig.timer.starts, std::vector<int> ({100, 49, 100}));
}

// The Stop arrives in the middle of the tick, and the chip must not start the timer again once
// Trigger has been sent. The list of starts therefore holds just the first 10.
TEST (Metronom, AStopPushedDuringTriggerEndsTheSequence)
{
    MetronomRig rig;
    rig.set ("Repeat Time", "10");
    rig.probe->onProcess = [&rig] (ChipPin*)
    {
        rig.fired.push_back (rig.timer.clock);
        rig.push ("Stop");
    };
    rig.push ("Start");
    rig.advanceTo (1000.0);

    EXPECT_EQ (rig.fired, std::vector<double> ({10.0}));
    EXPECT_FALSE (rig.timer.running);
    EXPECT_EQ (rig.timer.starts, std::vector<int> ({10}));
}

// The Trigger reaches both the probe and the chip's own Stop. The Start at 60 drops the firing due
// at 100, and the one at 60 + 100 = 160 ends the sequence.
TEST (Metronom, WiredToItsOwnStopAndRestartedItFiresOnceAfterTheLastStart)
{
    MetronomRig rig;
    auto* trigger = rig.chip->findOutputPin ("Trigger");
    auto* stop = rig.chip->findInputPin ("Stop");
    ASSERT_TRUE (trigger->connect (stop));
    rig.set ("Repeat Time", "100");

    rig.pushAt (0.0, "Start");
    rig.pushAt (60.0, "Start");
    rig.advanceTo (1000.0);

    EXPECT_EQ (rig.fired, std::vector<double> ({160.0}));
    trigger->disconnect (stop);
}

TEST (Metronom, ANewRepeatTimeShowsAtOnceWhileTheRunningIntervalGoesOn)
{
    MetronomRig rig;
    rig.set ("Repeat Time", "100");
    rig.set ("Repeat Acceleration", "0");
    rig.push ("Start");
    rig.advanceTo (150.0);
    // Set halfway between the firings at 100 and 200. The output shows 30 at once, but the next
    // firings still come 100 ms apart.
    rig.set ("Repeat Time", "30");

    EXPECT_EQ (rig.read ("Repeat Time Out"), 30.0);
    rig.advanceTo (300.0);
    EXPECT_EQ (rig.fired, std::vector<double> ({100.0, 200.0, 300.0}));
}

// The second Start at 1020 comes 4 ms before the firing due at 1024, which is dropped. The start
// time applies again, giving 2020, and then 12 ms more, giving 2032.
TEST (Metronom, StartWhileRepeatingRestartsWithTheFirstDelayAndNoExtraTrigger)
{
    MetronomRig rig;
    rig.set ("Start Time", "1000");
    rig.set ("Repeat Time", "12");
    rig.set ("Repeat Acceleration", "0");
    rig.push ("Start");
    rig.pushAt (1020.0, "Start");
    rig.advanceTo (2032.0);

    EXPECT_EQ (rig.fired, std::vector<double> ({1000.0, 1012.0, 2020.0, 2032.0}));
}

// No stepped timer is handed over here, so the chip runs on its own timer and the test has to let
// messages through while it waits.
TEST (Metronom, TheRealTimerTicksOnTheMessageThreadUntilTheChipIsDeleted)
{
    core::Ref<mapping::Metronom> chip (new mapping::Metronom());
    auto probe = makeProbe();
    int ticks = 0;
    bool allOnTheMessageThread = true;
    auto* heard = probe->input<mapping::TriggerPin> ("heard");
    chip->findOutputPin ("Trigger")->connect (heard);
    probe->onProcess = [&] (ChipPin*)
    {
        ++ticks;
        allOnTheMessageThread = allOnTheMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    };

    ASSERT_TRUE (chip->findInputPin ("Repeat Time")->setValueText ("20", true));
    chip->findInputPin ("Start")->traverse();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return ticks >= 5; }, std::chrono::milliseconds (10000)));
    EXPECT_TRUE (allOnTheMessageThread);

    // Still connected: only the deleted timer keeps the probe from hearing more.
    chip = nullptr;
    const auto counted = ticks;
    // Long enough for about five more ticks of 20 ms, had the timer outlived the chip.
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_EQ (ticks, counted);
}

TEST (Metronom, TicksRunInsideTheEntryLockItWasHanded)
{
    // Declared before the rig so that the lock outlives the chip that was given a pointer to it.
    juce::CriticalSection entryLock;
    MetronomRig rig;
    rig.chip->setEntryLock (&entryLock);
    bool heldByTheTick = false;
    rig.probe->onProcess = [&] (ChipPin*)
    {
        // Another thread cannot take the lock while the tick runs.
        heldByTheTick = !std::async (std::launch::async,
                                     [&]
                                     {
                                         // A juce::CriticalSection can be entered again by the
                                         // thread that holds it, so trying it on the ticking
                                         // thread would succeed and prove nothing. The async
                                         // launch policy forces a second thread, and get() makes
                                         // the tick wait for its result.
                                         const bool taken = entryLock.tryEnter();
                                         if (taken)
                                             entryLock.exit();
                                         return taken;
                                     })
                             .get();
    };
    rig.set ("Repeat Time", "10");
    rig.push ("Start");
    rig.advanceTo (10.0);
    EXPECT_TRUE (heldByTheTick);
}
