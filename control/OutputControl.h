#pragma once

#include "control/Control.h"
#include "control/OutputControlBase.h"

#include <cstdint>

namespace control
{

/** An adapter that reads its owner's value: states and value queries come from getValue. */
class OutputControl : public virtual Control, public OutputControlBase
{
public:
    /** An output for values of the kind. Any thread. */
    explicit OutputControl (int32_t valueKind) noexcept : Control (valueKind) {}
};

} // namespace control
