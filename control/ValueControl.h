#pragma once

#include "control/InputControl.h"
#include "control/OutputControl.h"

#include <cstdint>

namespace control
{

/** An adapter that both writes and reads its owner's value; one Control part is shared by both sides. */
class ValueControl : public InputControl, public OutputControl
{
public:
    /** A value control for values of the kind. Any thread. */
    explicit ValueControl (int32_t valueKind) noexcept
        : Control (valueKind), InputControl (valueKind), OutputControl (valueKind)
    {
    }
};

} // namespace control
