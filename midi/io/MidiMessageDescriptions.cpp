/*
 * Turns a MIDI message into display text, in a long and a short form. Both public functions get
 * the kind, channel and first data byte from partsOf and differ only in wording and order. Nothing
 * is kept between calls.
 */
#include "midi/io/MidiMessageDescriptions.h"

namespace midi
{

namespace
{
    enum class Kind
    {
        none,
        note,
        controller,
        pitchWheel,
        programChange
    };

    struct Parts
    {
        Kind kind = Kind::none;
        int channel = 0;
        juce::String number;
    };

    Parts partsOf (const juce::MidiMessage& message)
    {
        Parts parts;
        const auto size = message.getRawDataSize();

        if (size < 1)
            return parts;

        const auto* bytes = message.getRawData();
        const int status = bytes[0];

        // The low four bits count channels from 0, so 0x92 gives 2 + 1 = channel 3. System
        // messages, from 0xF0 up, have no channel and stay at 0, as an empty message does.
        if (status < 0xF0)
            parts.channel = (status & 0x0F) + 1;

        switch (status & 0xF0)
        {
        case 0x80:
        case 0x90:
            parts.kind = Kind::note;
            break;
        case 0xB0:
            parts.kind = Kind::controller;
            break;
        case 0xE0:
            parts.kind = Kind::pitchWheel;
            break;
        case 0xC0:
            parts.kind = Kind::programChange;
            break;
        default:
            break;
        }

        if (status >= 0xF0)
            parts.kind = Kind::none;

        // Hex without padding: 60 becomes 3C and 7 stays 7. A one-byte message gives 0 rather than
        // a read past its end.
        parts.number = juce::String::toHexString (size > 1 ? int (bytes[1]) : 0).toUpperCase();
        return parts;
    }
} // namespace

juce::String getMessageDescription (const juce::MidiMessage& message)
{
    const auto parts = partsOf (message);
    juce::String text ("Channel ");
    text << parts.channel << " - ";

    switch (parts.kind)
    {
    case Kind::note:
        text << "Note 0x" << parts.number;
        break;
    case Kind::controller:
        text << "Controller 0x" << parts.number;
        break;
    // Byte 1 is part of the wheel's position here, not an identifier, so it is left out.
    case Kind::pitchWheel:
        text << "Pitch Wheel";
        break;
    case Kind::programChange:
        text << "Program Change 0x" << parts.number;
        break;
    // Channel messages partsOf has no case for, such as 0xD0, also end here, with just the channel
    // shown.
    case Kind::none:
        break;
    }

    return text;
}

juce::String getShortMessageDescription (const juce::MidiMessage& message)
{
    const auto parts = partsOf (message);
    juce::String text;

    switch (parts.kind)
    {
    case Kind::note:
        text << "N" << parts.number;
        break;
    case Kind::controller:
        text << "CC" << parts.number;
        break;
    case Kind::pitchWheel:
        text << "PW";
        break;
    case Kind::programChange:
        text << "PG" << parts.number;
        break;
    case Kind::none:
        break;
    }

    text << " CH" << parts.channel;
    return text;
}

} // namespace midi
