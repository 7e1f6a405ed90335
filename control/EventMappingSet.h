#pragma once

#include "control/EventMapping.h"

#include <vector>

namespace control
{

/** The event mappings of one controller mapping, in the order they were added, found by the address their
    commands target. One thread at a time. */
class EventMappingSet
{
public:
    /** Appends a copy of the event mapping. */
    void add (const EventMapping& mapping);

    /** The number of event mappings with a command that targets exactly the address. */
    int count (const ControlAddress& address) const noexcept;

    /** Copies the index-th event mapping (from 0, in the set's order) that targets the address into
        mapping; false, mapping unchanged, when there are not that many. */
    bool get (const ControlAddress& address, int index, EventMapping& mapping) const;

    /** The number of event mappings. */
    int size() const noexcept { return static_cast<int> (mappings.size()); }

private:
    std::vector<EventMapping> mappings;
};

} // namespace control
