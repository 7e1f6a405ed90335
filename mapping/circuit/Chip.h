#pragma once

#include "mapping/circuit/ChipPin.h"

#include "foundation/core/Ref.h"
#include "foundation/core/RefCounted.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <deque>
#include <map>
#include <set>

namespace mapping
{

/** A small processing node of a circuit with named input and output pins. Its constructor creates and
    registers every pin; a value arriving at an input runs process synchronously on the propagating
    thread. The chip owns its pins; whoever destroys a chip first removes the connections into and out of
    its pins. Threads as for ChipPin. */
class Chip : public core::RefCounted
{
public:
    /** The registered pins of one direction, by position, index and name. */
    class PinTable
    {
    public:
        /** Names to pins, in ascending order of the names' code points. */
        using PinsByName = std::map<juce::String, ChipPin*>;

        PinTable() = default;
        ~PinTable();

        /** Registers the pin under its index and name; a name already present now finds this pin. */
        void add (int32_t index, const juce::String& name, ChipPin* pin);

        /** The pin registered last under the name, or null (always for the empty name). */
        ChipPin* find (const juce::String& name) const;

        /** The index the pin was registered under, or 0. */
        int32_t indexOf (const ChipPin* pin) const;

        /** The (name, pin) pairs found by name. */
        const PinsByName& getPinsByName() const noexcept { return pinsByName; }

        /** Drops every pin, in registration order. */
        void release();

    private:
        std::deque<core::Ref<ChipPin>> pins;
        std::set<ChipPin*> pinSet;
        std::map<int32_t, ChipPin*> pinsByIndex;
        std::map<ChipPin*, int32_t> indexOfPin;
        PinsByName pinsByName;
        std::map<ChipPin*, juce::String> nameOfPin;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PinTable)
    };

    /** A chip without pins. The building thread. */
    Chip() = default;

    /** Releases the outputs, then the inputs, each in registration order. Disconnects nothing. The
        building thread. */
    ~Chip() override;

    /** Registers an input and gives it the default text without telling anyone: no listener, no
        delivery, no process. A text the pin refuses leaves its initial value; the pin ends enabled. The
        building thread. */
    void addInputPin (const juce::String& name, ChipPin* pin, const juce::String& defaultText);

    /** Registers an output. The building thread. */
    void addOutputPin (const juce::String& name, ChipPin* pin);

    /** The input registered last under the name, or null (always for the empty name). The propagating
        thread. */
    ChipPin* findInputPin (const juce::String& name) const { return inputs.find (name); }

    /** The output registered last under the name, or null (always for the empty name). The propagating
        thread. */
    ChipPin* findOutputPin (const juce::String& name) const { return outputs.find (name); }

    /** The inputs found by name, in ascending name order. The propagating thread. */
    const PinTable::PinsByName& getInputPins() const noexcept { return inputs.getPinsByName(); }

    /** The outputs found by name, in ascending name order. The propagating thread. */
    const PinTable::PinsByName& getOutputPins() const noexcept { return outputs.getPinsByName(); }

    /** The index a pin of this chip was registered under (1 for the first pin, inputs and outputs
        counted together), or 0 for a pin of no table of this chip. The propagating thread. */
    int32_t getPinIndex (const ChipPin* pin) const;

    /** Reads the pins, computes and sets outputs; the argument is the input that has just traversed. The
        propagating thread. */
    virtual void process (ChipPin* pin) = 0;

private:
    int32_t pinCounter = 0;
    PinTable inputs;
    PinTable outputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Chip)
};

} // namespace mapping
