/*
 * Keeps mappings in a multimap keyed by kind, where equal keys stay in insertion order, so that a
 * kind and an index name one entry.
 */
#include "control/ControllerMappingTable.h"

#include <iterator>

namespace control
{

void ControllerMappingTable::add (const core::Ref<ControllerMapping>& mapping)
{
    // Adding the same mapping twice gives two entries.
    if (mapping.get() != nullptr)
        mappings.emplace (mapping->getKind(), mapping);
}

void ControllerMappingTable::set (const core::Ref<ControllerMapping>& mapping)
{
    if (mapping.get() == nullptr)
        return;

    const auto found = mappings.find (mapping->getKind());

    if (found == mappings.end())
        mappings.emplace (mapping->getKind(), mapping);
    else
        found->second = mapping;
}

void ControllerMappingTable::remove (const ControllerMapping& mapping)
{
    const auto range = mappings.equal_range (mapping.getKind());

    // Compares by address and stops at the first match; the erased iterator must not be advanced.
    for (auto i = range.first; i != range.second; ++i)
        if (i->second.get() == &mapping)
        {
            mappings.erase (i);
            return;
        }
}

core::Ref<ControllerMapping> ControllerMappingTable::get (int32_t kind, int index) const
{
    if (index < 0 || index >= getCount (kind))
        return {};

    // The range check above keeps the step inside the kind's own entries.
    return std::next (mappings.lower_bound (kind), index)->second;
}

int ControllerMappingTable::getCount (int32_t kind) const
{
    return static_cast<int> (mappings.count (kind));
}

} // namespace control
