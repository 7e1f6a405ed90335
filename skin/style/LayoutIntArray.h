#pragma once

#include "skin/style/LayoutInt.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A list of integers, written separated by white space ("1 2 3"; a quoted stretch stays one token, and
    each token is read as an integer text, so "1, 2" is 1 and 2). Message thread. */
class LayoutIntArray : public LayoutSettableProperty
{
public:
    /** The integers. */
    const juce::Array<int>& getValue() const noexcept { return values; }

    /** How many integers there are. */
    int size() const noexcept { return values.size(); }

    /** The integer at the index, 0 outside the list. */
    int get (int index) const noexcept { return values[index]; }

    /** Empties the list (the set flag stays). */
    void clear() noexcept { values.clear(); }

    /** Stores the integers and marks the value set. */
    LayoutIntArray& operator= (const juce::Array<int>& newValues)
    {
        values = newValues;
        set = true;
        return *this;
    }

    /** Reads the tokens of the text and marks the value set. */
    LayoutIntArray& operator= (const juce::String& text)
    {
        values.clear();
        juce::StringArray tokens;
        tokens.addTokens (text, " \t\r\n", "\"");

        for (auto& token : tokens)
            values.add (readStyleInteger (token));

        set = true;
        return *this;
    }

    /** Compares the lists. */
    bool operator== (const LayoutIntArray& other) const noexcept { return values == other.values; }

    /** The integers joined by ", ". */
    juce::String toString() const
    {
        juce::StringArray parts;

        for (auto v : values)
            parts.add (juce::String (v));

        return parts.joinIntoString (", ");
    }

private:
    juce::Array<int> values;
};

} // namespace maquillage
