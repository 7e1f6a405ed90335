#pragma once

#include "skin/layout/SingletonSlot.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** The toolkit colour identifiers a skin may name ("PopupMenu::backgroundColourId"), keyed by the name's
    32-bit hash. Filled once at start-up, read-only afterwards. */
class ColorIdRegistry
{
public:
    /** The one registry, made on first use; never null. Any thread. */
    static ColorIdRegistry& getInstance();

    /** Enters a name's identifier (a later entry of the same name replaces it). Message thread, at start-up. */
    void add (const juce::String& name, int colourId);

    /** Enters every entry of a provider's map (name hash to identifier). Message thread, at start-up. */
    void addAll (const juce::HashMap<int, int>& entries);

    /** Whether the name's hash is known. Any thread once filled. */
    bool contains (const juce::String& name) const { return ids.contains (name.hashCode()); }

    /** The identifier of the name, 0 when unknown. Any thread once filled. */
    int getColourId (const juce::String& name) const { return ids[name.hashCode()]; }

private:
    ColorIdRegistry() = default;

    juce::HashMap<int, int> ids{101};

    static SingletonSlot<ColorIdRegistry>& slot();
};

} // namespace maquillage
