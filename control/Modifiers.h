#pragma once

#include "control/ControlBank.h"
#include "control/Modifiable.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace control
{

/** A bank of 15 program-wide modifier values, such as a shift state, addressed in the Modifier space
    ("@mod[0x1]" is channel 1); channels outside 1 to 15 are refused. A Modifier value is brought into 0
    to 7 before the listeners hear of it. The control centre owns the program's bank; a fresh, empty bank
    is also the modifier state handed along with every performed command, so construction allocates
    nothing. No lock (see ControlBank). */
class Modifiers : public ControlBank<Modifiers, Modifiable, Mod, ControlAddress::Spaces::modifier,
                                     ControlValue::Kind::modifier, &Modifiable::modifierChanged>
{
public:
    /** 15 undefined modifiers, no listener. Any thread. */
    Modifiers() = default;

    /** Defines the modifier of the channel with the default value of the kind; no notification. Refused
        for a channel outside 1 to 15. Message thread, at start-up. */
    void defineModifier (uint32_t channel, const juce::String& name, const juce::String& label, int32_t kind)
    {
        slots.define (channel, name, label, kind);
    }

    /** The modifier's value (no kind when undefined), name and label; empty for a channel outside 1 to 15.
        The bank's thread. */
    const ControlValue& getModifierValue (uint32_t channel) const noexcept
    {
        return slots.getValue (channel);
    }
    const juce::String& getModifierName (uint32_t channel) const noexcept { return slots.getName (channel); }
    const juce::String& getModifierLabel (uint32_t channel) const noexcept
    {
        return slots.getLabel (channel);
    }

    /** The Modifier address of a channel. Any thread. */
    static ControlAddress addressOf (uint32_t channel) noexcept
    {
        return ControlAddress (ControlAddress::modifierTag, channel);
    }

    /** The channel of a Modifier address. Any thread. */
    static uint32_t channelOf (const ControlAddress& address) noexcept { return address.getModifier(); }

    /** "Modifiers", the owner of every modifier's description. Any thread. */
    static const juce::String& ownerName();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Modifiers)
};

} // namespace control
