#pragma once

#include "control/ControlAction.h"
#include "control/ControlAddress.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace lube
{
class TokenStream;
} // namespace lube

namespace control
{

/** What goes into the control registry: an action for the control at an address. A plain record,
    copied wherever it goes; every operation may run on any thread on its own copy. */
class ControlCommand
{
public:
    /** An invalid address and no action. Any thread. */
    ControlCommand() noexcept = default;

    /** No action yet for the address. Any thread. */
    explicit ControlCommand (const ControlAddress& address) noexcept;

    /** The action, with its argument and source, for the address. Any thread. */
    ControlCommand (const ControlAddress& address, const ControlAction& action);

    /** The target control. Any thread. */
    const ControlAddress& getAddress() const noexcept { return address; }
    void setAddress (const ControlAddress& newAddress) noexcept { address = newAddress; }

    /** What to do to the target. Any thread. */
    const ControlAction& getAction() const noexcept { return action; }
    void setAction (const ControlAction& newAction) { action = newAction; }

    /** The record's flag: 1 from every constructor, carried by copies. Any thread. */
    int32_t getFlag() const noexcept { return flag; }

    /** Sets the flag: 0 marks a command that comes from a controller (a MIDI mapping). Any thread. */
    void setFlag (int32_t newFlag) noexcept { flag = newFlag; }

    /** Equal addresses and equal actions (the actions' sources take no part). Any thread. */
    bool operator== (const ControlCommand& other) const;
    bool operator!= (const ControlCommand& other) const { return !operator== (other); }

    /** By address, then by action. Any thread. */
    bool operator<(const ControlCommand& other) const;

    /** The address, " .= " and the action ("@ctl[0x1][0x2][][0x21] .= SetNormal(.[0.5])"). Any thread. */
    juce::String toString() const;

    /** Reads a text; false, with the command unchanged, when it holds no command. Text after the action
        is ignored. Any thread. */
    bool parse (const juce::String& text);

    /** Reads a command from the stream, stopping where it ends; false, with the command unchanged, when
        none reads. The flag is kept. Any thread, own stream. */
    bool parse (lube::TokenStream& tokens);

private:
    ControlAddress address;
    ControlAction action;
    int32_t flag = 1;
};

} // namespace control
