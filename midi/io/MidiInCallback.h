#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace midi
{

/** A receiver of the events of one MIDI input, registered with the inputs' routing. Callbacks are not
    deleted through this interface. */
class MidiInCallback
{
public:
    /** One message of the input; source is the device that sent it, null for a virtual input. The thread
        that delivers the message (a MIDI driver thread, or the host MIDI bridge's). */
    virtual void handleMidiEvent (juce::MidiInput* source, const juce::MidiMessage& message) = 0;

    /** Partial system-exclusive data; ignored by default. The delivering thread. */
    virtual void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) {}

    /** Whether system messages (status 0xF0 and above) are kept from this callback. Any thread. */
    virtual bool ignoresSystemMessages() const { return true; }

protected:
    ~MidiInCallback() = default;
};

} // namespace midi
