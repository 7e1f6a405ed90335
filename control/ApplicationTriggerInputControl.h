#pragma once

#include "control/TriggerInputControl.h"

namespace control
{

class Controllable;

/** The trigger of an application command registered as a control: it invokes the command on its target
    through JUCE, which calls the target's perform. Application commands open windows and menus, which
    only the message thread may do: there the command runs at once; from any other thread (a MIDI
    mapping's) it is posted to the message thread. The target outlives the control's use. */
class ApplicationTriggerInputControl : public TriggerInputControl
{
public:
    /** Binds the command to its target. Any thread. */
    ApplicationTriggerInputControl (Controllable* targetObject, int commandIdentifier) noexcept;

    /** Invokes the command on the target: synchronously on the message thread, posted from any other
        thread. */
    void trigger() override;

    /** The command identifier. Any thread. */
    int getCommandId() const noexcept { return commandId; }

private:
    Controllable* target;
    int commandId;
};

} // namespace control
