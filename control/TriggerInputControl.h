#pragma once

#include "control/ControlValue.h"
#include "control/InputControl.h"

namespace control
{

/** An input control of kind Trigger: a control without a value that does one thing when set. Both run on
    the thread that performs the command; the trigger itself takes no lock. */
class TriggerInputControl : public InputControl
{
public:
    /** A Trigger input. Any thread. */
    TriggerInputControl() noexcept
        : Control (ControlValue::Kind::trigger), InputControl (ControlValue::Kind::trigger)
    {
    }

    /** Ignores the value, whatever it is, and fires the trigger once. */
    void setValue (const ControlValue&) override { trigger(); }

    /** Does the control's one thing. */
    virtual void trigger() = 0;
};

} // namespace control
