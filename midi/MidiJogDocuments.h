#pragma once

namespace midi
{

/** The circuit documents of the jog presets. Each is built around a jog handler ("jog") whose commits
    make "action-0" send a SetScratch command with the scratch motion to "command", and a metronome ("stop
    timer") that ends a motion "Repeat Time" ms after the last movement. Objects are listed in id order:
    an event source serves its targets in that order, so a touch time stamp arrives before the movement
    of the same event. */
struct MidiJogDocuments
{
    static const char* const basic;
    static const char* const bidirectional;
    static const char* const position;
    static const char* const touch;
    static const char* const bidirectionalTouch;
    static const char* const touchAlt;
    static const char* const touchPosition;
};

} // namespace midi
