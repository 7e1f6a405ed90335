#pragma once

#include "control/ControllerMapping.h"
#include "foundation/core/Ref.h"

#include <cstdint>
#include <map>

namespace control
{

/** The active controller mappings by kind, each kind in the order of insertion. The keyboard and MIDI
    settings pages and the MIDI mapping code change it; it is emptied at shut-down before the mapping
    singletons go. Message thread only. */
class ControllerMappingTable
{
public:
    /** Inserts the mapping under its kind. */
    void add (const core::Ref<ControllerMapping>& mapping);

    /** Replaces the first mapping of the mapping's kind, or inserts it when there is none. */
    void set (const core::Ref<ControllerMapping>& mapping);

    /** Removes the entry that holds this mapping. */
    void remove (const ControllerMapping& mapping);

    /** Empties the table. */
    void clear() { mappings.clear(); }

    /** The index-th mapping of the kind, or null. */
    core::Ref<ControllerMapping> get (int32_t kind, int index) const;

    /** How many mappings of the kind the table holds. */
    int getCount (int32_t kind) const;

private:
    std::multimap<int32_t, core::Ref<ControllerMapping>> mappings;
};

} // namespace control
