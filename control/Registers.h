#pragma once

#include "control/ControlBank.h"
#include "control/RegistersListener.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace control
{

/** A bank of 15 program-wide register values that controllers and clients store and read back,
    addressed in the Register space ("@reg[0x2]" is register 2); channels outside 1 to 15 are refused. An
    Integer value is brought into 0 to 7 before the listeners hear of it; other kinds are stored as they
    are. The control centre owns the program's bank. No lock (see ControlBank). */
class Registers : public ControlBank<Registers, RegistersListener, Reg, ControlAddress::Spaces::reg,
                                     ControlValue::Kind::integer, &RegistersListener::registerChanged>
{
public:
    /** 15 undefined registers, no listener. Any thread. */
    Registers() = default;

    /** Defines the register of the channel with the default value of the kind; no notification. Refused
        for a channel outside 1 to 15. Message thread, at start-up. */
    void defineRegister (uint32_t channel, const juce::String& name, const juce::String& label, int32_t kind)
    {
        slots.define (channel, name, label, kind);
    }

    /** The register's value (no kind when undefined), name and label; empty for a channel outside 1 to 15.
        The bank's thread. */
    const ControlValue& getRegisterValue (uint32_t channel) const noexcept
    {
        return slots.getValue (channel);
    }
    const juce::String& getRegisterName (uint32_t channel) const noexcept { return slots.getName (channel); }
    const juce::String& getRegisterLabel (uint32_t channel) const noexcept
    {
        return slots.getLabel (channel);
    }

    /** The Register address of a channel. Any thread. */
    static ControlAddress addressOf (uint32_t channel) noexcept
    {
        return ControlAddress (ControlAddress::registerTag, channel);
    }

    /** The channel of a Register address. Any thread. */
    static uint32_t channelOf (const ControlAddress& address) noexcept { return address.getRegister(); }

    /** "Registers", the owner of every register's description. Any thread. */
    static const juce::String& ownerName();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Registers)
};

} // namespace control
