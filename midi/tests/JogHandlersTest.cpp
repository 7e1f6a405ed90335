/*
 * Drives two jog wheel handlers with time-stamped controller events and reads the motion from
 * their output pins. The Jog fixture ties a handler to a clock that the tests move by hand and to
 * a recorder of its commits. Settings, touches and releases go in as text on input pins, wheel
 * turns as MIDI events. Reading the commits also empties the record, so several tests call commits
 * just to drop what came before the step they count.
 */
#include "midi/JogHandlers.h"
#include "midi/tests/support/PinRecorder.h"

#include "foundation/core/Ref.h"
#include "mapping/tests/support/SteppedTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace jog_handlers_test
{

using midi::MidiEvent;

// The tests count in milliseconds while the message is stamped in seconds: 1010 becomes 1.01.
MidiEvent at (MidiEvent event, double ms)
{
    auto message = event.getMessage();
    message.setTimeStamp (ms / 1000.0);
    return MidiEvent (message, MidiEvent::Plain);
}

MidiEvent cc (int value, double ms)
{
    return at (MidiEvent (juce::MidiMessage::controllerEvent (1, 20, value), MidiEvent::Plain), ms);
}

// Splits a 14-bit value over two controllers 32 apart: 200 gives 1 on controller 20 and 72 on
// controller 52. The fine half is the main message and carries the time stamp; the coarse half is
// attached to it without one.
MidiEvent pair (int value, double ms)
{
    auto fine = juce::MidiMessage::controllerEvent (1, 52, value & 127);
    fine.setTimeStamp (ms / 1000.0);
    return MidiEvent (fine, MidiEvent (juce::MidiMessage::controllerEvent (1, 20, value >> 7)));
}

/** A jog handler on a stepped clock whose outputs are watched. */
template <typename Handler> struct Jog
{
    // Declared before the recorder, which is bound to the handler when it is built.
    core::Ref<Handler> chip{new Handler()};
    mapping_testing::SteppedTimer timer;
    midi_testing::PinRecorder recorder{*chip};

    Jog() { chip->setTimerSeam (&timer); }
    // The timer is destroyed before the handler reference, so the handler must let go of it first.
    ~Jog() { chip->setTimerSeam (nullptr); }

    void set (const char* pin, const juce::String& text)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with the setting not
        // made.
        ASSERT_TRUE (chip->findInputPin (pin)->setValueText (text, true)) << pin;
    }

    void send (const MidiEvent& event, const char* pin = "Midi")
    {
        // The cast is unchecked, so the named pin must exist and be a MIDI event pin; the readers
        // below ask the same of their pin types.
        static_cast<midi::MidiEventPin*> (chip->findInputPin (pin))->send (event);
    }

    double number (const char* pin) const
    {
        return static_cast<mapping::DoublePin*> (chip->findOutputPin (pin))->value;
    }

    bool logic (const char* pin) const
    {
        return static_cast<mapping::LogicPin*> (chip->findOutputPin (pin))->getValue();
    }

    /** The commits since the last call. */
    int commits()
    {
        const auto seen = recorder.take();
        return static_cast<int> (std::count_if (
            seen.begin(), seen.end(), [] (const juce::String& s) { return s.startsWith ("Commit"); }));
    }

    /** The position moved by the event, in ms. */
    double stepOf (const MidiEvent& event, const char* pin = "Midi")
    {
        const double before = number ("Position");
        send (event, pin);
        return number ("Position") - before;
    }

    void touch (double ms) { set ("Touch On TimeStamp", juce::String (ms)); }
};

using TickJog = Jog<midi::JogHandlerTick>;
using PositionJog = Jog<midi::JogHandlerPosition>;
// The position step of one wheel tick at the default settings: 10 divided by 128 ticks per turn,
// or 0.078125.
constexpr double tick = 10.0 / 128.0;

TEST (JogHandlerTick, IgnoresAnUntouchedWheelThatIsNotMoving)
{
    TickJog jog;
    // The value 64 stands for no movement, so 65 is one tick forward. Without a touch it must
    // change nothing.
    jog.send (cc (65, 1000));
    EXPECT_EQ (jog.commits(), 0);
    EXPECT_FALSE (jog.logic ("Move"));
    EXPECT_EQ (jog.number ("Position"), 0.0);
}

TEST (JogHandlerTick, AccumulatesTicksAfterATouchAndCommitsEachStep)
{
    TickJog jog;
    jog.touch (1000);
    EXPECT_EQ (jog.commits(), 1);
    EXPECT_TRUE (jog.logic ("Touch"));
    EXPECT_EQ (jog.number ("TimeStamp"), 1000.0);

    jog.send (cc (65, 1010));
    EXPECT_NEAR (jog.number ("Position"), tick, 1e-9);
    // Velocity is the position step over the milliseconds since the last event: 0.078125 / 10
    // here, timed from the touch at 1000.
    EXPECT_NEAR (jog.number ("Velocity"), tick / 10.0, 1e-9);
    jog.send (cc (65, 1020));
    EXPECT_NEAR (jog.number ("Position"), 2 * tick, 1e-9);
    EXPECT_NEAR (jog.number ("Velocity"), tick / 10.0, 1e-9);
    EXPECT_TRUE (jog.logic ("Move"));
    EXPECT_TRUE (jog.logic ("Use Position"));
    EXPECT_NEAR (jog.number ("TimeStamp"), 1020.0, 1e-9);
    // One for each of the two turns; the commit of the touch was already taken above.
    EXPECT_EQ (jog.commits(), 2);

    // The same time stamp again: the elapsed time is the period, 10 ms or the built-in one.
    jog.send (cc (65, 1020));
    EXPECT_NEAR (jog.number ("Velocity"), tick / 10.0, 1e-9);
    jog.set ("Built-in Period", "5");
    jog.send (cc (65, 1020));
    EXPECT_NEAR (jog.number ("Velocity"), tick / 5.0, 1e-9);
    // An event stamped before the last one takes the period too.
    jog.send (cc (65, 1000));
    EXPECT_NEAR (jog.number ("Velocity"), tick / 5.0, 1e-9);
}

TEST (JogHandlerTick, ReadsTicksFromTheValueRanges)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;
        const char* pin;
        std::vector<std::pair<int, int>> valueTicks;
    };
    // By default ticks are the distance from 64, so 96 gives 32 and 0 gives -64. A forward range
    // counts its first value as 1, in the direction it is written: from 127 down to 65, the value
    // 96 gives 127 - 96 + 1 = 32. The null value gives 0 but does not shift the count, so 66 still
    // gives 2. On the forward input the range only sets the start: 1 - 65 + 1 = -63.
    const Case cases[] = {
        {"defaults", {}, "Midi", {{65, 1}, {127, 63}, {63, -1}, {0, -64}, {64, 0}, {96, 32}}},
        {"second input", {}, "Midi 2", {{65, 1}, {0, -64}}},
        {"forward range given backwards",
         {{"Forward Value Range", "127 65"}},
         "Midi",
         {{127, 1}, {65, 63}, {96, 32}}},
        {"null value", {{"Has Null Value", "on"}, {"Null Value", "65"}}, "Midi", {{65, 0}, {66, 2}}},
        {"forward input, no range test",
         {{"Forward Value Range", "65 127"}},
         "Midi Forward",
         {{65, 1}, {1, -63}}},
        {"backward input", {}, "Midi Backward", {{0, -64}, {63, -1}, {100, 36}}},
        {"one-value range", {{"Forward Value Range", "70 70"}}, "Midi", {{70, 1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TickJog jog;
        for (const auto& [pin, text] : c.settings)
            jog.set (pin, text);
        jog.touch (1000);
        double ms = 1000;
        // The stamp rises by 10 ms with each event, and dividing by the step of one tick turns the
        // movement back into whole ticks.
        for (const auto& [value, ticks] : c.valueTicks)
            EXPECT_NEAR (jog.stepOf (cc (value, ms += 10), c.pin) / tick, ticks, 1e-9) << value;
    }
}

TEST (JogHandlerTick, TakesAtLeastOneTickPerTurnAndSensitivityAbove0)
{
    struct Case
    {
        const char* ticksPerTurn;
        const char* sensitivity;
        double step, velocity;
    };
    // Ticks per turn below 1 count as 1, so one tick moves the full 10 and the velocity is 10 / 10
    // = 1. A sensitivity of 0 or less acts as 1, while 2 doubles both step and velocity.
    const Case cases[] = {
        {"0", "1", 10.0, 1.0},
        {"-5", "1", 10.0, 1.0},
        {"128", "0", tick, tick / 10},
        {"128", "-2", tick, tick / 10},
        {"128", "2", 2 * tick, 2 * tick / 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.ticksPerTurn) + " " + c.sensitivity);
        TickJog jog;
        jog.set ("Ticks Per Turn", c.ticksPerTurn);
        jog.set ("Sensitivity", c.sensitivity);
        jog.touch (1000);
        EXPECT_NEAR (jog.stepOf (cc (65, 1010)), c.step, 1e-9);
        EXPECT_NEAR (jog.number ("Velocity"), c.velocity, 1e-9);
    }
}

TEST (JogHandlerTick, TouchOffAndStopEndTheMotionAsMoveTillStopSays)
{
    TickJog jog;
    // A release and a stop bring no time stamp of their own, so the handler takes the time from
    // this clock, as the 5000 and 7000 below show.
    jog.timer.clock = 5000;
    jog.touch (1000);
    jog.send (cc (65, 1010));
    jog.commits();

    // Without "Move till Stop" the release ends the move, and "Stop" does nothing.
    jog.set ("Touch Off", "");
    EXPECT_FALSE (jog.logic ("Touch"));
    EXPECT_FALSE (jog.logic ("Move"));
    EXPECT_EQ (jog.number ("TimeStamp"), 5000.0);
    EXPECT_EQ (jog.commits(), 1);
    jog.set ("Stop", "");
    EXPECT_EQ (jog.commits(), 0);
    // A second release finds no touch to end and so commits nothing.
    jog.set ("Touch Off", "");
    EXPECT_EQ (jog.commits(), 0);

    jog.set ("Move till Stop", "on");
    jog.touch (6000);
    jog.send (cc (65, 6010));
    jog.set ("Touch Off", "");
    EXPECT_FALSE (jog.logic ("Touch"));
    EXPECT_TRUE (jog.logic ("Move"));
    // Still moving after the release: the wheel spins on, untouched, and the position keeps counting.
    const double before = jog.number ("Position");
    jog.send (cc (65, 6020));
    EXPECT_GT (jog.number ("Position"), before);
    EXPECT_FALSE (jog.logic ("Touch"));
    jog.commits();
    jog.timer.clock = 7000;
    jog.set ("Stop", "");
    EXPECT_FALSE (jog.logic ("Move"));
    EXPECT_EQ (jog.number ("TimeStamp"), 7000.0);
    EXPECT_EQ (jog.commits(), 1);
}

TEST (JogHandlerTick, ATouchWhileMovingKeepsThePositionAndARepeatedTouchIsIgnored)
{
    TickJog jog;
    jog.set ("Move till Stop", "on");
    jog.touch (1000);
    jog.send (cc (65, 1010));
    // The wheel is already touched, so this touch is ignored and the time stamp stays that of the
    // turn at 1010.
    jog.touch (1015);
    EXPECT_EQ (jog.number ("TimeStamp"), 1010.0);
    jog.set ("Touch Off", "");
    // Released but still moving: the new touch is taken and the position goes on from where it
    // was.
    jog.touch (1020);
    EXPECT_NEAR (jog.number ("Position"), tick, 1e-9);
    jog.set ("Stop", "");
    jog.set ("Touch Off", "");
    // After a stop and a release nothing is moving, so this touch starts a new motion with
    // position and velocity at 0.
    jog.touch (1030);
    EXPECT_EQ (jog.number ("Position"), 0.0);
    EXPECT_EQ (jog.number ("Velocity"), 0.0);
    // Releases first, so that the next two touches are refused for their time stamps of 0 and
    // below and not for being repeats.
    jog.set ("Touch Off", "");
    jog.commits();
    jog.touch (0);
    jog.touch (-5);
    EXPECT_EQ (jog.commits(), 0);
    EXPECT_FALSE (jog.logic ("Touch"));
}

TEST (JogHandlerTick, BendsThePitchOfAnUntouchedWheelUntil20MsAfterItsLastTurn)
{
    TickJog jog;
    jog.set ("Pitch Bend when No Touch", "on");
    jog.send (cc (65, 1000));
    EXPECT_TRUE (jog.logic ("Should PitchBend"));
    EXPECT_TRUE (jog.logic ("Touch"));
    EXPECT_NEAR (jog.number ("Velocity"), tick / 10.0, 1e-9); // the first step is timed with the period
    EXPECT_EQ (jog.commits(), 1);
    // The first untouched turn starts the timer once, for 20 ms.
    EXPECT_EQ (jog.timer.starts, std::vector<int> ({20}));

    jog.timer.advanceTo (*jog.chip, 15);
    // The turn comes at clock 15 and so moves the end of the bend from 20 to 35: it still holds at
    // 34 and is gone at 35. The velocity is timed by the event stamps, 1000 to 1015, and not by
    // this clock.
    jog.send (cc (65, 1015));
    EXPECT_NEAR (jog.number ("Velocity"), tick / 15.0, 1e-9);
    jog.commits();
    jog.timer.advanceTo (*jog.chip, 34);
    EXPECT_TRUE (jog.logic ("Should PitchBend"));
    EXPECT_EQ (jog.commits(), 0);
    jog.timer.advanceTo (*jog.chip, 35);
    EXPECT_FALSE (jog.logic ("Should PitchBend"));
    EXPECT_FALSE (jog.logic ("Touch"));
    EXPECT_EQ (jog.commits(), 1);
    // The bend ends once; later time brings no further commit.
    jog.timer.advanceTo (*jog.chip, 100);
    EXPECT_EQ (jog.commits(), 0);

    // A touched turn asks for no bend, and latches until touch and move are gone.
    jog.touch (2000);
    jog.send (cc (65, 2010));
    EXPECT_FALSE (jog.logic ("Should PitchBend"));
    EXPECT_TRUE (jog.logic ("Touch"));
    jog.set ("Touch Off", "");
    // The first untouched turn after the release still asks for no bend; the next one, at 2030,
    // does.
    jog.send (cc (65, 2020));
    EXPECT_FALSE (jog.logic ("Should PitchBend"));
    jog.send (cc (65, 2030));
    EXPECT_TRUE (jog.logic ("Should PitchBend"));
}

TEST (JogHandlerPosition, DifferentiatesPositionsAcrossTheWrapAround)
{
    struct Case
    {
        const char* name;
        std::vector<int> stored;
        std::vector<std::pair<int, int>> valueSteps;
    };
    // Steps are differences of 7-bit positions, corrected by 128 at a wrap: from 124 to 0 is -124
    // + 128 = 4. The last stored step settles the direction: after 5 to 10, a jump to 50 is 40
    // forward, but after 15 to 10 it is read as 40 - 128 = -88. With nothing stored the difference
    // is taken from 0, and after two equal positions it is the plain one, 120 - 10 = 110.
    const Case cases[] = {
        {"wrap forward", {116, 120}, {{124, 4}, {0, 4}, {4, 4}}},
        {"same direction", {5, 10}, {{50, 40}}},
        {"against the last step", {15, 10}, {{50, -88}}},
        {"from construction", {}, {{7, 7}}},
        {"no step before", {10, 10}, {{120, 110}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PositionJog jog;
        double ms = 900;
        for (const int value : c.stored)
            jog.send (cc (value, ms += 10));
        // Positions that arrive before the touch are remembered for the first difference but
        // commit nothing.
        EXPECT_EQ (jog.commits(), 0);
        jog.touch (1000);
        ms = 1000;
        for (const auto& [value, step] : c.valueSteps)
            EXPECT_NEAR (jog.stepOf (cc (value, ms += 10)), step, 1e-9) << value;
    }
}

TEST (JogHandlerPosition, Reads14BitPairsIgnoresCoarseHalvesAndScalesByMsPerTick)
{
    PositionJog jog;
    jog.set ("Ms Per Tick", "0.5");
    jog.touch (1000);
    // The first position is measured from 0, so 16000 ticks at 0.5 ms each move 8000 ms.
    EXPECT_NEAR (jog.stepOf (pair (16000, 1010)), 8000.0, 1e-9);
    jog.commits();
    // A coarse half on its own is ignored: its fine half is still to come, and using it would add
    // a false step.
    jog.send (MidiEvent (juce::MidiMessage::controllerEvent (1, 20, 3)));
    EXPECT_EQ (jog.commits(), 0);
    // 16000 to 100 against the last step: a wrap of the 14-bit range.
    EXPECT_NEAR (jog.stepOf (pair (100, 1020)), (100 - 16000 + 16384) * 0.5, 1e-9);
    // The position handler takes no motion from this pin, and the 200 is not stored either: the
    // last step below is measured from 100.
    EXPECT_EQ (jog.stepOf (pair (200, 1030), "Midi Forward"), 0.0);

    jog.set ("Has Null Value", "on");
    jog.set ("Null Value", "64");
    jog.set ("Ms Per Tick", "1");
    EXPECT_EQ (jog.stepOf (cc (64, 1040)), 0.0);
    // The null value left the stored ones as they were.
    EXPECT_NEAR (jog.stepOf (cc (70, 1050)), 70 - 100, 1e-9);
}

} // namespace jog_handlers_test
