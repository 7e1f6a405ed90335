#pragma once

#include "control/Control.h"
#include "control/ControlInfo.h"
#include "control/ControlValue.h"
#include "foundation/core/Ref.h"

namespace control
{

/** One catalogue record: the description of a control, the adapter that reads or writes its owner (null
    for a control that only reports events) and a value of the control's kind. A copy takes one more
    reference on the adapter. A plain record; any thread on its own copy. */
class ControlEntry
{
public:
    /** The description. */
    ControlInfo info;

    /** The adapter, or null. */
    core::Ref<Control> control;

    /** The value the entry was catalogued with: the default of the control's kind, or no kind. */
    ControlValue value;
};

} // namespace control
