#pragma once

#include "mapping/keyboard/KeyboardEventSource.h"

#include "mapping/circuit/CommandSink.h"
#include "mapping/presets/PresetCircuit.h"

#include "control/ControlCommand.h"

namespace control
{

class CommandSource;

/** The running preset circuit of one key combination: key events enter at its "event" source, the
    mapping's command sits in its "action" and "command" objects, and what reaches the "command" sink goes
    to the installed handler. Message thread only. */
class KeyboardPresetCircuit : public mapping::PresetCircuit
{
public:
    /** Builds the circuit of the parameters' preset and finds its "event", "action" and "command" objects
        (each may be missing). */
    explicit KeyboardPresetCircuit (const mapping::PresetParameters& parameters);

    /** The key combination of the mapping, kept in the source's "prototype" without propagation. */
    void setEvent (const KeyboardEvent& event);
    KeyboardEvent getEvent() const;

    /** Puts the command into "action" (propagated) and into "command". */
    void setCommand (const ControlCommand& newCommand);
    ControlCommand getCommand() const;

    /** Pushes a key event into the source, inside the entry lock; nothing without source. */
    void process (const KeyboardEvent& event);

    /** Installs or removes the function the "command" sink hands each command to. */
    void setCommandHandler (CommandSink::CommandHandler handler, void* userData);
    void clearCommandHandler();

private:
    KeyboardEventSource* source = nullptr;
    CommandSource* action = nullptr;
    CommandSink* sink = nullptr;
    ControlCommand command;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardPresetCircuit)
};

} // namespace control
