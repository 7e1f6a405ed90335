#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A text style value. Message thread. */
class LayoutString : public LayoutSettableProperty
{
public:
    /** A text, unset. */
    explicit LayoutString (const juce::String& defaultValue = {}) : value (defaultValue) {}

    /** The text. */
    const juce::String& getValue() const noexcept { return value; }

    /** Stores the text and marks it set. */
    LayoutString& operator= (const juce::String& newValue)
    {
        value = newValue;
        set = true;
        return *this;
    }

    /** Compares the texts. */
    bool operator== (const LayoutString& other) const noexcept { return value == other.value; }

    /** The text. */
    juce::String toString() const { return value; }

private:
    juce::String value;
};

} // namespace maquillage
