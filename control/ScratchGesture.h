#pragma once

namespace control
{

/** What a jog wheel or a scratch gesture sends to a pad: the payload of a Scratch control value. A plain
    record, copied wherever it goes; any thread. */
struct ScratchGesture
{
    /** The hand is on the wheel. */
    bool touch = false;

    /** The wheel moved since the last gesture. */
    bool move = false;

    /** `position` holds an absolute position to jump to. */
    bool usePosition = false;

    /** The absolute position, used when `usePosition` is set. */
    double position = 0.0;

    /** When the gesture was made. */
    double timeStamp = 0.0;

    /** The pad bends its pitch while scratching; not part of the gesture's identity or its text. */
    bool shouldPitchBend = false;

    /** The playing speed the gesture asks for. */
    double speed = 1.0;
};

} // namespace control
