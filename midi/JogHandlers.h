#pragma once

#include "midi/MidiEventPin.h"

#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/TimerChip.h"
#include "mapping/circuit/TriggerPin.h"
#include "mapping/circuit/Value2Pin.h"
#include "mapping/circuit/ValuePin.h"

#include <cstdint>

namespace midi
{

/** What both jog handlers share: they turn a jog wheel's MIDI messages into a scratch motion (touch,
    move, accumulated position in ms of media, speed, time stamp, pitch-bend request) and fire "Commit"
    after every change. Events arrive on the MIDI driver thread; the circuit's stop timer and this chip's
    own 20 ms pitch-bend timer act on the message thread, inside the circuit's entry lock. The chip takes
    no lock of its own. */
class JogHandler : public mapping::TimerChip
{
public:
    /** The pitch-bend timer's period. */
    static constexpr int pitchBendTimeoutMs = 20;

    void process (mapping::ChipPin* pin) override;

protected:
    /** Registers the pins every handler has. Building thread. */
    JogHandler();

    /** The value of an event: a note's velocity, a 14-bit controller's 14-bit value, a plain controller's
        value, 0 for anything else. */
    static int valueOf (const MidiEvent& event) noexcept;

    /** Whether the event is ignored before anything else happens (the position handler drops a coarse
        half alone). */
    virtual bool ignores (const MidiEvent&) const noexcept { return false; }

    /** An untouched, unmoving event in plain mode: the position handler keeps the value as its last. */
    virtual void rememberUntouched (const MidiEvent&, int) {}

    /** The step in ms of media of an event of the value arriving on the pin. */
    virtual double stepOf (const MidiEvent& event, int value, const mapping::ChipPin* pin) = 0;

    /** "Use Position" for a moving event. */
    virtual bool usesPosition() const noexcept = 0;

    /** Adds "Built-in Period", which handlers register after their own inputs. Building thread. */
    void addBuiltInPeriod();

    /** The "Should Use Position" input. */
    bool shouldUsePositionValue() const noexcept { return shouldUsePosition->getValue(); }

    /** Whether "Has Null Value" is on and the value is "Null Value". */
    bool hasNullValue (int value) const noexcept
    {
        return hasNull->getValue() && value == static_cast<int> (nullValue->value);
    }

    MidiEventPin* const midi;
    MidiEventPin* const midi2;
    MidiEventPin* const midiForward;
    MidiEventPin* const midiBackward;

private:
    mapping::DoublePin* const touchOnTimeStamp;
    mapping::TriggerPin* const touchOff;
    mapping::TriggerPin* const stop;
    mapping::DoublePin* const sensitivity;
    mapping::LogicPin* const moveTillStop;
    mapping::UnsignedShortPin* const nullValue;
    mapping::LogicPin* const hasNull;
    mapping::LogicPin* const shouldUsePosition;
    mapping::LogicPin* const pitchBendWhenNoTouch;
    mapping::DoublePin* const velocityOut;
    mapping::DoublePin* const positionOut;
    mapping::LogicPin* const usePositionOut;
    mapping::LogicPin* const touchOut;
    mapping::LogicPin* const moveOut;
    mapping::DoublePin* const timeStampOut;
    mapping::TriggerPin* const commit;
    mapping::LogicPin* const shouldPitchBend;
    mapping::DoublePin* builtInPeriod = nullptr;

    double period = 10.0;
    double lastTime = -1.0;
    bool touched = false;
    bool bendLatch = false;

    void processEvent (const MidiEvent& event, const mapping::ChipPin* pin);
    void touchOn();
    void releaseTouch();
    void stopMoving();
    void setTimeStamp (double time);

    void tick() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JogHandler)
};

/** A jog handler for relative wheels: every message tells how many ticks the wheel moved, read from the
    forward or backward value range and interpolated into that direction's tick range; a tick is "Ms Per
    Turn" / "Ticks Per Turn" ms of media. */
class JogHandlerTick : public JogHandler
{
public:
    /** Registers the base's pins, then the ranges, "Ticks Per Turn", "Ms Per Turn" and "Built-in Period".
        Building thread. */
    JogHandlerTick();

protected:
    double stepOf (const MidiEvent& event, int value, const mapping::ChipPin* pin) override;
    bool usesPosition() const noexcept override { return shouldUsePositionValue(); }

private:
    mapping::Int2Pin* const backwardTicks;
    mapping::UnsignedShort2Pin* const backwardValues;
    mapping::Int2Pin* const forwardTicks;
    mapping::UnsignedShort2Pin* const forwardValues;
    mapping::IntPin* const ticksPerTurn;
    mapping::DoublePin* const msPerTurn;

    double ticksToMs (int ticks) const noexcept;

    JUCE_LEAK_DETECTOR (JogHandlerTick)
};

/** A jog handler for absolute wheels: every message gives the wheel's position, and the difference to the
    previous one, read across the wrap-around of the value range, times "Ms Per Tick" is the step. */
class JogHandlerPosition : public JogHandler
{
public:
    /** Registers the base's pins, then "Ms Per Tick" and "Built-in Period". Building thread. */
    JogHandlerPosition();

protected:
    bool ignores (const MidiEvent& event) const noexcept override { return event.isHiResCoarse(); }
    void rememberUntouched (const MidiEvent& event, int value) override;
    double stepOf (const MidiEvent& event, int value, const mapping::ChipPin* pin) override;
    bool usesPosition() const noexcept override { return true; }

private:
    mapping::DoublePin* const msPerTick;
    uint16_t previousValue = 0;
    uint16_t valueBefore = 0;

    JUCE_LEAK_DETECTOR (JogHandlerPosition)
};

} // namespace midi
