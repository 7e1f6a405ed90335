/*
 * Adds the pin's texts at construction, in list order, which makes "Right on" third.
 */
#include "mapping/circuit/SpartanPin.h"

namespace mapping
{

SpartanPin::SpartanPin (Chip* ownerChip) : EnumPin (ownerChip)
{
    for (const auto* text :
         {"Hold fast", "Steady", "Right on", "Fall back", "Advance", "Stand by", "Regroup", "At ease"})
        addItem (text);
}

} // namespace mapping
