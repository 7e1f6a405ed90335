/*
 * Translates between item indices and action type numbers through a table filled once at
 * construction. Connected pins exchange the type number instead of the index, because the same
 * index can stand for different types in two lists.
 */
#include "mapping/circuit/ControlActionKindPin.h"

namespace control
{

ControlActionKindPin::ControlActionKindPin (mapping::Chip* ownerChip, int32_t kindOfArgument)
    : EnumPin (ownerChip), argumentKind (kindOfArgument)
{
    // Items are added in table order, so types[i] belongs to item i; both lookups rely on this.
    numTypes = ControlAction::findTypesByArgumentKind (kindOfArgument, types);
    for (int i = 0; i < numTypes; ++i)
        addItem (ControlAction::typeName (types[i]));
}

void ControlActionKindPin::setActionType (int32_t type)
{
    setIndex (indexOfActionType (type));
}

int ControlActionKindPin::indexOfActionType (int32_t type) const noexcept
{
    for (int i = 0; i < numTypes; ++i)
        if (types[i] == type)
            return i;
    return -1;
}

int32_t ControlActionKindPin::getActionTypeAt (int itemIndex) const noexcept
{
    return itemIndex >= 0 && itemIndex < numTypes ? types[itemIndex] : ControlAction::Types::none;
}

bool ControlActionKindPin::canConnect (const mapping::ChipPin* target) const
{
    return asAccepted<ControlActionKindPin> (target) != nullptr;
}

bool ControlActionKindPin::receive (const mapping::ChipPin* source)
{
    const auto* kindPin = asAccepted<ControlActionKindPin> (source);
    if (kindPin == nullptr)
        return false;

    // An integer pin on "AddInteger" feeding a normal pin finds no match: index -1 is stored and
    // the result is still true.
    setActionType (kindPin->getActionType());
    return true;
}

} // namespace control
