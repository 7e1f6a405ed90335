#include "control/ApplicationTriggerInputControl.h"

#include "control/ControlValue.h"
#include "control/Controllable.h"

namespace control
{

ApplicationTriggerInputControl::ApplicationTriggerInputControl (Controllable* targetObject,
                                                                int commandIdentifier) noexcept
    : Control (ControlValue::Kind::trigger), InputControl (ControlValue::Kind::trigger),
      target (targetObject), commandId (commandIdentifier)
{
}

void ApplicationTriggerInputControl::setValue (const ControlValue&)
{
    if (target != nullptr)
        target->invokeDirectly (commandId, false);
}

} // namespace control
