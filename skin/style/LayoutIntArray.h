#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A list of integers, written "1, 2, 3". Message thread. */
class LayoutIntArray : public LayoutSettableProperty
{
public:
    /** The integers. */
    const juce::Array<int>& getValue() const noexcept { return values; }

    /** Reads comma-separated integers and marks the value set. */
    LayoutIntArray& operator= (const juce::String& text)
    {
        values.clear();
        juce::StringArray parts;
        parts.addTokens (text, ",", "");

        for (auto& part : parts)
            if (part.trim().isNotEmpty())
                values.add (part.trim().getIntValue());

        set = true;
        return *this;
    }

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
