#pragma once

#include "skin/layout/SingletonSlot.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace maquillage
{

/** The toolkit colour identifiers a skin may name ("PopupMenu::backgroundColourId"), keyed by the name's
    32-bit hash. Filled once at start-up, read-only afterwards. */
class ColorIdRegistry
{
public:
    /** The one registry, made on first use; never null. Any thread. */
    static ColorIdRegistry& getInstance();

    /** Deletes the registry under its creation lock, so that no getInstance races the deletion; a later
        getInstance makes an empty one. Program shut-down, message thread. */
    static void deleteInstance();

    /** Enters a name's identifier (a later entry of the same name replaces it). Message thread, at start-up.
     */
    void add (const juce::String& name, int colourId);

    /** Enters every entry of a provider's map (name hash to identifier). Message thread, at start-up. */
    void addAll (const juce::HashMap<int, int>& entries);

    /** Whether the name's hash is known. Any thread once filled. */
    bool contains (const juce::String& name) const { return ids.contains (name.hashCode()); }

    /** The identifier of the name, 0 when unknown. Any thread once filled. */
    int getColourId (const juce::String& name) const { return ids[name.hashCode()]; }

    /** Every (name hash, identifier) entry, in ascending hash order. Any thread once filled. */
    std::vector<std::pair<int, int>> getEntries() const;

private:
    ColorIdRegistry() = default;

    juce::HashMap<int, int> ids{101};

    static SingletonSlot<ColorIdRegistry>& slot();
};

} // namespace maquillage
