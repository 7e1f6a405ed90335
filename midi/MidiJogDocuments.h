#pragma once

#include <juce_core/juce_core.h>

namespace midi
{

/** The circuit documents of the jog presets. Each is built around a jog handler ("jog") whose commits
    make "action-0" send a SetScratch command with the scratch motion to "command", and a metronome ("stop
    timer") that ends a motion "Repeat Time" ms after the last movement. Objects are listed in id order:
    an event source serves its targets in that order, so a touch time stamp arrives before the movement
    of the same event. Each is written once, on first use; any thread. */
struct MidiJogDocuments
{
    static const juce::String& basic();
    static const juce::String& bidirectional();
    static const juce::String& position();
    static const juce::String& touch();
    static const juce::String& bidirectionalTouch();
    static const juce::String& touchAlt();
    static const juce::String& touchPosition();
};

} // namespace midi
