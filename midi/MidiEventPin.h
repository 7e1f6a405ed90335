#pragma once

#include "mididevices/MidiEvent.h"

#include "mapping/circuit/ControlEventPin.h"

namespace midi
{

/** Carries one MIDI event through a circuit. It always holds an event: at first a two-byte message of
    two zero bytes (no note, controller, pitch wheel or program change), afterwards the last one sent or
    received. It has no text form. No lock: the circuit's single propagating thread owns it. */
class MidiEventPin : public control::ControlEventPin
{
public:
    /** A pin of the chip holding the empty event. Building thread. */
    explicit MidiEventPin (mapping::Chip* ownerChip);

    /** Copies the event in (a pair with its own copy of the coarse half), then traverses. The propagating
        thread. */
    void send (const MidiEvent& newEvent);

    /** The event a pin holds before it receives one: two zero bytes, time stamp 0, plain. Any thread. */
    static MidiEvent emptyEvent();

    /** The held event; valid until the next send or receive. The propagating thread. */
    const MidiEvent& getEvent() const noexcept { return event; }

    /** Only another event pin. */
    bool canConnect (const mapping::ChipPin* target) const override;

    /** Copies the event of an event pin and traverses; false, nothing changed, for any other pin. */
    bool receive (const mapping::ChipPin* source) override;

    /** Always false: an event has no text form. */
    bool setValueText (const juce::String& text, bool propagate) override;

    /** "C4ON" / "C4OFF" for notes, the General MIDI controller name ("" for an unnamed one) for
        controllers; false, the text untouched, for every other message. */
    bool getValueText (juce::String& text) const override;

    /** The empty text. */
    juce::String getDefaultValueText() const override { return {}; }

private:
    MidiEvent event;

    JUCE_LEAK_DETECTOR (MidiEventPin)
};

} // namespace midi
