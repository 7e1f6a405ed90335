#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>

namespace maquillage
{

/** A table of a toolkit's colour-identifier names ("Label::textColourId"), kept as a map from the name's
    32-bit hash to the identifier, for the process-wide colour registry that skins name colours through.
    Message thread. */
class ColorIdProvider
{
public:
    ColorIdProvider() = default;
    virtual ~ColorIdProvider() = default;

    ColorIdProvider (const ColorIdProvider&) = delete;
    ColorIdProvider& operator= (const ColorIdProvider&) = delete;

    /** Enters every name of the provider's toolkit into its map. */
    virtual void fillColourIds() = 0;

    /** The map: name hash to colour identifier. */
    const juce::HashMap<int, int>& getColourIds() const noexcept { return colourIds; }

protected:
    /** Enters the names with their identifiers; a name entered again keeps the later identifier. */
    void add (std::initializer_list<std::pair<const char*, int>> names)
    {
        for (auto& [name, colourId] : names)
            colourIds.set (juce::String (name).hashCode(), colourId);
    }

private:
    juce::HashMap<int, int> colourIds{101};
};

} // namespace maquillage
