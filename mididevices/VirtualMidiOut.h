#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace midi
{

/** A MIDI output that exists only inside the program (the plug-in's "VST MIDI" port is one): output
    mappings find it by name in the process-wide list and send their buffers to it. Implementations
    register themselves when constructed and unregister when destroyed; they are not deleted through this
    interface. */
class VirtualMidiOut
{
public:
    /** The output's name. Any thread. */
    virtual juce::String getName() const = 0;

    /** Sends every message of buffer through the output. The thread that plays the feedback. */
    virtual void send (const juce::MidiBuffer& buffer) = 0;

protected:
    ~VirtualMidiOut() = default;
};

/** Appends out to the list unless it is there already; null is ignored. Any thread. */
void registerVirtualMidiOut (VirtualMidiOut* out);

/** Removes out from the list wherever it stands; null or an unlisted output does nothing. Any thread. */
void unregisterVirtualMidiOut (VirtualMidiOut* out);

/** The first listed output whose name equals name (exact), or null. Any thread. */
VirtualMidiOut* findVirtualMidiOut (const juce::String& name);

/** Sends the buffer through the first listed output named exactly so, holding the list's lock from the
    look-up through its send, so that an output unregistering meanwhile is never called; false, nothing
    sent, when none is listed. The output's send must not register or unregister outputs. Any thread. */
bool sendToVirtualMidiOut (const juce::String& name, const juce::MidiBuffer& buffer);

/** Whether out is in the list. Any thread. */
bool isVirtualMidiOutRegistered (const VirtualMidiOut* out);

} // namespace midi
