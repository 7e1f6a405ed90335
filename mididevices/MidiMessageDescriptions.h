#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace midi
{

/** The long text of the control a message moved, for windows and messages: "Channel 1 - Note 0x3C",
    "Channel 10 - Controller 0x7", "Channel 2 - Pitch Wheel", "Channel 16 - Program Change 0x0"; any other
    message keeps "Channel ", its channel (0 for a system message) and " - ". The value and the time
    stamp play no part. Any thread. */
juce::String getMessageDescription (const juce::MidiMessage& message);

/** The short text of the control a message moved, for lists and table cells: "N3C CH1", "CC7 CH10",
    "PW CH2", "PG0 CH16"; any other message gives " CH" and its channel. Any thread. */
juce::String getShortMessageDescription (const juce::MidiMessage& message);

} // namespace midi
