#pragma once

#include "control/Event.h"
#include "control/ModifierMask.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>

namespace midi
{

/** One input event of a MIDI controller: the message, the modifier conditions under which it applies, and,
    for a 14-bit controller, the coarse half that completes it. Mappings find events by their key, never by
    their value; documents store an event as the element "midi". A small value copied freely; one thread
    at a time per object. */
class MidiEvent : public control::Event
{
public:
    /** What the event holds of a 14-bit controller. */
    enum Kind : int
    {
        /** An ordinary 7-bit event; also every event built from a key. */
        Plain = 0,
        /** The coarse controller of a 14-bit pair, alone: its value counts as value × 128. */
        HiResCoarse = 1,
        /** A complete 14-bit controller: the message is the fine controller, coarse the coarse event. */
        HiResPair = 2
    };

    /** A copy, with a copy of the other's coarse event. Any thread. */
    MidiEvent (const MidiEvent& other);

    /** The message with no modifier condition, of the given kind. Any thread. */
    MidiEvent (const juce::MidiMessage& message, int kind);

    /** The message under the modifier conditions, of the given kind. Any thread. */
    MidiEvent (const juce::MidiMessage& message, const control::ModifierMask& modifiers, int kind);

    /** The coarse half of a 14-bit controller. Any thread. */
    explicit MidiEvent (const juce::MidiMessage& message);

    /** The coarse half of a 14-bit controller under the modifier conditions. Any thread. */
    MidiEvent (const juce::MidiMessage& message, const control::ModifierMask& modifiers);

    /** A complete 14-bit controller: the fine message with a copy of the coarse event. Any thread. */
    MidiEvent (const juce::MidiMessage& fine, const MidiEvent& coarse);

    /** A complete 14-bit controller under the modifier conditions. Any thread. */
    MidiEvent (const juce::MidiMessage& fine, const control::ModifierMask& modifiers,
               const MidiEvent& coarse);

    /** The Plain event of a key, for any value: a three-byte message (a note gives a note-on of velocity
        0) whose key is the given one, with the modifiers of the key's bits 20 and up. Any thread. */
    explicit MidiEvent (int key);

    /** Deletes the coarse event. */
    ~MidiEvent() override;

    /** Becomes a copy of the other, with a copy of its coarse event. Any thread. */
    MidiEvent& operator= (const MidiEvent& other);

    [[nodiscard]] MidiEvent* clone() const override;

    /** The 32-bit identity: status kind and channel, the note, controller (the coarse one of a pair) or
        program, and the modifiers from bit 20; the value and the kind never count, so a note-on and its
        note-off are equal. A message shorter than two bytes has its one byte as key. Any thread. */
    int getKey() const override;

    /** The mask's text and " + " when there is a condition, then the short text of the message (of the
        coarse controller for a pair). Any thread. */
    juce::String getShortDescription (bool localised) const override;

    /** The mask's text and " + " when there is a condition, then the long text of the message (of the
        coarse controller for a pair). Any thread. */
    juce::String getDescription (bool localised) const override;

    /** A new element "midi" with "type", "parameter", "modifiers", "channel" and "value", in that order.
        Any thread. */
    std::unique_ptr<juce::XmlElement> createXml() const override;

    /** Reads an element "midi" of type "Note", "CC", "PW" or "PG" (in any case) into the message, the
        modifiers and the any-value flag; false with the event unchanged for any other element. Kind and
        coarse event are kept. Any thread. */
    bool loadXml (const juce::XmlElement* element) override;

    /** The raw message. Any thread. */
    const juce::MidiMessage& getMessage() const noexcept { return message; }

    /** The modifier conditions. Any thread. */
    const control::ModifierMask& getModifiers() const noexcept { return modifiers; }

    /** Replaces the modifier conditions. Any thread. */
    void setModifiers (const control::ModifierMask& newModifiers) noexcept { modifiers = newModifiers; }

    /** Plain, HiResCoarse or HiResPair. Any thread. */
    int getKind() const noexcept { return kind; }

    /** The coarse half of a pair, or null. Any thread. */
    const MidiEvent* getCoarse() const noexcept { return coarse.get(); }

    bool isHiResPair() const noexcept { return kind == HiResPair; }
    bool isHiResCoarse() const noexcept { return kind == HiResCoarse; }

    /** A half or a whole 14-bit controller, or a pitch-wheel message. Any thread. */
    bool isHiRes() const noexcept;

    /** A control change. Any thread. */
    bool isController() const noexcept;

    /** The controller number, of the coarse controller for a pair. Any thread. */
    int getControllerNumber() const noexcept;

    /** The value on the 14-bit scale: a pair's coarse value × 128 with its fine value, a coarse half's
        value × 128, a plain controller's value × 128, a pitch wheel's position; 0 for other messages.
        Any thread. */
    uint16_t getHiResValue() const noexcept;

    /** Writes the value into the message, clamped to 0..127 for a controller or a note and to 0..16383 for
        a pitch wheel; other messages are left alone. Any thread. */
    void setValue (int value) noexcept;

    /** Whether the event stands for every value. Any thread. */
    bool isAnyValue() const noexcept { return !valueSignificant; }

    /** Makes the event stand for every value, or for its own. Any thread. */
    void setAnyValue (bool anyValue) noexcept { valueSignificant = !anyValue; }

    /** The message's time stamp. Any thread. */
    double getTimeStamp() const noexcept { return message.getTimeStamp(); }

    /** The status byte is 0xF0 or above. Any thread. */
    bool isSystemMessage() const noexcept;

private:
    juce::MidiMessage message;
    control::ModifierMask modifiers;
    int kind = Plain;
    std::unique_ptr<MidiEvent> coarse;
    bool valueSignificant = true;

    int dataByte (int index) const noexcept;
    const juce::MidiMessage& describedMessage() const noexcept;

    JUCE_LEAK_DETECTOR (MidiEvent)
};

/** A number text of a MIDI document: hexadecimal after "0x" (either case), else decimal with its sign; 0 for
    an empty or non-numeric text, saturating at the int range. Any thread. */
int64_t readNumberText (const juce::String& text);

} // namespace midi
