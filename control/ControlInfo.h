#pragma once

#include "control/ControlAddress.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace control
{

/** The description of one control: where it lives, what kind of value it has, which way it works and how
    it is shown. Controllable objects, the modifier and register banks and the control centre all answer
    questions about their controls by filling one. A plain record, copied wherever it goes; any thread on
    its own copy. */
class ControlInfo
{
public:
    /** The direction numbers: bit 0 means the control takes commands, bit 1 that it reports its value. */
    struct Direction
    {
        static constexpr int32_t none = 0;
        static constexpr int32_t in = 1;
        static constexpr int32_t out = 2;
        static constexpr int32_t inOut = 3;
    };

    // The flag bits of juce::ApplicationCommandInfo that a description carries.
    static constexpr int commandDisabledFlag = 1;
    static constexpr int commandTickedFlag = 2;
    static constexpr int commandHiddenFlag = 8;
    static constexpr int commandSilentFlag = 64;

    /** The control takes commands (direction bit 0). Any thread. */
    bool isInput() const noexcept { return (direction & Direction::in) != 0; }

    /** The control reports its value (direction bit 1). Any thread. */
    bool isOutput() const noexcept { return (direction & Direction::out) != 0; }

    /** Takes enabled, ticked, hidden and alertSound from the flags of an application command. Any thread. */
    void setCommandFlags (int flags) noexcept;

    /** Writes the four flags back into an application command's flag word, leaving its other bits as they
        were. Any thread. */
    void getCommandFlags (int& flags) const noexcept;

    /** The control accepts commands. */
    bool enabled = true;

    /** The control is left out of the lists offered to users. */
    bool hidden = false;

    /** For an application command: shown ticked. */
    bool ticked = false;

    /** For an application command: performing it may sound an alert. */
    bool alertSound = true;

    /** Reported as output-only for addresses that name one device; commands only with control id 1. */
    bool singleDeviceOutput = false;

    /** One of the Direction numbers. */
    int32_t direction = Direction::in;

    /** The value kind (ControlValue::Kind, -1 for none). */
    int32_t kind = -1;

    /** Where the control lives. */
    ControlAddress address;

    /** The identifier in upper camel case ("SamplePackId"). */
    juce::String name;

    /** The human label ("Sample Pack Id"). */
    juce::String label;

    /** The name of the owning object ("Session", "Modifiers", "Registers", "Application", "Video"). */
    juce::String owner;

    /** The group name. */
    juce::String group;
};

} // namespace control
