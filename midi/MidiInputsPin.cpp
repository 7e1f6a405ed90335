/*
 * Relays each list of names the registry announces to the output pin, which is made before
 * listening starts so a callback can use it.
 */
#include "midi/MidiInputsPin.h"

namespace midi
{

MidiInputsPin::MidiInputsPin (MidiInputs& watched)
    : registry (watched), names (new mapping::StringArrayPin (this))
{
    addOutputPin ("midiInputs", names);
    registry.addListener (this);
}

MidiInputsPin::~MidiInputsPin()
{
    registry.removeListener (this);
}

void MidiInputsPin::midiInputsChanged (const juce::StringArray& inputNames)
{
    names->setValue (inputNames);
}

} // namespace midi
