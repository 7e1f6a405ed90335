#pragma once

#include "control/ControlValue.h"
#include "control/InputControl.h"

namespace control
{

/** An input control of kind Trigger bound to an action of its owner: every value handed to it fires the
    action. setValue runs on the thread that performs the command. */
template <typename Owner> class TriggerMethodInputControl : public InputControl
{
public:
    using Action = void (Owner::*)();

    /** Binds the owner's action. Any thread. */
    TriggerMethodInputControl (Owner* ownerObject, Action actionMethod) noexcept
        : Control (ControlValue::Kind::trigger), InputControl (ControlValue::Kind::trigger),
          owner (ownerObject), action (actionMethod)
    {
    }

    /** Fires the action. */
    void setValue (const ControlValue&) override { (owner->*action)(); }

private:
    Owner* owner;
    Action action;
};

} // namespace control
