/*
 * Ends a command path in a plain function call: a push through either enabled input pin runs
 * process, which calls the installed handler before the push returns.
 */
#include "mapping/circuit/CommandSink.h"

namespace control
{

CommandSink::CommandSink() : prototype (new ControlCommandPin (this)), input (new ControlCommandPin (this))
{
    addInputPin ("prototype", prototype, prototype->getDefaultValueText());
    addInputPin ("input", input, input->getDefaultValueText());
}

void CommandSink::setCommandHandler (CommandHandler newHandler, void* newUserPointer) noexcept
{
    // The pair is written in two steps without a lock, so a push in between would hand the new
    // handler the old pointer.
    handler = newHandler;
    userPointer = newUserPointer;
}

void CommandSink::clearCommandHandler() noexcept
{
    handler = nullptr;
    userPointer = nullptr;
}

void CommandSink::setPrototype (const ControlCommand& command)
{
    prototype->setCommand (command, true);
}

void CommandSink::process (mapping::ChipPin*)
{
    if (handler != nullptr)
        handler (input->getCommand(), userPointer);
}

} // namespace control
