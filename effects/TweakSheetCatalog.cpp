/*
 * Keeps two maps from effect id to a preset list, one built-in and one owned, with shared lookup
 * helpers. Built-in lists are only borrowed, though their availability flags are written in place;
 * owned lists are freed here.
 */
#include "effects/TweakSheetCatalog.h"

namespace fx
{

TweakSheetCatalog::~TweakSheetCatalog()
{
    clearOwned();
}

void TweakSheetCatalog::addBuiltIn (int effectId, TweakSheetEntry* entries, int count)
{
    // emplace keeps the first list given for an id; a second one is ignored.
    builtIn.emplace (effectId, Entries{entries, count});
}

void TweakSheetCatalog::markFirst (const juce::String& name, uint8_t available)
{
    // Searches in ascending id order and stops at the first match, so a later preset of the same
    // name keeps its flag.
    for (auto& [id, list] : builtIn)
        for (int i = 0; i < list.count; ++i)
            if (list.entries[i].getName() == name)
            {
                list.entries[i].available = available;
                return;
            }
}

void TweakSheetCatalog::setAvailable (const juce::String& name)
{
    markFirst (name, 1);
}

void TweakSheetCatalog::setUnavailable (const juce::String& name)
{
    markFirst (name, 0);
}

void TweakSheetCatalog::listEffectIds (std::vector<int>& ids) const
{
    for (const auto& [id, list] : builtIn)
        ids.push_back (id);
}

int TweakSheetCatalog::countOf (const std::map<int, Entries>& map, int effectId)
{
    const auto found = map.find (effectId);
    return found != map.end() ? found->second.count : 0;
}

const TweakSheetEntry& TweakSheetCatalog::entryOf (const std::map<int, Entries>& map, int effectId, int index)
{
    const auto found = map.find (effectId);
    // An unknown id or an index outside the list gives the shared invalid entry, so callers always
    // get a valid reference.
    if (found == map.end() || index < 0 || index >= found->second.count)
        return TweakSheetEntry::invalid();
    return found->second.entries[index];
}

int TweakSheetCatalog::countBuiltIn (int effectId) const
{
    return countOf (builtIn, effectId);
}

int TweakSheetCatalog::countOwned (int effectId) const
{
    return countOf (owned, effectId);
}

const TweakSheetEntry& TweakSheetCatalog::builtInEntry (int effectId, int index) const
{
    return entryOf (builtIn, effectId, index);
}

const TweakSheetEntry& TweakSheetCatalog::ownedEntry (int effectId, int index) const
{
    return entryOf (owned, effectId, index);
}

void TweakSheetCatalog::clearOwned()
{
    for (auto& [id, list] : owned)
    {
        // Each entry's data goes before the array that holds its pointer; both must come from
        // new[].
        for (int i = 0; i < list.count; ++i)
            delete[] list.entries[i].data;
        delete[] list.entries;
    }
    owned.clear();
}

} // namespace fx
