/*
 * Keeps the named values of a bank in a fixed array and changes them through actions. A slot has
 * to be defined before it is counted, listed or described, and whether it is defined is read from
 * its value, not from a separate flag. Channel numbers are checked before the array is indexed,
 * because channel 0 would wrap around in the subtraction.
 */
#include "control/ControlSlots.h"

#include "control/ControlAction.h"

namespace control
{

const ControlSlots::Slot& ControlSlots::noSlot() noexcept
{
    // The getters return references, so a channel without a slot needs an object that outlives the
    // call; this empty one is shared by all banks.
    static const Slot empty;
    return empty;
}

const ControlSlots::Slot& ControlSlots::slotOf (uint32_t channel) const noexcept
{
    return isChannel (channel) ? slots[channel - 1] : noSlot();
}

void ControlSlots::define (uint32_t channel, const juce::String& name, const juce::String& label,
                           int32_t kind)
{
    if (!isChannel (channel))
        return;

    auto& slot = slots[channel - 1];
    slot.name = name;
    slot.label = label;
    // Defining a slot again discards its current value. An invalid kind leaves the slot undefined,
    // although its name and label are stored.
    slot.value = ControlValue::isValidKind (kind) ? ControlValue (kind) : ControlValue();
}

int ControlSlots::getNumDefined() const noexcept
{
    int count = 0;
    for (auto& slot : slots)
        if (slot.value.isValid())
            ++count;
    return count;
}

uint32_t ControlSlots::channelOfDefined (int index) const noexcept
{
    if (index < 0)
        return 0;

    int seen = 0;
    // The count advances only on defined slots. With channels 2 and 5 defined, index 1 compares 0
    // at channel 2 and 1 at channel 5, and returns 5.
    for (uint32_t channel = 1; channel <= slotCount; ++channel)
        if (slots[channel - 1].value.isValid() && seen++ == index)
            return channel;
    return 0;
}

bool ControlSlots::describe (uint32_t channel, const ControlAddress& address, const juce::String& owner,
                             ControlInfo& info) const
{
    if (!isChannel (channel) || !slots[channel - 1].value.isValid())
        return false;

    auto& slot = slots[channel - 1];
    info = ControlInfo();
    info.address = address;
    info.name = slot.name;
    info.label = slot.label;
    info.kind = slot.value.getKind();
    info.owner = owner;
    info.direction = ControlInfo::Direction::inOut;
    return true;
}

bool ControlSlots::apply (uint32_t channel, const ControlAction& action, int32_t wrappedKind)
{
    if (!isChannel (channel))
        return false;

    auto& value = slots[channel - 1].value;
    if (!action.apply (value))
        return false;

    // A C++ remainder takes the sign of the dividend, hence the added 8: -1 gives -1, then 7, and
    // stays 7; 9 gives 1, then 9, then 1.
    if (value.getKind() == wrappedKind)
    {
        // The same payload field holds Integer and Modifier numbers.
        auto wrapped = ((value.getInteger() % 8) + 8) % 8;
        if (wrappedKind == ControlValue::Kind::modifier)
            value.setModifier (wrapped);
        else
            value.setInteger (wrapped);
    }
    return true;
}

// The reference points into the bank, so a later define or apply shows through it; copy the value
// to keep it.
const ControlValue& ControlSlots::getValue (uint32_t channel) const noexcept
{
    return slotOf (channel).value;
}

const juce::String& ControlSlots::getName (uint32_t channel) const noexcept
{
    return slotOf (channel).name;
}

const juce::String& ControlSlots::getLabel (uint32_t channel) const noexcept
{
    return slotOf (channel).label;
}

} // namespace control
