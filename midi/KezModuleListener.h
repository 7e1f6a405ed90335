#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kez
{

/** A listener of the tablet link module: hears the tablet's MIDI and its coming and going, and may take
    a tablet that offers itself. */
class ModuleListener
{
public:
    virtual ~ModuleListener() = default;

    /** One MIDI message from the tablet. The link's thread, under the module's listener lock. */
    virtual void moduleMidiReceived (const juce::MidiMessage& message) = 0;

    /** A tablet was accepted. Message thread. */
    virtual void connected() = 0;

    /** The tablet went away. Message thread. */
    virtual void disconnected() = 0;

    /** Whether this listener takes the tablet of that name and identifier; false here. Message thread. */
    virtual bool acceptsDevice (const juce::String& name, const juce::String& id)
    {
        juce::ignoreUnused (name, id);
        return false;
    }
};

} // namespace kez
