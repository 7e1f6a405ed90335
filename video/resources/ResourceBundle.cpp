/*
 * Looks up compiled-in resources by a hash of their name and copies them into BuiltInResources.
 * The constructor builds an index of hash and position, sorted for the binary search in lookUp;
 * the entry array itself is neither copied nor owned and must outlive the bundle.
 * installAsBuiltInResources goes over the entries in their array order instead.
 */
#include "video/resources/ResourceBundle.h"

#include "video/resources/BuiltInResources.h"

#include <algorithm>

namespace video
{

namespace
{

    BuiltInResources::Table tableOf (const ResourceBundle& bundle)
    {
        BuiltInResources::Table table;
        table.reserve (bundle.getNumEntries());
        for (std::size_t i = 0; i < bundle.getNumEntries(); ++i)
        {
            const auto& entry = bundle.getEntry (i);
            // The size is passed on so that bytes after a zero are kept.
            table.emplace_back (entry.name, std::string (entry.bytes, entry.size));
        }
        return table;
    }

} // namespace

ResourceBundle::ResourceBundle (const Entry* entriesToUse, std::size_t numEntries)
    : entries (entriesToUse), count (numEntries)
{
    byHash.reserve (count);
    for (std::size_t i = 0; i < count; ++i)
        byHash.emplace_back (hashName (entries[i].name), i);
    std::sort (byHash.begin(), byHash.end());
}

const ResourceBundle& ResourceBundle::getShaders()
{
    static const ResourceBundle bundle (kShaderEntries, kShaderEntryCount);
    return bundle;
}

const ResourceBundle& ResourceBundle::getPictures()
{
    static const ResourceBundle bundle (kPictureEntries, kPictureEntryCount);
    return bundle;
}

std::uint32_t ResourceBundle::hashName (const char* name) noexcept
{
    std::uint32_t h = 0;
    // Unsigned arithmetic wraps at 32 bits; "ab" gives 31 * 97 + 98 = 3105.
    for (const auto* c = name; *c != 0; ++c)
        h = 31u * h + static_cast<std::uint32_t> (static_cast<std::int32_t> (*c));
    return h;
}

const char* ResourceBundle::lookUp (const char* name, std::size_t& size) const noexcept
{
    const auto hash = hashName (name);
    // Index 0 sorts lowest within a hash, so the search lands on the first pair with that hash, if
    // there is one.
    const auto found = std::lower_bound (byHash.begin(), byHash.end(), std::make_pair (hash, std::size_t{0}));
    if (found == byHash.end() || found->first != hash)
    {
        size = 0;
        return nullptr;
    }
    const auto& entry = entries[found->second];
    size = entry.size;
    return entry.bytes;
}

void ResourceBundle::installAsBuiltInResources()
{
    BuiltInResources::install (tableOf (getShaders()), tableOf (getPictures()));
}

void ResourceBundle::getReservedValues (int& a, int& b, int& c, int& d, int& e, int& f) noexcept
{
    a = b = c = d = e = f = 0;
}

} // namespace video
