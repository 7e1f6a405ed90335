#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A list of texts, written separated by "," (pieces kept as written, empty ones too). Message thread. */
class LayoutStringArray : public LayoutSettableProperty
{
public:
    /** The texts. */
    const juce::StringArray& getValue() const noexcept { return values; }

    /** How many texts there are. */
    int size() const noexcept { return values.size(); }

    /** The text at the index, empty outside the list. */
    juce::String get (int index) const { return values[index]; }

    /** Empties the list (the set flag stays). */
    void clear() { values.clear(); }

    /** Reads the pieces of the text and marks the value set. */
    LayoutStringArray& operator= (const juce::String& text)
    {
        values.clear();

        if (text.isNotEmpty())
            values.addTokens (text, ",", "");

        set = true;
        return *this;
    }

    /** Compares the lists. */
    bool operator== (const LayoutStringArray& other) const noexcept { return values == other.values; }

    /** The texts joined by ",". */
    juce::String toString() const { return values.joinIntoString (","); }

private:
    juce::StringArray values;
};

} // namespace maquillage
