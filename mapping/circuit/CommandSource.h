#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/ControlCommandPin.h"

#include "control/ControlCommand.h"

namespace control
{

/** Sends the command stored in "prototype" on "output" whenever an input arrives. Threads as for
    mapping::ChipPin. */
class CommandSource : public mapping::Chip
{
public:
    /** A source holding the empty command. Building thread. */
    CommandSource();

    /** Stores the command in "prototype"; with propagation the source sends it at once. The
        propagating thread. */
    void setPrototype (const ControlCommand& command, bool propagate);

    /** The command held by "prototype". The propagating thread. */
    const ControlCommand& getPrototype() const noexcept { return prototype->getCommand(); }

    /** Sets "output" to the prototype's command, with propagation. */
    void process (mapping::ChipPin* pin) override;

protected:
    ControlCommandPin* const prototype;
    ControlCommandPin* const output;

private:
    JUCE_LEAK_DETECTOR (CommandSource)
};

/** The common base of the action triggers: a command source and nothing more. */
class ActionOutput : public CommandSource
{
public:
    /** A source holding the empty command. Building thread. */
    ActionOutput() = default;
};

} // namespace control
