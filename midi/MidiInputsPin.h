#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/StringArrayPin.h"
#include "mididevices/MidiInputs.h"

namespace midi
{

/** The circuits' view of the MIDI inputs: a chip whose output pin "midiInputs" sends the names of the
    registered inputs each time the registry publishes them. Held through core::Ref; it must go before the
    registry does. Main thread. */
class MidiInputsPin : public mapping::Chip, private MidiInputs::Listener
{
public:
    /** Listens to the registry. Main thread. */
    explicit MidiInputsPin (MidiInputs& registry = MidiInputs::getInstance());

    /** Stops listening. Main thread. */
    ~MidiInputsPin() override;

    /** The output pin "midiInputs". Main thread. */
    mapping::StringArrayPin& getPin() noexcept { return *names; }

    /** The chip has no inputs: nothing to do. */
    void process (mapping::ChipPin*) override {}

private:
    void midiInputsChanged (const juce::StringArray& inputNames) override;

    MidiInputs& registry;
    mapping::StringArrayPin* const names;
};

} // namespace midi
