#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/ValuePin.h"

#include <cstdint>

namespace mapping
{

/** A chip of one "input" ("0") and one "output", of the given pin classes. Threads as for Chip. */
template <typename InputPin, typename OutputPin> class ConversionChip : public Chip
{
protected:
    /** Registers "input", then "output". Building thread. */
    ConversionChip() : input (new InputPin (this)), output (new OutputPin (this))
    {
        addInputPin ("input", input, "0");
        addOutputPin ("output", output);
    }

    InputPin* const input;
    OutputPin* const output;
};

/** Sets an integer output and sends it, also when it did not change. The propagating thread. */
inline void sendInteger (IntPin* pin, int32_t value)
{
    pin->value = value;
    pin->traverse();
}

} // namespace mapping
