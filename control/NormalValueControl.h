#pragma once

#include "control/ControlValue.h"
#include "control/ValueControl.h"

namespace control
{

/** A value control of a Normal value (0 to 1). Commands for it go through the control centre's soft
    take-over (see Controlled::applyCommand), which reads the value with getValue and writes it with
    setValue. */
class NormalValueControl : public ValueControl
{
public:
    /** A Normal value control. Any thread. */
    NormalValueControl() noexcept
        : Control (ControlValue::Kind::normal), ValueControl (ControlValue::Kind::normal)
    {
    }
};

} // namespace control
