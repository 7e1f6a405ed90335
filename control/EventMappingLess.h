#pragma once

#include "control/EventMapping.h"

namespace control
{

/** The order of mappings by target: fewer commands first; with equal numbers, two mappings without
    commands are equivalent, otherwise the first commands decide. Later commands and the events take no
    part. Any thread. */
struct EventMappingLess
{
    bool operator() (const EventMapping& a, const EventMapping& b) const
    {
        if (a.getCommandCount() != b.getCommandCount())
            return a.getCommandCount() < b.getCommandCount();

        if (a.getCommandCount() == 0)
            return false;

        return a.getCommands().front() < b.getCommands().front();
    }
};

} // namespace control
