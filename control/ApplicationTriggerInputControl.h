#pragma once

#include "control/InputControl.h"

namespace control
{

class Controllable;

/** The adapter of an application command registered as a control: a Trigger input that invokes the
    command directly and synchronously on its target through JUCE, which calls the target's perform. The
    target outlives the adapter's use. setValue runs on the thread that performs the command. */
class ApplicationTriggerInputControl : public InputControl
{
public:
    /** Binds the command to its target. Any thread. */
    ApplicationTriggerInputControl (Controllable* targetObject, int commandIdentifier) noexcept;

    /** Invokes the command on the target; the value is not used. */
    void setValue (const ControlValue& value) override;

    /** The command identifier. Any thread. */
    int getCommandId() const noexcept { return commandId; }

private:
    Controllable* target;
    int commandId;
};

} // namespace control
