#pragma once

#include "mapping/circuit/EnumPin.h"

namespace mapping
{

/** An enumeration of eight fixed texts, "Right on" the third, for exercising enumeration pins in test
    circuits. Threads as for ChipPin. */
class SpartanPin : public EnumPin
{
public:
    /** A pin of the chip with its eight texts, the first selected. Building thread. */
    explicit SpartanPin (Chip* ownerChip);
};

} // namespace mapping
