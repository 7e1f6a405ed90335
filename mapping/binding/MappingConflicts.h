#pragma once

#include "mapping/presets/PresetParameters.h"

#include "control/EventMapping.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace control
{

class EventMappingSet;

/** A mapping that learnt events already drive, as it was found: the mapping, its preset parameters, its
    name and its position among its control's mappings at that moment. */
struct MappingConflict
{
    EventMapping mapping;
    mapping::PresetParameters parameters;
    juce::String name;
    int position = 0;
};

/** Whether two event lists hold the same events (by key) in the same order. */
bool areSameEvents (const std::vector<EventPtr>& a, const std::vector<EventPtr>& b);

/** Whether two mappings are the same one: their events by key, their commands and their parameters. */
bool isSameMapping (const EventMapping& a, const mapping::PresetParameters& aParameters,
                    const EventMapping& b, const mapping::PresetParameters& bParameters);

/** Whether the first commands of two mappings address the same control. */
bool isSameControl (const EventMapping& a, const EventMapping& b);

/** Removes the conflicts from the set. The positions they were found at may have gone stale (a mapping
    was inserted since, or an earlier removal moved them): each is found again by what it is, skipping the
    position installedAt of ownQuery's control (-1: none), and each control's mappings are removed from
    the highest position down. A conflict no longer in the set is skipped. Message thread. */
void removeConflictsByIdentity (EventMappingSet& set, const std::vector<MappingConflict>& conflicts,
                                const EventMapping& ownQuery, int installedAt);

/** The position at which a mapping inserted at position (-1: appended) of ownQuery's control now lies, or
    -1 when nothing is installed. Message thread. */
int installedPosition (const EventMappingSet& set, const EventMapping& ownQuery, int position,
                       bool installed);

} // namespace control
