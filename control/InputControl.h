#pragma once

#include "control/Control.h"
#include "control/InputControlBase.h"

#include <cstdint>

namespace control
{

/** An adapter that writes its owner's value: commands reach the owner through setValue. */
class InputControl : public virtual Control, public InputControlBase
{
public:
    /** An input for values of the kind. Any thread. */
    explicit InputControl (int32_t valueKind) noexcept : Control (valueKind) {}
};

} // namespace control
