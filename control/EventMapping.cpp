/*
 * Edits the event and command lists of a mapping and answers questions about its first command,
 * which stands for the whole mapping. Catalogue lookups go through the ControlCenter passed to
 * each call; the mapping keeps no pointer to it. The queries test for an empty command list before
 * they touch its front element.
 */
#include "control/EventMapping.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"

#include <algorithm>

namespace control
{

void EventMapping::clear()
{
    events.clear();
    commands.clear();
    outputMapping = false;
}

void EventMapping::addEvent (const EventPtr& event)
{
    if (!event.isEmpty())
        events.push_back (event);
}

void EventMapping::addCommand (const ControlCommand& command)
{
    commands.push_back (command);
}

void EventMapping::removeCommand (const ControlCommand& command)
{
    // Only the first match goes: removing A from A, B, A leaves B, A, and B is then the command
    // that the first-command queries look at.
    const auto found = std::find (commands.begin(), commands.end(), command);

    if (found != commands.end())
        commands.erase (found);
}

bool EventMapping::targetsModifier() const noexcept
{
    return !commands.empty() && commands.front().getAddress().getSpace() == ControlAddress::Spaces::modifier;
}

bool EventMapping::hasCatalogName (const ControlCenter& centre) const
{
    return !commands.empty() && centre.getControlName (commands.front().getAddress()).isNotEmpty();
}

void EventMapping::expandByName (const ControlCenter& centre)
{
    if (commands.empty())
        return;

    const auto first = commands.front().getAddress();
    const auto name = centre.getControlName (first);

    // Without a name there is no group: every unnamed control would otherwise count as its member.
    if (name.isEmpty())
        return;

    // The new commands are built from addresses alone, so actions held before are lost, and the
    // first member found becomes the new first command.
    const auto members = centre.findControlsByName (first.getDevice(), name);
    commands.clear();

    for (const auto& member : members)
        commands.emplace_back (member);
}

bool EventMapping::isAlertControl (const ControlCenter& centre) const
{
    ControlInfo info;
    // The fields of info are read only once the lookup has succeeded.
    return !commands.empty() && centre.getControlInfo (commands.front().getAddress(), info) &&
           info.alertSound;
}

juce::String EventMapping::describeControl (const ControlCenter& centre) const
{
    ControlInfo info;

    if (commands.empty() || !centre.getControlInfo (commands.front().getAddress(), info))
        return {};

    return info.label.isNotEmpty() ? info.label : info.name;
}

} // namespace control
