/*
 * Keeps the two resource tables behind one shared pointer guarded by a mutex. install swaps in a
 * new pair, and each getter takes its own reference through current() and searches without holding
 * the lock, so a reader finishes on the pair it began with.
 */
#include "video/resources/BuiltInResources.h"

#include <mutex>

namespace video
{

namespace
{

    struct Tables
    {
        BuiltInResources::Table texts, images;
    };

    std::mutex tablesMutex;
    // Starts as an empty pair, so lookups before the first install find nothing.
    std::shared_ptr<const Tables> installed = std::make_shared<Tables>();

    std::shared_ptr<const Tables> current()
    {
        const std::lock_guard<std::mutex> hold (tablesMutex);
        return installed;
    }

    std::string lookUp (const BuiltInResources::Table& table, const std::string& name)
    {
        // A linear search: if a name occurs twice, the first entry wins.
        for (const auto& [key, bytes] : table)
            if (key == name)
                return bytes;
        return {};
    }

    std::vector<std::string> namesOf (const BuiltInResources::Table& table)
    {
        std::vector<std::string> names;
        names.reserve (table.size());
        for (const auto& entry : table)
            names.push_back (entry.first);
        return names;
    }

} // namespace

void BuiltInResources::install (Table texts, Table images)
{
    // Built before the lock is taken, so readers do not wait for it.
    auto tables = std::make_shared<Tables> (Tables{std::move (texts), std::move (images)});
    const std::lock_guard<std::mutex> hold (tablesMutex);
    installed = std::move (tables);
}

std::string BuiltInResources::getText (const std::string& name)
{
    return lookUp (current()->texts, name);
}

std::string BuiltInResources::getImage (const std::string& name)
{
    return lookUp (current()->images, name);
}

std::vector<std::string> BuiltInResources::getTextNames()
{
    return namesOf (current()->texts);
}

std::vector<std::string> BuiltInResources::getImageNames()
{
    return namesOf (current()->images);
}

} // namespace video
