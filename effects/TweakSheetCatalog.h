#pragma once

#include "effects/TweakSheetEntry.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace fx
{

/** The built-in presets of each mini effect by effect id, plus a second map of presets the catalogue
    would own (nothing fills it). Filled once by the mini-effect factory; read by the mini-effect slot.
    Main thread. */
class TweakSheetCatalog
{
public:
    /** An empty catalogue. Main thread. */
    TweakSheetCatalog() = default;
    /** Frees the owned presets. Main thread. */
    ~TweakSheetCatalog();
    TweakSheetCatalog (const TweakSheetCatalog&) = delete;
    TweakSheetCatalog& operator= (const TweakSheetCatalog&) = delete;

    /** Registers `count` entries (not owned, outliving the catalogue) for `effectId`; an id already
        present keeps its entries. Main thread. */
    void addBuiltIn (int effectId, TweakSheetEntry* entries, int count);

    /** Offers the first built-in entry named `name` (ids ascending, entries in order). Main thread. */
    void setAvailable (const juce::String& name);
    /** Withdraws the first built-in entry named `name`. Main thread. */
    void setUnavailable (const juce::String& name);

    /** Appends every built-in id in ascending order. Main thread. */
    void listEffectIds (std::vector<int>& ids) const;

    /** The built-in entries of `effectId`, 0 when absent. Main thread. */
    int countBuiltIn (int effectId) const;
    /** The owned entries of `effectId`, 0 when absent. Main thread. */
    int countOwned (int effectId) const;

    /** Built-in entry `index` of `effectId`, or the "invalid" entry for an unknown id or index. Main
        thread. */
    const TweakSheetEntry& builtInEntry (int effectId, int index) const;
    /** Owned entry `index` of `effectId`, or the "invalid" entry. Main thread. */
    const TweakSheetEntry& ownedEntry (int effectId, int index) const;

    /** Frees every owned entry's data and array. Main thread. */
    void clearOwned();

private:
    struct Entries
    {
        TweakSheetEntry* entries = nullptr;
        int count = 0;
    };

    std::map<int, Entries> builtIn;
    std::map<int, Entries> owned;

    void markFirst (const juce::String& name, uint8_t available);
    static const TweakSheetEntry& entryOf (const std::map<int, Entries>& map, int effectId, int index);
    static int countOf (const std::map<int, Entries>& map, int effectId);
};

} // namespace fx
