#pragma once

#include "control/TriggerInputControl.h"

namespace control
{

/** A trigger control bound to an action of its owner: every value handed to it fires the action. Runs on
    the thread that performs the command. */
template <typename Owner> class TriggerMethodInputControl : public TriggerInputControl
{
public:
    using Action = void (Owner::*)();

    /** Binds the owner's action. Any thread. */
    TriggerMethodInputControl (Owner* ownerObject, Action actionMethod) noexcept
        : Control (ControlValue::Kind::trigger), owner (ownerObject), action (actionMethod)
    {
    }

    /** Fires the action. */
    void trigger() override { (owner->*action)(); }

private:
    Owner* owner;
    Action action;
};

} // namespace control
