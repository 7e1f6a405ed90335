#pragma once

#include "mapping/circuit/EnumPin.h"

#include "control/ControlAction.h"

#include <cstdint>

namespace control
{

/** Chooses an action type among those that take one kind of argument: its items are the types' names
    in ascending order of type number, the first selected. Threads as for mapping::ChipPin. */
class ControlActionKindPin : public mapping::EnumPin
{
public:
    /** The pin of the chip listing the types whose argument is of the kind (-1 for none). Building
        thread. */
    ControlActionKindPin (mapping::Chip* ownerChip, int32_t argumentKind);

    /** The kind of argument whose types the pin lists. Any thread. */
    int32_t getArgumentKind() const noexcept { return argumentKind; }

    /** Selects the item of the type, or no item (-1) when the type is not listed, and traverses in both
        cases. The propagating thread. */
    void setActionType (int32_t type);

    /** The item index of the type, or -1. Any thread. */
    int indexOfActionType (int32_t type) const noexcept;

    /** The type of the selected item, or -1 without selection. The propagating thread. */
    int32_t getActionType() const noexcept { return getActionTypeAt (getIndex()); }

    /** The type of the item at the index, or -1 outside the list. Any thread. */
    int32_t getActionTypeAt (int itemIndex) const noexcept;

    /** Any action kind pin, whatever its argument kind; no plain enumeration pin. */
    bool canConnect (const mapping::ChipPin* target) const override;

    /** Selects the source's type when listed, or no item otherwise; traverses either way. False, with
        nothing changed, for a source that is no action kind pin. */
    bool receive (const mapping::ChipPin* source) override;

private:
    const int32_t argumentKind;
    int32_t types[ControlAction::Types::count] = {};
    int numTypes = 0;

    JUCE_LEAK_DETECTOR (ControlActionKindPin)
};

/** The types without argument: "Trigger", "Reset", "Min", "Max", "ToggleLogic". */
class NullaryActionKindPin : public ControlActionKindPin
{
public:
    explicit NullaryActionKindPin (mapping::Chip* ownerChip) : ControlActionKindPin (ownerChip, -1) {}
};

/** "SetLogic". */
class LogicActionKindPin : public ControlActionKindPin
{
public:
    explicit LogicActionKindPin (mapping::Chip* ownerChip)
        : ControlActionKindPin (ownerChip, ControlValue::Kind::logic)
    {
    }
};

/** "SetInteger", "AddInteger". */
class IntegerActionKindPin : public ControlActionKindPin
{
public:
    explicit IntegerActionKindPin (mapping::Chip* ownerChip)
        : ControlActionKindPin (ownerChip, ControlValue::Kind::integer)
    {
    }
};

/** "SetNormal", "AddNormal", "SubNormal", "SetNormalTakeOver". */
class NormalActionKindPin : public ControlActionKindPin
{
public:
    explicit NormalActionKindPin (mapping::Chip* ownerChip)
        : ControlActionKindPin (ownerChip, ControlValue::Kind::normal)
    {
    }
};

/** "SetPolar", "AddPolar". */
class PolarActionKindPin : public ControlActionKindPin
{
public:
    explicit PolarActionKindPin (mapping::Chip* ownerChip)
        : ControlActionKindPin (ownerChip, ControlValue::Kind::polar)
    {
    }
};

/** "SetReal", "AddReal". */
class RealActionKindPin : public ControlActionKindPin
{
public:
    explicit RealActionKindPin (mapping::Chip* ownerChip)
        : ControlActionKindPin (ownerChip, ControlValue::Kind::real)
    {
    }
};

/** "SetScratch". */
class ScratchActionKindPin : public ControlActionKindPin
{
public:
    explicit ScratchActionKindPin (mapping::Chip* ownerChip)
        : ControlActionKindPin (ownerChip, ControlValue::Kind::scratch)
    {
    }
};

/** "SetModifier", "ToggleModifier". */
class ModifierActionKindPin : public ControlActionKindPin
{
public:
    explicit ModifierActionKindPin (mapping::Chip* ownerChip)
        : ControlActionKindPin (ownerChip, ControlValue::Kind::modifier)
    {
    }
};

} // namespace control
