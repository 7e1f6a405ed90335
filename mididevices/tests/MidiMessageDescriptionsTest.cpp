/*
 * Checks the long and the short text of MIDI messages against one table, where a row gives a
 * message and both texts it must produce.
 */
#include "mididevices/MidiMessageDescriptions.h"

#include <gtest/gtest.h>

namespace
{

TEST (MidiMessageDescriptions, EachKindReadsAsItsControlWhateverItsValue)
{
    struct Case
    {
        const char* name;
        juce::MidiMessage message;
        const char* longText;
        const char* shortText;
    };

    // Numbers are upper-case hexadecimal without padding: note 60 is 3 * 16 + 12, so 3C, and note
    // 10 is just A. The value is left out, so controller 7 reads the same at 99 and at 0. Kinds
    // without a text of their own keep the channel part alone, trailing separator or leading space
    // included, and a system message counts as channel 0.
    const Case cases[] = {
        {"note on", juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), "Channel 1 - Note 0x3C", "N3C CH1"},
        {"note off", juce::MidiMessage::noteOff (1, 60, (juce::uint8)7), "Channel 1 - Note 0x3C", "N3C CH1"},
        {"one digit note", juce::MidiMessage::noteOn (9, 10, (juce::uint8)1), "Channel 9 - Note 0xA",
         "NA CH9"},
        {"controller", juce::MidiMessage::controllerEvent (10, 7, 99), "Channel 10 - Controller 0x7",
         "CC7 CH10"},
        {"controller value", juce::MidiMessage::controllerEvent (10, 7, 0), "Channel 10 - Controller 0x7",
         "CC7 CH10"},
        {"wheel", juce::MidiMessage::pitchWheel (2, 300), "Channel 2 - Pitch Wheel", "PW CH2"},
        {"program", juce::MidiMessage::programChange (16, 0), "Channel 16 - Program Change 0x0", "PG0 CH16"},
        {"top number", juce::MidiMessage::controllerEvent (3, 127, 1), "Channel 3 - Controller 0x7F",
         "CC7F CH3"},
        {"pressure", juce::MidiMessage::channelPressureChange (3, 50), "Channel 3 - ", " CH3"},
        {"aftertouch", juce::MidiMessage::aftertouchChange (4, 60, 5), "Channel 4 - ", " CH4"},
        {"system", juce::MidiMessage::midiClock(), "Channel 0 - ", " CH0"},
    };

    for (const auto& c : cases)
    {
        // Names the row in a failure, since all rows share the same two checks.
        SCOPED_TRACE (c.name);
        EXPECT_EQ (midi::getMessageDescription (c.message), c.longText);
        EXPECT_EQ (midi::getShortMessageDescription (c.message), c.shortText);
    }
}

} // namespace
