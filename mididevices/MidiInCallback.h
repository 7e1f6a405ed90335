#pragma once

#include "mididevices/MidiDeviceLayer.h"
#include "mididevices/MidiEvent.h"

namespace midi
{

/** A receiver of the events of one MIDI input, registered with the inputs' routing. Callbacks are not
    deleted through this interface. */
class MidiInCallback
{
public:
    /** One event of the input; source is the opened device that sent it, null for a virtual input. The
        thread that delivers the message (a MIDI driver thread, or the host MIDI bridge's). */
    virtual void handleMidiEvent (MidiInputDevice* source, const MidiEvent& event) = 0;

    /** Partial system-exclusive data; ignored by default. The delivering thread. */
    virtual void handlePartialSysexMessage (MidiInputDevice*, const juce::uint8*, int, double) {}

    /** Whether system messages (status 0xF0 and above) are kept from this callback. Any thread. */
    virtual bool ignoresSystemMessages() const { return true; }

protected:
    ~MidiInCallback() = default;
};

} // namespace midi
