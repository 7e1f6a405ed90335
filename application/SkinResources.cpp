#include "application/SkinResources.h"

#include "application/SkinResourceTable.h"

#include <algorithm>
#include <cstring>

namespace torvane_program
{

const char* getSkinResource (const juce::String& name, int& size)
{
    namespace table = skin_resource_table;
    size = 0;

    const auto hash = static_cast<juce::uint32> (name.hashCode());
    const auto* end = table::byHash + table::count;
    const auto* found = std::lower_bound (table::byHash, end, hash,
                                          [] (const table::HashEntry& entry, juce::uint32 wanted)
                                          { return entry.hash < wanted; });

    // The hash only finds the candidate: a name that is not listed but has a listed name's hash is not it.
    if (found == end || found->hash != hash ||
        std::strcmp (table::names[found->index], name.toRawUTF8()) != 0)
        return nullptr;

    const auto& resource = table::resources[found->index];
    size = resource.size;
    return resource.data;
}

const char* const* getSkinResourceNames()
{
    return skin_resource_table::names;
}

int getNumSkinResources()
{
    return skin_resource_table::count;
}

} // namespace torvane_program
