/*
 * Builds the display text of a MIDI message in a long and a short form. partsOf reads the kind,
 * the channel and a hex number from the first two raw bytes, textsOf gives the fixed words for
 * that kind, and the two public functions join these, the long one with the channel first and the
 * short one with it last. Nothing but constant texts outlives a call.
 */
#include "mididevices/MidiMessageDescriptions.h"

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

    // An empty message returns the defaults, which read as kind none on channel 0.
    Parts partsOf (const juce::MidiMessage& message)
    {
        Parts parts;
        const auto size = message.getRawDataSize();

        if (size < 1)
            return parts;

        const auto* bytes = message.getRawData();
        const int status = bytes[0];

        // The low four bits hold the channel from 0, so 0x9F gives 15 + 1 = 16. From 0xF0 up they
        // tell system messages apart instead, and the channel stays 0.
        if (status < 0xF0)
            parts.channel = (status & 0x0F) + 1;

        switch (status & 0xF0)
        {
        // Note-off and note-on share a kind, so both halves of a key press get the same text.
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

        // The hex is not padded: 7 gives "7" and 60 gives "3C". A one-byte message has no second
        // byte to read, so it counts as 0.
        parts.number = juce::String::toHexString (size > 1 ? int (bytes[1]) : 0).toUpperCase();
        return parts;
    }
} // namespace

namespace
{
    // The texts of each kind: the long form's words and the short form's letters, and whether the number
    // follows.
    struct KindTexts
    {
        const char* longText;
        const char* shortText;
        bool numbered;
    };

    // The texts are static, so the returned reference stays valid after the call.
    const KindTexts& textsOf (Kind kind)
    {
        static const KindTexts none{"", "", false}, note{"Note 0x", "N", true},
            controller{"Controller 0x", "CC", true}, wheel{"Pitch Wheel", "PW", false},
            program{"Program Change 0x", "PG", true};

        switch (kind)
        {
        case Kind::note:
            return note;
        case Kind::controller:
            return controller;
        case Kind::pitchWheel:
            return wheel;
        case Kind::programChange:
            return program;
        case Kind::none:
            break;
        }

        return none;
    }
} // namespace

juce::String getMessageDescription (const juce::MidiMessage& message)
{
    const auto parts = partsOf (message);
    const auto& texts = textsOf (parts.kind);
    juce::String text ("Channel ");
    // A pitch wheel has a number too, its low data byte, but that is part of its position and is
    // left out.
    text << parts.channel << " - " << texts.longText << (texts.numbered ? parts.number : juce::String());
    return text;
}

juce::String getShortMessageDescription (const juce::MidiMessage& message)
{
    const auto parts = partsOf (message);
    const auto& texts = textsOf (parts.kind);
    juce::String text (texts.shortText);
    text << (texts.numbered ? parts.number : juce::String()) << " CH" << parts.channel;
    return text;
}

} // namespace midi
