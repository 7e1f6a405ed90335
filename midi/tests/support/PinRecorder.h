#pragma once

#include "mapping/circuit/Chip.h"

#include <map>
#include <vector>

namespace midi_testing
{

/** Listens to every output pin of a chip and records each traversal as "<pin>=<value text>" ("<pin>" for a
    pin without text), in order. */
class PinRecorder : public mapping::ChipPinListener
{
public:
    explicit PinRecorder (mapping::Chip& watched) : chip (watched)
    {
        for (const auto& [name, pin] : chip.getOutputPins())
        {
            names[pin] = name;
            pin->addListener (this);
        }
    }

    ~PinRecorder()
    {
        for (const auto& [name, pin] : chip.getOutputPins())
            pin->removeListener (this);
    }

    void pinTraversed (const mapping::ChipPin* pin) override
    {
        juce::String text;
        const auto name = names[pin];
        seen.push_back (pin->getValueText (text) ? name + "=" + text : name);
    }

    /** The records since the last take, then forgets them. */
    std::vector<juce::String> take() { return std::exchange (seen, {}); }

private:
    mapping::Chip& chip;
    std::map<const mapping::ChipPin*, juce::String> names;
    std::vector<juce::String> seen;
};

} // namespace midi_testing
