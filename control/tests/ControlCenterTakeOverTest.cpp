/*
 * Tests how hardware takes over a control: a position far from the control's value must not move
 * it until the hardware reaches or passes that value. Moves go as commands through the centre to a
 * fader that starts at 0.5. A refused move leaves the level alone and makes the centre post a
 * record, which reaches the listener through the message loop, so the tests run that loop before
 * they look. Without enableTakeOver a take-over command simply jumps.
 */
#include "control/ControlCenter.h"

#include "control/ControlCommand.h"
#include "control/Controlled.h"
#include "control/MethodValueControl.h"
#include "control/Modifiers.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using control::ControlAction;
using control::ControlAddress;
using control::ControlCenter;
using control::ControlCommand;
using control::ControlValue;

namespace
{
class TakeOverFader : public control::Controlled
{
public:
    explicit TakeOverFader (uint32_t device = 1, Controllable* next = nullptr) : Controlled (next)
    {
        setAddress (4, device, "Mixer");
        address = addControl (new control::NormalMethodValueControl<TakeOverFader> (
                                  this, &TakeOverFader::getLevel, &TakeOverFader::setLevel),
                              1, "Level", "Level", control::ControlInfo::Direction::inOut);
    }

    double getLevel() const { return level; }
    void setLevel (double value) { level = value; }

    ControlAddress address;
    double level = 0.5;
};

struct TakeOverRecordSeen
{
    ControlAddress address;
    ControlValue incoming, current;
};

struct TakeOverCollector : ControlCenter::TakeOverListener
{
    // Stores without a lock, because records arrive while the test itself runs the message loop,
    // on the same thread that reads the list.
    void takeOverChanged (const ControlAddress& address, const ControlValue& incoming,
                          const ControlValue& current) override
    {
        seen.push_back ({address, incoming, current});
    }
    std::vector<TakeOverRecordSeen> seen;
};

struct TakeOverFixture
{
    TakeOverFixture()
    {
        centre.registerRootControllable (fader);
        centre.addTakeOverListener (&listener);
    }
    // The listener is declared after the centre and would be destroyed first, so it is removed
    // here, before any member goes.
    ~TakeOverFixture() { centre.removeTakeOverListener (&listener); }

    // The result says that the command was performed, not that the fader moved: a refused
    // take-over also returns true, so a test must check the level as well.
    bool move (double position, int32_t type = ControlAction::Types::setNormalTakeOver)
    {
        ControlCommand command (fader.address,
                                ControlAction (type, ControlValue (ControlValue::normalTag, position), 7));
        command.setFlag (0);
        return centre.performCommand (command, control::Modifiers());
    }

    TakeOverFader fader;
    ControlCenter centre;
    TakeOverCollector listener;
};

ControlValue normal (double value)
{
    return ControlValue (ControlValue::normalTag, value);
}
} // namespace

TEST (ControlCenterTakeOver, BeforeItIsEnabledATakeOverCommandJumpsAndGivesNoFeedback)
{
    TakeOverFixture f;
    EXPECT_TRUE (f.move (0.9));
    EXPECT_DOUBLE_EQ (f.fader.level, 0.9);
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_TRUE (f.listener.seen.empty());
}

TEST (ControlCenterTakeOver, ARejectedMoveShowsTheHardwareAndEndsASecondAfterTheLastMove)
{
    TakeOverFixture f;
    f.centre.enableTakeOver();

    EXPECT_TRUE (f.move (0.1));
    EXPECT_DOUBLE_EQ (f.fader.level, 0.5);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return f.listener.seen.size() == 1; }));
    EXPECT_EQ (f.listener.seen[0].address, f.fader.address);
    EXPECT_EQ (f.listener.seen[0].incoming, normal (0.1));
    EXPECT_EQ (f.listener.seen[0].current, normal (0.5));

    // A further rejected move restarts the second.
    EXPECT_TRUE (f.move (0.15));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return f.listener.seen.size() == 2; }));
    // Taken after the second record has arrived, so a little later than the move itself. The bound
    // of 800 ms instead of a full second allows for that delay.
    auto lastMove = std::chrono::steady_clock::now();

    ASSERT_TRUE (testing_support::waitUntil ([&] { return f.listener.seen.size() == 3; }));
    EXPECT_GE (std::chrono::steady_clock::now() - lastMove, std::chrono::milliseconds (800));
    EXPECT_EQ (f.listener.seen[2].incoming, normal (0.5));
    EXPECT_EQ (f.listener.seen[2].current, normal (0.5));

    // Nothing more: the control is no longer pending.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (f.listener.seen.size(), 3u);
}

TEST (ControlCenterTakeOver, HardwareThatReachesTheControlTakesItWithoutFeedback)
{
    TakeOverFixture f;
    f.centre.enableTakeOver();
    // A distance of 1/256, about 0.0039, counts as reaching the control, so this first move to
    // 0.50390625 is accepted with no earlier position known.
    EXPECT_TRUE (f.move (0.5 + 1.0 / 256.0));
    EXPECT_DOUBLE_EQ (f.fader.level, 0.5 + 1.0 / 256.0);

    // A plain SetNormal moves the control whatever the hardware did before.
    EXPECT_TRUE (f.move (0.05, ControlAction::Types::setNormal));
    EXPECT_DOUBLE_EQ (f.fader.level, 0.05);
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_TRUE (f.listener.seen.empty());
}

TEST (ControlCenterTakeOver, AResetMakesTheHoldingHardwareCatchTheControlAgain)
{
    for (const bool reset : {false, true})
    {
        SCOPED_TRACE (reset ? "reset" : "kept");
        TakeOverFixture f;
        f.centre.enableTakeOver();

        // The hardware at 0.2 holds the control at 0.5; moving past it catches the control unless a reset
        // in between made the hardware a stranger, which must come within one step.
        EXPECT_TRUE (f.move (0.2));
        if (reset)
            f.centre.resetTakeOver (f.fader.address);
        EXPECT_TRUE (f.move (0.6));
        // Without the reset, 0.2 and then 0.6 lie on either side of 0.5 and the move is accepted.
        // After a reset the 0.2 is forgotten, and 0.6 alone is 0.1 away, too far to catch the
        // control.
        EXPECT_DOUBLE_EQ (f.fader.level, reset ? 0.5 : 0.6);
    }
}

TEST (ControlCenterTakeOver, RecordsWaitingForTheMessageThreadKeepOnlyTheNewestValues)
{
    TakeOverFixture f;
    // Both posts happen before the message loop runs, so they merge into one record with the newer
    // 0.3. The control's own 0.5 is not passed in; the centre supplies it.
    f.centre.postTakeOver (f.fader.address, normal (0.2));
    f.centre.postTakeOver (f.fader.address, normal (0.3));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !f.listener.seen.empty(); }));
    testing_support::drainMessages (std::chrono::milliseconds (20));
    ASSERT_EQ (f.listener.seen.size(), 1u);
    EXPECT_EQ (f.listener.seen[0].incoming, normal (0.3));
    EXPECT_EQ (f.listener.seen[0].current, normal (0.5));
}

TEST (ControlCenterTakeOver, RemovingAListenerAddedTwiceLeavesOneRegistration)
{
    TakeOverFixture f;
    // The fixture has added the listener once already, so this makes two registrations and the
    // removal takes back one. Had both gone, the wait would time out; had both stayed, the record
    // would arrive twice.
    f.centre.addTakeOverListener (&f.listener);
    f.centre.removeTakeOverListener (&f.listener);
    f.centre.postTakeOver (f.fader.address, normal (0.5));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !f.listener.seen.empty(); }));
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (f.listener.seen.size(), 1u);
}

TEST (ControlCenterTakeOver, PendingControlsGetTimersZeroAndOneAndANewOneAfterTheFirstEndsGetsTwo)
{
    TakeOverFader third (3);
    TakeOverFader second (2, &third);
    TakeOverFader first (1, &second);
    ControlCenter centre;
    centre.registerControllable (second);
    centre.registerControllable (third);
    centre.registerRootControllable (first);
    TakeOverCollector listener;
    centre.addTakeOverListener (&listener);
    centre.enableTakeOver();

    auto reject = [&] (const TakeOverFader& fader, size_t recordsAfter)
    {
        ControlCommand command (fader.address,
                                ControlAction (ControlAction::Types::setNormalTakeOver, normal (0.1), 7));
        EXPECT_TRUE (centre.performCommand (command, control::Modifiers()));
        return testing_support::waitUntil ([&] { return listener.seen.size() == recordsAfter; });
    };

    // The centre's end-of-take-over timers are its private multi-timer's.
    auto& timers = (juce::MultiTimer&)centre;
    ASSERT_TRUE (reject (first, 1));
    ASSERT_TRUE (reject (second, 2));
    EXPECT_TRUE (timers.isTimerRunning (0));
    EXPECT_TRUE (timers.isTimerRunning (1));
    EXPECT_FALSE (timers.isTimerRunning (2));

    // The first control's feedback reaches its value: it is no longer pending.
    centre.postTakeOver (first.address, normal (0.5));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return listener.seen.size() == 3; }));
    EXPECT_FALSE (timers.isTimerRunning (0));

    ASSERT_TRUE (reject (third, 4));
    // Timer 0 is free again but is not given out; the third control gets 2. The checks need these
    // steps to take less than a second, or timer 1 would have ended by itself.
    EXPECT_FALSE (timers.isTimerRunning (0));
    EXPECT_TRUE (timers.isTimerRunning (1));
    EXPECT_TRUE (timers.isTimerRunning (2));
    centre.removeTakeOverListener (&listener);
}
