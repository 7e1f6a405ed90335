#include "control/ApplicationTriggerInputControl.h"

#include "control/Controllable.h"

#include <juce_events/juce_events.h>

namespace control
{

ApplicationTriggerInputControl::ApplicationTriggerInputControl (Controllable* targetObject,
                                                                int commandIdentifier) noexcept
    : Control (ControlValue::Kind::trigger), target (targetObject), commandId (commandIdentifier)
{
}

void ApplicationTriggerInputControl::trigger()
{
    if (target == nullptr)
        return;

    // Without a message loop nothing could run a posted command: the command then runs at once.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    const bool post = messages != nullptr && !messages->isThisTheMessageThread();
    target->invokeDirectly (commandId, post);
}

} // namespace control
