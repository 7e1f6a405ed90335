#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/StringPin.h"

namespace control
{
class ControlCenter;
} // namespace control

namespace midi
{

/** Lets a controller's feedback through only while the output set is enabled and the device is plugged:
    "outEnabledPin" = "outEnablingPin" and "pluggedPin", set (and propagated) at every change of either.
    The thread that changes an input. */
class MidiOutputEnabler : public mapping::Chip
{
public:
    /** Registers "outEnablingPin" and "pluggedPin" (both "off"), then "outEnabledPin". Message thread. */
    MidiOutputEnabler();

    void process (mapping::ChipPin* pin) override;

    mapping::LogicPin* getOutEnablingPin() const noexcept { return outEnabling; }
    mapping::LogicPin* getPluggedPin() const noexcept { return plugged; }
    mapping::LogicPin* getOutEnabledPin() const noexcept { return outEnabled; }

private:
    mapping::LogicPin* const outEnabling;
    mapping::LogicPin* const plugged;
    mapping::LogicPin* const outEnabled;

    JUCE_LEAK_DETECTOR (MidiOutputEnabler)
};

/** Passes a controller's output device name and output enabling on to the invoker and the output set, and
    asks the control centre to re-send every state once both an enabled output and a name are there, so
    that the device shows the current state. Message thread. */
class ControlStateBroadcaster : public mapping::Chip
{
public:
    /** Registers "midiOutputDeviceNameInput", "midiOutputDeviceNameOutput", "midiOutputEnablingInputPin"
        (off) and "midiOutputEnablingOutputPin"; the centre (not owned) re-sends the states. Message
        thread. */
    explicit ControlStateBroadcaster (control::ControlCenter* centre);

    void process (mapping::ChipPin* pin) override;

    mapping::StringPin* getNameInputPin() const noexcept { return nameInput; }
    mapping::StringPin* getNameOutputPin() const noexcept { return nameOutput; }
    mapping::LogicPin* getEnablingInputPin() const noexcept { return enablingInput; }
    mapping::LogicPin* getEnablingOutputPin() const noexcept { return enablingOutput; }

private:
    control::ControlCenter* const centre;
    mapping::StringPin* const nameInput;
    mapping::StringPin* const nameOutput;
    mapping::LogicPin* const enablingInput;
    mapping::LogicPin* const enablingOutput;

    JUCE_LEAK_DETECTOR (ControlStateBroadcaster)
};

} // namespace midi
