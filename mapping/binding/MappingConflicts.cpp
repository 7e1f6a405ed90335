/*
 * Compares mappings by content and deletes conflicts whose recorded positions may no longer hold.
 * The removal works in two passes: it first locates the conflicts while the set is still
 * unchanged, then removes what it located from the highest position down.
 */
#include "mapping/binding/MappingConflicts.h"

#include "control/EventMappingSet.h"

#include <algorithm>

namespace control
{

bool areSameEvents (const std::vector<EventPtr>& a, const std::vector<EventPtr>& b)
{
    // Lists of different length are unequal. Two empty pointers match, an empty and a filled one
    // do not, and the key is read only when both are filled.
    return std::equal (a.begin(), a.end(), b.begin(), b.end(),
                       [] (const EventPtr& x, const EventPtr& y)
                       { return x.isEmpty() == y.isEmpty() && (x.isEmpty() || x->getKey() == y->getKey()); });
}

bool isSameControl (const EventMapping& a, const EventMapping& b)
{
    // A mapping without commands shares its control with none, not even with another such mapping,
    // and its first command is never asked for.
    return a.getCommandCount() > 0 && b.getCommandCount() > 0 &&
           a.getFirstCommand().getAddress() == b.getFirstCommand().getAddress();
}

bool isSameMapping (const EventMapping& a, const mapping::PresetParameters& aParameters,
                    const EventMapping& b, const mapping::PresetParameters& bParameters)
{
    return areSameEvents (a.getEvents(), b.getEvents()) && a.getCommands() == b.getCommands() &&
           aParameters == bParameters;
}

int installedPosition (const EventMappingSet& set, const EventMapping& ownQuery, int position, bool installed)
{
    if (!installed)
        return -1;

    // With 3 mappings, position 5 is held to 2 and -1 gives 2, the last one; with no mappings the
    // result is -1.
    const int count = set.getMappingCount (ownQuery);
    return position >= 0 ? std::min (position, count - 1) : count - 1;
}

void removeConflictsByIdentity (EventMappingSet& set, const std::vector<MappingConflict>& conflicts,
                                const EventMapping& ownQuery, int installedAt)
{
    struct Found
    {
        // Points into the caller's conflicts, which must stay unchanged until the removals below
        // are done.
        const EventMapping* query;
        int position;
    };
    std::vector<Found> found;

    for (const auto& conflict : conflicts)
    {
        const auto ownControl = isSameControl (conflict.mapping, ownQuery);
        const auto count = set.getMappingCount (conflict.mapping);

        for (int p = 0; p < count; ++p)
        {
            // The newly installed mapping can equal a conflict in every compared respect, so its
            // position alone keeps it from being removed in the conflict's place.
            if (ownControl && p == installedAt)
                continue;

            // Two identical conflicts must claim two positions, or the second removal at the same
            // position would hit a neighbour. Positions count per control, so the same number
            // under another control is no clash.
            const bool taken =
                std::any_of (found.begin(), found.end(),
                             [&] (const Found& f)
                             { return f.position == p && isSameControl (*f.query, conflict.mapping); });
            if (taken)
                continue;

            EventMapping current;
            mapping::PresetParameters currentParameters;
            set.getMapping (conflict.mapping, p, current);
            set.getMappingParameters (current, p, currentParameters);

            if (isSameMapping (current, currentParameters, conflict.mapping, conflict.parameters))
            {
                found.push_back ({&conflict.mapping, p});
                break;
            }
        }
    }

    // Removing position 1 before 3 would move the latter to 2 and make the stored number wrong.
    std::stable_sort (found.begin(), found.end(),
                      [] (const Found& a, const Found& b) { return a.position > b.position; });

    for (const auto& f : found)
        set.removeMapping (*f.query, f.position);
}

} // namespace control
