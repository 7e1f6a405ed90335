#pragma once

#include "control/ControlCommand.h"
#include "control/EventPtr.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace control
{

class ControlCenter;

/** One mapping of a controller as a plain value: the events that drive it, the commands it produces, and
    whether the controller's output side mirrors it. A copy clones the events, so it never shares one with
    its source. The first event and the first command are the mapping's key; on a mapping without them
    the operations on the first one answer false, nothing or the empty text. One thread at a time. */
class EventMapping
{
public:
    /** No events, no commands, no output mapping. Any thread. */
    EventMapping() = default;

    /** Removes every event and command and clears the output-mapping flag. Any thread. */
    void clear();

    /** The events, in order. Any thread. */
    const std::vector<EventPtr>& getEvents() const noexcept { return events; }

    /** The number of events. Any thread. */
    int getEventCount() const noexcept { return static_cast<int> (events.size()); }

    /** The first event, or null for a mapping without events. Any thread. */
    const Event* getFirstEvent() const noexcept { return events.empty() ? nullptr : events.front().get(); }

    /** Appends a clone of the held event; an empty holder adds nothing. Any thread. */
    void addEvent (const EventPtr& event);

    /** The commands, in order. Any thread. */
    const std::vector<ControlCommand>& getCommands() const noexcept { return commands; }

    /** The number of commands. Any thread. */
    int getCommandCount() const noexcept { return static_cast<int> (commands.size()); }

    /** A copy of the first command, or the empty command for a mapping without commands. Any thread. */
    ControlCommand getFirstCommand() const { return commands.empty() ? ControlCommand() : commands.front(); }

    /** Appends the command. Any thread. */
    void addCommand (const ControlCommand& command);

    /** Removes the first command whose address and action equal the given ones; the others keep their
        order; nothing when none is equal. Any thread. */
    void removeCommand (const ControlCommand& command);

    /** Whether the controller's output side holds a feedback entry for this mapping. Any thread. */
    bool hasOutputMapping() const noexcept { return outputMapping; }
    void setHasOutputMapping (bool hasOne) noexcept { outputMapping = hasOne; }

    /** Whether the first command addresses a modifier. Any thread. */
    bool targetsModifier() const noexcept;

    /** Whether the centre knows a catalogue name (group) for the first command's control. Any thread. */
    bool hasCatalogName (const ControlCenter& centre) const;

    /** Replaces the commands by one command with the default action per control of the first command's
        catalogue name, on the first address's device; nothing for a mapping without commands or a control
       without name. Any thread. */
    void expandByName (const ControlCenter& centre);

    /** Whether the centre describes the first command's control and lets it sound an alert. Any
        thread. */
    bool isAlertControl (const ControlCenter& centre) const;

    /** The first command's control's label as the centre describes it, its name when the label is empty,
        or the empty text for an unknown control. Any thread. */
    juce::String describeControl (const ControlCenter& centre) const;

private:
    std::vector<EventPtr> events;
    std::vector<ControlCommand> commands;
    bool outputMapping = false;
};

} // namespace control
