#pragma once

#include "control/ControlCommand.h"
#include "control/ControllerEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace control
{

/** What a controller mapping does with some input: the events that trigger it (owned) and the commands it
    then performs, in order. A copy copies the events and the commands. One thread at a time. */
class EventMapping
{
public:
    EventMapping() = default;
    EventMapping (const EventMapping& other);
    EventMapping& operator= (const EventMapping& other);
    EventMapping (EventMapping&&) noexcept = default;
    EventMapping& operator= (EventMapping&&) noexcept = default;
    ~EventMapping() = default;

    /** Appends an event, which the mapping then owns. */
    void addEvent (std::unique_ptr<ControllerEvent> event);

    /** Appends a command. */
    void addCommand (const ControlCommand& command);

    /** The number of events. */
    int getEventCount() const noexcept { return static_cast<int> (events.size()); }

    /** The event at the index, from 0 to getEventCount() - 1. */
    const ControllerEvent& getEvent (int index) const { return *events.at (static_cast<size_t> (index)); }

    /** The number of commands. */
    int getCommandCount() const noexcept { return static_cast<int> (commands.size()); }

    /** The command at the index, from 0 to getCommandCount() - 1. */
    const ControlCommand& getCommand (int index) const { return commands.at (static_cast<size_t> (index)); }

    /** Whether the first command addresses a modifier; false without commands. */
    bool targetsModifier() const noexcept;

    /** Whether any of the commands addresses exactly the address. */
    bool targets (const ControlAddress& address) const noexcept;

    /** The key press of the first event; an invalid key press without events or for other kinds. */
    juce::KeyPress getKeyPress() const;

private:
    std::vector<std::unique_ptr<ControllerEvent>> events;
    std::vector<ControlCommand> commands;
};

} // namespace control
