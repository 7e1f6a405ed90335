#include "control/EventMappingSet.h"

namespace control
{

void EventMappingSet::add (const EventMapping& mapping)
{
    mappings.push_back (mapping);
}

int EventMappingSet::count (const ControlAddress& address) const noexcept
{
    int n = 0;

    for (const auto& mapping : mappings)
        if (mapping.targets (address))
            ++n;

    return n;
}

bool EventMappingSet::get (const ControlAddress& address, int index, EventMapping& mapping) const
{
    for (const auto& candidate : mappings)
        if (candidate.targets (address) && index-- == 0)
        {
            mapping = candidate;
            return true;
        }

    return false;
}

} // namespace control
