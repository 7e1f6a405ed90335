#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/ControlCommandPin.h"

#include "control/ControlCommand.h"

namespace control
{

/** The end of a command path: hands every command that reaches "input" to the handler its owner
    installed, synchronously on the propagating thread. "prototype" stores the mapping's command for the
    owner to read back. Threads as for mapping::ChipPin; the owner installs and clears the handler while
    no value is pushed through the circuit. */
class CommandSink : public mapping::Chip
{
public:
    /** Receives each command with the owner's user pointer. Called on the propagating thread. */
    using CommandHandler = void (*) (const ControlCommand& command, void* userPointer);

    /** A sink without handler: commands are dropped. Building thread. */
    CommandSink();

    /** Installs the handler and its user pointer, replacing any previous pair. Owner's thread. */
    void setCommandHandler (CommandHandler newHandler, void* newUserPointer) noexcept;

    /** Removes the handler: commands are dropped again. Owner's thread. */
    void clearCommandHandler() noexcept;

    /** Stores the command in "prototype" with propagation (which reaches the handler, if any, with the
        command held by "input"). The propagating thread. */
    void setPrototype (const ControlCommand& command);

    /** The command held by "prototype". The propagating thread. */
    const ControlCommand& getPrototype() const noexcept { return prototype->getCommand(); }

    /** Calls the handler, when installed, with the command held by "input", whichever input arrived. */
    void process (mapping::ChipPin* pin) override;

private:
    ControlCommandPin* const prototype;
    ControlCommandPin* const input;
    CommandHandler handler = nullptr;
    void* userPointer = nullptr;

    JUCE_LEAK_DETECTOR (CommandSink)
};

} // namespace control
