/*
 * Maps each name to one entry, which may or may not own its source. getDataSource fills a missing
 * name with an owned placeholder, registerDataSource swaps the real source in, and
 * unregisterDataSource takes it out, after which a lookup makes a new placeholder. Saved
 * selections live in a second map, so they outlast the entries.
 */
#include "skin/data/DataSourceRegistry.h"

namespace maquillage
{

DataSourceRegistry& DataSourceRegistry::getInstance()
{
    static DataSourceRegistry registry;
    return registry;
}

DataSource* DataSourceRegistry::getDataSource (const juce::String& uri)
{
    auto found = entries.find (uri);
    if (found != entries.end())
        return found->second.source;

    Entry entry;
    entry.owned = std::make_unique<DataSource> (uri, 0, 0);
    entry.source = entry.owned.get();
    entry.placeholder = true;
    auto* placeholder = entry.source;
    entries.emplace (uri, std::move (entry));
    return placeholder;
}

void DataSourceRegistry::registerDataSource (DataSource* source, bool owning)
{
    if (source == nullptr)
        return;

    const auto uri = source->getUri();
    std::unique_ptr<DataSource> previous;
    auto found = entries.find (uri);
    if (found != entries.end())
    {
        if (found->second.source == source)
            return;
        // Keeps a replaced owned source alive until the method returns, when the new entry is in
        // place.
        previous = std::move (found->second.owned);
        if (found->second.placeholder && previous != nullptr)
            previous->handOverListeners (*source);
        entries.erase (found);
    }

    Entry entry;
    entry.source = source;
    if (owning)
        entry.owned.reset (source);
    entries.emplace (uri, std::move (entry));

    // The items must be in the list by now: a saved 5 changes nothing among three items, and a
    // saved -1 clears the selection.
    const auto saved = savedSelections.find (uri);
    if (source->isPersistent() && saved != savedSelections.end())
        source->setItemSelected (saved->second, true, true);
}

void DataSourceRegistry::unregisterDataSource (DataSource* source)
{
    if (source == nullptr)
        return;
    auto found = entries.find (source->getUri());
    if (found == entries.end() || found->second.source != source)
        return;

    if (source->isPersistent())
        savedSelections[source->getUri()] = source->getSelectedIndex();
    // Without the release, erasing the entry would delete an owned source that the caller still
    // holds.
    found->second.owned.release();
    entries.erase (found);
}

bool DataSourceRegistry::isRegistered (const juce::String& uri) const
{
    auto found = entries.find (uri);
    return found != entries.end() && !found->second.placeholder;
}

} // namespace maquillage
