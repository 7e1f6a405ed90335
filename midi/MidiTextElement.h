#pragma once

#include "mididevices/MidiEvent.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace midi
{

class MidiSequence;

/** The text encoder of one deck's character display: turns a text into the control changes that draw it,
    two per cell. Encoders are process-wide, never destroyed, and keep no state: any thread may encode. */
class MidiTextElement
{
public:
    /** Appends the 2 × cells events that draw the first cells code points of the text on the channel,
        spaces after its end, to the sequence (duration 0). Any thread; the caller guards the sequence. */
    virtual void encodeText (const juce::String& text, MidiSequence* sequence, int channel) = 0;

    /** Appends the events that fill every cell with a space. Any thread. */
    virtual void encodeBlank (std::vector<MidiEvent>& events, int channel) = 0;

    /** The number of character cells. */
    virtual int getNumCharacters() = 0;

    /** The kind string that names the encoder in documents. */
    virtual juce::String getKind() = 0;

    /** The encoder of the kind (exact, case-sensitive), or null for a kind that names none. Any thread. */
    static MidiTextElement* forKind (const juce::String& kind);

protected:
    MidiTextElement() = default;
    ~MidiTextElement() = default;
};

} // namespace midi
