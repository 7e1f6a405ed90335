#include "control/EventMapping.h"

namespace control
{

EventMapping::EventMapping (const EventMapping& other) : commands (other.commands)
{
    events.reserve (other.events.size());

    for (const auto& event : other.events)
        events.push_back (event->clone());
}

EventMapping& EventMapping::operator= (const EventMapping& other)
{
    if (this != &other)
    {
        EventMapping copy (other);
        *this = std::move (copy);
    }

    return *this;
}

void EventMapping::addEvent (std::unique_ptr<ControllerEvent> event)
{
    if (event != nullptr)
        events.push_back (std::move (event));
}

void EventMapping::addCommand (const ControlCommand& command)
{
    commands.push_back (command);
}

bool EventMapping::targetsModifier() const noexcept
{
    return !commands.empty() && commands.front().getAddress().getSpace() == ControlAddress::Spaces::modifier;
}

bool EventMapping::targets (const ControlAddress& address) const noexcept
{
    for (const auto& command : commands)
        if (command.getAddress() == address)
            return true;

    return false;
}

juce::KeyPress EventMapping::getKeyPress() const
{
    return events.empty() ? juce::KeyPress() : events.front()->getKeyPress();
}

} // namespace control
