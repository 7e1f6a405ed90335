#pragma once

#include "control/ControlInfo.h"
#include "control/ControlValue.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace control
{

class ControlAction;

/** The 15 slots of a modifier or register bank, channel c in slot c - 1, and what both banks do with
    them. Channels outside 1 to 15 name no slot: every operation refuses them. A slot is defined once its
    value has a kind. Held inline, so a fresh bank allocates nothing. No lock: the bank's thread. */
class ControlSlots
{
public:
    /** The number of slots. */
    static constexpr int slotCount = 15;

    /** Whether the channel names a slot (1 to 15). Any thread. */
    static constexpr bool isChannel (uint32_t channel) noexcept
    {
        return channel >= 1 && channel <= slotCount;
    }

    /** Gives the slot its name, label and the default value of the kind; refused for a channel outside 1
        to 15. */
    void define (uint32_t channel, const juce::String& name, const juce::String& label, int32_t kind);

    /** The number of defined slots. */
    int getNumDefined() const noexcept;

    /** The channel of the index-th defined slot in channel order, 0 when there is none. */
    uint32_t channelOfDefined (int index) const noexcept;

    /** Describes the defined slot of the channel: a fresh description with the address, name, label,
        kind, owner and direction In and Out; false, info unchanged, for an undefined slot or a channel
        outside 1 to 15. */
    bool describe (uint32_t channel, const ControlAddress& address, const juce::String& owner,
                   ControlInfo& info) const;

    /** Applies the action to the slot's value; when it changed and the value is of the wrapped kind, brings
        its number into 0 to 7 (the non-negative remainder of the division by 8). False when nothing
        changed or the channel names no slot. */
    bool apply (uint32_t channel, const ControlAction& action, int32_t wrappedKind);

    /** The slot's value, name and label; for a channel outside 1 to 15 an empty value and texts. */
    const ControlValue& getValue (uint32_t channel) const noexcept;
    const juce::String& getName (uint32_t channel) const noexcept;
    const juce::String& getLabel (uint32_t channel) const noexcept;

private:
    struct Slot
    {
        juce::String name;
        ControlValue value;
        juce::String label;
    };

    std::array<Slot, slotCount> slots;

    static const Slot& noSlot() noexcept;
    const Slot& slotOf (uint32_t channel) const noexcept;
};

} // namespace control
