/*
 * Turns jog wheel messages into a motion with position, speed, touch and move states and a
 * pitch-bend request. An incoming event goes from process to processEvent, which settles the touch
 * state and the elapsed time, asks the subclass's stepOf for the step and publishes the outputs.
 * Touch, release, stop and the timer change some of the same outputs and also end in a commit. The
 * move and touch outputs double as state: later events read them back to tell whether a motion is
 * running.
 */
#include "midi/JogHandlers.h"

#include <algorithm>
#include <cstdint>

namespace midi
{

//==============================================================================
JogHandler::JogHandler()
    : midi (new MidiEventPin (this)), midi2 (new MidiEventPin (this)), midiForward (new MidiEventPin (this)),
      midiBackward (new MidiEventPin (this)), touchOnTimeStamp (new mapping::DoublePin (this)),
      touchOff (new mapping::TriggerPin (this)), stop (new mapping::TriggerPin (this)),
      sensitivity (new mapping::DoublePin (this)), moveTillStop (new mapping::LogicPin (this)),
      nullValue (new mapping::UnsignedShortPin (this)), hasNull (new mapping::LogicPin (this)),
      shouldUsePosition (new mapping::LogicPin (this)), pitchBendWhenNoTouch (new mapping::LogicPin (this)),
      velocityOut (new mapping::DoublePin (this)), positionOut (new mapping::DoublePin (this)),
      usePositionOut (new mapping::LogicPin (this)), touchOut (new mapping::LogicPin (this)),
      moveOut (new mapping::LogicPin (this)), timeStampOut (new mapping::DoublePin (this)),
      commit (new mapping::TriggerPin (this)), shouldPitchBend (new mapping::LogicPin (this))
{
    addInputPin ("Midi", midi, {});
    addInputPin ("Midi 2", midi2, {});
    addInputPin ("Midi Forward", midiForward, {});
    addInputPin ("Midi Backward", midiBackward, {});
    addInputPin ("Touch On TimeStamp", touchOnTimeStamp, "0");
    addInputPin ("Touch Off", touchOff, {});
    addInputPin ("Stop", stop, {});
    addInputPin ("Sensitivity", sensitivity, "1");
    addInputPin ("Move till Stop", moveTillStop, "off");
    addInputPin ("Null Value", nullValue, "64");
    addInputPin ("Has Null Value", hasNull, "off");
    addInputPin ("Should Use Position", shouldUsePosition, "on");
    addInputPin ("Pitch Bend when No Touch", pitchBendWhenNoTouch, "off");
    addOutputPin ("Velocity", velocityOut);
    addOutputPin ("Position", positionOut);
    addOutputPin ("Use Position", usePositionOut);
    addOutputPin ("Touch", touchOut);
    addOutputPin ("Move", moveOut);
    addOutputPin ("TimeStamp", timeStampOut);
    addOutputPin ("Commit", commit);
    addOutputPin ("Should PitchBend", shouldPitchBend);
}

void JogHandler::addBuiltInPeriod()
{
    builtInPeriod = new mapping::DoublePin (this);
    addInputPin ("Built-in Period", builtInPeriod, "10");
}

int JogHandler::valueOf (const MidiEvent& event) noexcept
{
    const auto& message = event.getMessage();
    if (message.isNoteOnOrOff())
        return message.getVelocity();
    if (message.isController())
        return event.isHiRes() ? static_cast<int> (event.getHiResValue()) : message.getControllerValue();
    return 0;
}

// Only event and trigger pins start work here. Changes to other inputs, such as the sensitivity,
// take effect when the next event reads them.
void JogHandler::process (mapping::ChipPin* pin)
{
    if (pin == midi || pin == midi2 || pin == midiForward || pin == midiBackward)
        processEvent (static_cast<MidiEventPin*> (pin)->getEvent(), pin);
    else if (pin == touchOnTimeStamp)
        touchOn();
    else if (pin == touchOff)
        releaseTouch();
    else if (pin == stop)
        stopMoving();
}

void JogHandler::processEvent (const MidiEvent& event, const mapping::ChipPin* pin)
{
    // Tested before anything is stored, so an ignored event changes neither the timing nor the
    // value history.
    if (ignores (event))
        return;

    const int value = valueOf (event);
    // Times are kept in milliseconds. touchOn stores its pin's value in the same lastTime
    // unscaled, so that pin has to carry milliseconds too.
    const double eventTime = event.getTimeStamp() * 1000.0;

    // In plain mode a motion starts only with a touch. An untouched wheel still counts while the
    // move output is on, which lets a spin go on after release with "Move till Stop".
    if (!pitchBendWhenNoTouch->getValue())
    {
        if (touched)
            touchOut->setValue (true);
        else if (!moveOut->getValue())
        {
            rememberUntouched (event, value);
            return;
        }
        else
            touchOut->setValue (false);
    }
    else
    {
        bool untouchedTurn = false;
        // A touch sets the latch, so the wheel's run-out after release stays a scratch and does
        // not become a bend. The first untouched event after the motion has ended clears it but is
        // itself handled without a bend; bending starts with the event after that.
        if (bendLatch)
        {
            if (!touched && !moveOut->getValue())
                bendLatch = false;
            shouldPitchBend->setValue (false);
        }
        else if (touched)
        {
            bendLatch = true;
            shouldPitchBend->setValue (false);
        }
        else
        {
            untouchedTurn = true;
            shouldPitchBend->setValue (true);
            startTiming (pitchBendTimeoutMs);
        }

        // The first step of a motion is timed with the period.
        if (!touchOut->getValue() && (untouchedTurn || touched))
            lastTime = eventTime;
        // An untouched turn reports a touch as well, until tick puts the real state back.
        touchOut->setValue (untouchedTurn || touched);
    }

    if (builtInPeriod != nullptr && builtInPeriod->value > 0.0)
        period = builtInPeriod->value;

    // The period stands in when there is no earlier time or the time did not advance, which also
    // keeps the divisor below above zero. From 1000 to 1008 the elapsed time is 8 ms.
    double elapsed = period;
    if (lastTime >= 0.0 && eventTime - lastTime > 0.0)
        elapsed = eventTime - lastTime;
    lastTime = eventTime;

    const double s = sensitivity->value > 0.0 ? sensitivity->value : 1.0;
    const double step = stepOf (event, value, pin);

    positionOut->value += s * step;
    positionOut->traverse();
    // Media milliseconds per real millisecond: a step of 5 ms after 10 ms gives 0.5 at sensitivity
    // 1.
    velocityOut->value = s * step / elapsed;
    velocityOut->traverse();
    usePositionOut->setValue (usesPosition());
    setTimeStamp (eventTime);
    moveOut->setValue (true);
    // Last, so that whatever the commit starts finds this event's outputs complete. A zero step is
    // committed too, with speed 0.
    commit->trigger();
}

void JogHandler::touchOn()
{
    const double time = touchOnTimeStamp->value;
    if (touched || time <= 0.0)
        return;

    lastTime = time;
    // A touch on a wheel that is still moving keeps the accumulated position; only a new motion
    // starts from 0.
    if (!moveOut->getValue())
    {
        positionOut->value = 0.0;
        positionOut->traverse();
        velocityOut->value = 0.0;
        velocityOut->traverse();
    }
    touched = true;
    touchOut->setValue (true);
    setTimeStamp (time);
    commit->trigger();
}

void JogHandler::releaseTouch()
{
    if (!touched)
        return;

    touched = false;
    touchOut->setValue (false);
    // With "Move till Stop" on, the motion outlives the touch and stopMoving ends it.
    if (!moveTillStop->getValue())
        moveOut->setValue (false);
    setTimeStamp (now());
    commit->trigger();
}

void JogHandler::stopMoving()
{
    if (!moveTillStop->getValue())
        return;

    moveOut->setValue (false);
    setTimeStamp (now());
    commit->trigger();
}

void JogHandler::setTimeStamp (double time)
{
    timeStampOut->value = time;
    timeStampOut->traverse();
}

void JogHandler::tick()
{
    // An event on a touched wheel may have withdrawn the request already, which leaves nothing to
    // undo.
    if (!shouldPitchBend->getValue())
        return;

    shouldPitchBend->setValue (false);
    touchOut->setValue (touched);
    commit->trigger();
}

//==============================================================================
JogHandlerTick::JogHandlerTick()
    : backwardTicks (new mapping::Int2Pin (this)), backwardValues (new mapping::UnsignedShort2Pin (this)),
      forwardTicks (new mapping::Int2Pin (this)), forwardValues (new mapping::UnsignedShort2Pin (this)),
      ticksPerTurn (new mapping::IntPin (this)), msPerTurn (new mapping::DoublePin (this))
{
    addInputPin ("Backward Tick Increment Range", backwardTicks, "-64 -1");
    addInputPin ("Backward Value Range", backwardValues, "0 63");
    addInputPin ("Forward Tick Increment Range", forwardTicks, "1 63");
    addInputPin ("Forward Value Range", forwardValues, "65 127");
    addInputPin ("Ticks Per Turn", ticksPerTurn, "128");
    addInputPin ("Ms Per Turn", msPerTurn, "10");
    addBuiltInPeriod();
}

namespace
{
    bool within (int value, const mapping::UnsignedShort2Pin& range) noexcept
    {
        // Either order of the two numbers is accepted: 127 to 65 matches the same values as 65 to
        // 127.
        const int a = range.first, b = range.second;
        return std::min (a, b) <= value && value <= std::max (a, b);
    }

    /** The ticks of the value, interpolated from the value range's first number (the tick range's first)
        toward its second, truncating toward zero. */
    int ticksOf (int value, const mapping::UnsignedShort2Pin& values, const mapping::Int2Pin& ticks) noexcept
    {
        const int lo = values.first, hi = values.second;
        if (lo == hi)
            return ticks.first;
        // Widened before multiplying, since the product may not fit an int. With values 65 to 127
        // and ticks 1 to 63, value 70 gives 1 + 62 * 5 / 62 = 6.
        const auto product = static_cast<int64_t> (ticks.second - ticks.first) * (value - lo);
        return ticks.first + static_cast<int> (product / (hi - lo));
    }
} // namespace

double JogHandlerTick::ticksToMs (int ticks) const noexcept
{
    // Only the option editors hold "Ticks Per Turn" at 1 or above; a stored text may not.
    return ticks * msPerTurn->value / std::max (1, ticksPerTurn->value);
}

double JogHandlerTick::stepOf (const MidiEvent&, int value, const mapping::ChipPin* pin)
{
    if (hasNullValue (value))
        return 0.0;

    // The direction pins skip the range test, so a value outside the range is extrapolated along
    // the same line.
    if (pin == midiForward)
        return ticksToMs (ticksOf (value, *forwardValues, *forwardTicks));
    if (pin == midiBackward)
        return ticksToMs (ticksOf (value, *backwardValues, *backwardTicks));
    // On the shared pins the value tells the direction. The forward range wins where the two
    // overlap; with the default ranges 64 lies in neither and gives no step.
    if (within (value, *forwardValues))
        return ticksToMs (ticksOf (value, *forwardValues, *forwardTicks));
    if (within (value, *backwardValues))
        return ticksToMs (ticksOf (value, *backwardValues, *backwardTicks));
    return 0.0;
}

//==============================================================================
JogHandlerPosition::JogHandlerPosition() : msPerTick (new mapping::DoublePin (this))
{
    addInputPin ("Ms Per Tick", msPerTick, "1");
    addBuiltInPeriod();
}

void JogHandlerPosition::rememberUntouched (const MidiEvent&, int value)
{
    // stepOf needs both a starting point and the direction of the last step. Without this, the
    // first step after a touch would include what the wheel turned while untouched.
    valueBefore = previousValue;
    previousValue = static_cast<uint16_t> (value);
}

double JogHandlerPosition::stepOf (const MidiEvent& event, int value, const mapping::ChipPin* pin)
{
    if (pin == midiForward || pin == midiBackward || hasNullValue (value))
        return 0.0;

    int d = value - previousValue;
    // The threshold is a quarter of the range, 32 for plain and 4096 for 14-bit values. Going 110,
    // 120, 5 makes d -115 against a last step of +10, so 128 is added and the step is 13; going
    // 55, 60, 58 keeps its -2 as a real reversal.
    const int modulus = event.isHiRes() ? 16384 : 128;
    const int threshold = modulus / 4;
    const int previousStep = previousValue - valueBefore;
    // A step against the direction of the last one, and large, is the wheel wrapping around.
    if (d != 0 && previousStep != 0 && (previousStep < 0) != (d < 0))
    {
        if (d <= -threshold)
            d += modulus;
        else if (d >= threshold)
            d -= modulus;
    }
    valueBefore = previousValue;
    previousValue = static_cast<uint16_t> (value);
    return d * msPerTick->value;
}

} // namespace midi
