/*
 * Holds a copy of one MIDI event and hands it along the circuit's connections. Both send and
 * receive replace the copy before they traverse, so the chips reached by the traversal read the
 * new event.
 */
#include "midi/MidiEventPin.h"

namespace midi
{

MidiEvent MidiEventPin::emptyEvent()
{
    return MidiEvent (juce::MidiMessage (0, 0, 0.0), MidiEvent::Plain);
}

MidiEventPin::MidiEventPin (mapping::Chip* ownerChip) : ControlEventPin (ownerChip), event (emptyEvent()) {}

void MidiEventPin::send (const MidiEvent& newEvent)
{
    event = newEvent;
    traverse();
}

bool MidiEventPin::canConnect (const mapping::ChipPin* target) const
{
    return asAccepted<MidiEventPin> (target) != nullptr;
}

bool MidiEventPin::receive (const mapping::ChipPin* source)
{
    const auto* other = asAccepted<MidiEventPin> (source);
    if (other == nullptr)
        return false;

    event = other->event;
    traverse();
    return true;
}

bool MidiEventPin::setValueText (const juce::String&, bool)
{
    return false;
}

bool MidiEventPin::getValueText (juce::String& text) const
{
    const auto& message = event.getMessage();
    if (message.isNoteOnOrOff())
    {
        // The 4 is the octave given to note 60, so 60 reads "C4" and 61, with sharps chosen,
        // "C#4". isNoteOn() leaves out velocity 0, so such a note-on reads "OFF".
        text = juce::MidiMessage::getMidiNoteName (message.getNoteNumber(), true, true, 4) +
               (message.isNoteOn() ? "ON" : "OFF");
        return true;
    }

    if (message.isController())
    {
        const char* name = juce::MidiMessage::getControllerName (message.getControllerNumber());
        text = name != nullptr ? juce::String (name) : juce::String();
        return true;
    }

    return false;
}

} // namespace midi
