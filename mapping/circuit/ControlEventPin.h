#pragma once

#include "mapping/circuit/ChipPin.h"

namespace control
{

/** The base of the pins that carry controller events (keyboard, MIDI); each supplies the value
    operations for its own event. Threads as for mapping::ChipPin. */
class ControlEventPin : public mapping::ChipPin
{
public:
    /** An event pin of the chip. Building thread. */
    explicit ControlEventPin (mapping::Chip* ownerChip) : ChipPin (ownerChip) {}
};

} // namespace control
