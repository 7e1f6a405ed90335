/*
 * Checks a quantized action on its own, called directly on one thread. Arming stores which target
 * call to make and when; process then compares the clock with the grid and either fires at once or
 * starts the countdown, and fire makes the call and clears the action. A target may refuse to be
 * done, which keeps the action armed. The clock double used here has beats 500 ms apart for type
 * 3.
 */
#include "audio/QuantizeCountdown.h"
#include "audio/QuantizedAction.h"
#include "audio/tests/support/QuantizeTestDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Appends each call to one string, so a missing, extra or misordered call shows up in a single
// comparison.
struct RecordingQuantizeTarget : brio::QuantizedActionTarget
{
    std::string calls;
    // No test passes a negative value or lateness, so -1 means that no value call has come.
    double lastValue = -1.0;
    double lastLateness = -1.0;
    // The answer to quantizedActionDue: true lets the action clear, false keeps it armed.
    bool answer = true;

    void quantizedValueDue (double value, double latenessMs) override
    {
        calls += "value;";
        lastValue = value;
        lastLateness = latenessMs;
    }
    void quantizedValueFollowUp() override { calls += "followUp;"; }
    void quantizedSecondValueDue (double value, double latenessMs) override
    {
        calls += "second;";
        lastValue = value;
        lastLateness = latenessMs;
    }
    void quantizedFlagDue (bool flag) override { calls += flag ? "flag(1);" : "flag(0);"; }
    bool quantizedActionDue() override
    {
        calls += "action;";
        return answer;
    }
};

} // namespace

TEST (QuantizedAction, EachArmingFiresItsOwnTargetCallAndThenClears)
{
    struct Case
    {
        const char* name;
        std::function<bool (brio::QuantizedAction&)> arm;
        const char* expectedCalls;
        // Whether the arming must wait for the next grid point even when the last one has only
        // just passed. Both flag calls and the target call with value do.
        bool waitsForGrid;
    };

    const Case cases[] = {
        {"value call", [] (auto& a) { return a.scheduleValueCall (3, 7, 0.5, 0.0); }, "value;", false},
        {"value call with follow-up",
         [] (auto& a) { return a.scheduleValueCallWithFollowUp (3, 7, 0.5, 0.0); }, "value;followUp;", false},
        {"second value call", [] (auto& a) { return a.scheduleSecondValueCall (3, 7, 0.5, 0.0); }, "second;",
         false},
        {"flag on", [] (auto& a) { return a.scheduleFlagOn (3, 7, 0.5, 0.0); }, "flag(1);", true},
        {"flag off", [] (auto& a) { return a.scheduleFlagOff (3, 7, 0.5, 0.0); }, "flag(0);", true},
        {"target call with value", [] (auto& a) { return a.scheduleTargetCallWithValue (3, 7); }, "action;",
         true},
        {"target call", [] (auto& a) { return a.scheduleTargetCall (3, 0.0); }, "action;", false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingQuantizeTarget target;
        brio::QuantizedAction action (&target);

        EXPECT_TRUE (c.arm (action));
        EXPECT_TRUE (action.hasPendingCall());
        EXPECT_EQ (action.waitsForGrid(), c.waitsForGrid);
        // fire looks at neither clock nor grid, so even the armings that wait for the grid make
        // their call here.
        action.fire (1.5);

        EXPECT_EQ (target.calls, c.expectedCalls);
        EXPECT_FALSE (action.hasPendingCall());
        EXPECT_EQ (action.getType(), brio::QuantizedAction::noQuantization);
    }
}

TEST (QuantizedAction, ProcessFiresAtOnceWithinTenMillisecondsOfAGridPointAndWaitsOtherwise)
{
    struct Case
    {
        const char* name;
        double msAfterBeat;
        bool waitForGrid;
        bool firesAtOnce;
        double expectedWaitMs;
    };

    // The limit is exclusive: 9.99 ms late fires at once, 10 ms late waits 500 - 10 = 490 ms.
    // Waiting for the grid turns off this grace, so 2 ms late waits 498 ms.
    const Case cases[] = {
        {"exactly on the beat", 0.0, false, true, 0.0},
        {"6 ms late", 6.0, false, true, 0.0},
        {"9.99 ms late", 9.99, false, true, 0.0},
        {"10 ms late", 10.0, false, false, 490.0},
        {"130 ms late", 130.0, false, false, 370.0},
        {"2 ms late but waiting for the grid", 2.0, true, false, 498.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingQuantizeTarget target;
        brio::QuantizedAction action (&target);
        brio::QuantizeCountdown countdown;
        quantize_test::GridClock clock;
        clock.nowMs = 1000.0 + c.msAfterBeat;

        // The flag call stands for an arming that waits for the grid, the value call for one that
        // does not.
        if (c.waitForGrid)
            action.scheduleFlagOn (3, 0, 0.0, 0.0);
        else
            action.scheduleValueCall (3, 0, 0.25, 0.0);

        action.process (clock, countdown);

        EXPECT_EQ (!target.calls.empty(), c.firesAtOnce);
        EXPECT_EQ (countdown.isRunning(), !c.firesAtOnce);

        // The rows that fire at once use the value call, which passes the lateness on to the
        // target. Flag calls carry none.
        if (c.firesAtOnce)
            EXPECT_NEAR (target.lastLateness, c.msAfterBeat, 1e-9);
        else
            EXPECT_NEAR (countdown.getRemainingMs(), c.expectedWaitMs, 1e-9);
    }
}

TEST (QuantizedAction, AStoppedClockFiresAtOnceEvenWhenWaitingForTheGrid)
{
    RecordingQuantizeTarget target;
    brio::QuantizedAction action (&target);
    brio::QuantizeCountdown countdown;
    quantize_test::GridClock clock;
    clock.running = false;
    // With the clock running, 130 ms after a beat would be too late to fire at once for a beat
    // arming. Stopped, there is no grid point to wait for.
    clock.nowMs = 130.0;

    action.scheduleFlagOff (5, 0, 0.0, 0.0);
    action.process (clock, countdown);

    EXPECT_EQ (target.calls, "flag(0);");
    EXPECT_FALSE (countdown.isRunning());
}

TEST (QuantizedAction, TypeNoneIsIgnoredByProcessButStillFires)
{
    RecordingQuantizeTarget target;
    brio::QuantizedAction action (&target);
    brio::QuantizeCountdown countdown;
    quantize_test::GridClock clock;
    clock.running = false;

    // The clock is stopped, which would make any other type fire at once, so an empty log shows
    // that process checks the type first.
    action.scheduleValueCall (brio::QuantizedAction::noQuantization, 0, 0.75, 0.0);
    action.process (clock, countdown);
    EXPECT_TRUE (target.calls.empty());

    // fire does not check the type, so the stored call still goes out with its value.
    action.fire (0.0);
    EXPECT_EQ (target.calls, "value;");
    EXPECT_EQ (target.lastValue, 0.75);
}

TEST (QuantizedAction, ATargetAnsweringFalseStaysArmedAndTheNextProcessStartsANewCountdown)
{
    RecordingQuantizeTarget target;
    target.answer = false;
    brio::QuantizedAction action (&target);
    brio::QuantizeCountdown countdown;
    quantize_test::GridClock clock;
    clock.nowMs = 100.0;

    action.scheduleTargetCall (3, 0.0);
    // The refused call leaves both the pending call and the type in place, ready for the next
    // process.
    action.fire (4.0);
    EXPECT_EQ (target.calls, "action;");
    EXPECT_TRUE (action.hasPendingCall());
    EXPECT_EQ (action.getType(), 3);

    // At 100 ms the next beat is at 500 ms, so the new countdown starts with 400 ms.
    action.process (clock, countdown);
    EXPECT_TRUE (countdown.isRunning());
    EXPECT_NEAR (countdown.getRemainingMs(), 400.0, 1e-9);
}

TEST (QuantizedAction, ReArmingReportsAChangeOnlyForNewParametersOrAFlippedWaitForTheGrid)
{
    RecordingQuantizeTarget target;
    brio::QuantizedAction action (&target);

    EXPECT_TRUE (action.scheduleTargetCall (3, 20.0));
    EXPECT_FALSE (action.scheduleTargetCall (3, 20.0));
    // The gap between neighbouring doubles near 20 is far larger than 1e-17, so this sum is
    // exactly 20.0 again.
    EXPECT_FALSE (action.scheduleTargetCall (3, 20.0 + 1e-17));
    EXPECT_TRUE (action.scheduleTargetCall (3, 20.5));
    EXPECT_TRUE (action.scheduleTargetCall (4, 20.5));
    EXPECT_TRUE (action.scheduleTargetCallWithValue (4, 9)); // wait for the grid set, anticipation 0
    // A new context word alone is stored but does not count as a change.
    EXPECT_FALSE (action.scheduleTargetCallWithValue (4, 10));
    EXPECT_EQ (action.getContext(), 10u);
    // Only the wait for the grid flips here, from true to false. That counts as a change, and the
    // call armed before stays pending.
    EXPECT_TRUE (action.setParameters (4, false, 0.0, 0.0));
    EXPECT_TRUE (action.hasPendingCall());
}

TEST (QuantizedAction, ResetKeepsTheFlagArgumentAndTheContextWord)
{
    RecordingQuantizeTarget target;
    brio::QuantizedAction action (&target);
    // Every argument differs from its cleared value, so what reset clears can be told from what it
    // keeps.
    action.scheduleFlagOn (2, 42, 0.5, 3.0);
    action.reset();

    const auto state = action.getState();
    EXPECT_EQ (state.step, brio::QuantizedAction::Step::none);
    EXPECT_EQ (state.type, brio::QuantizedAction::noQuantization);
    EXPECT_EQ (state.value, 0.0);
    EXPECT_EQ (state.anticipationMs, 0.0);
    EXPECT_FALSE (state.waitForGrid);
    // The flag and the context are left as armed. They mean nothing while the step is none, and
    // the flag arming stores both anew.
    EXPECT_TRUE (state.flag);
    EXPECT_EQ (state.context, 42u);
}
