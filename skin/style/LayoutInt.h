#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** An integer style value, 0 by default. Message thread. */
class LayoutInt : public LayoutSettableProperty
{
public:
    /** A value, unset. */
    explicit LayoutInt (int defaultValue = 0) noexcept : value (defaultValue) {}

    /** The value. */
    int getValue() const noexcept { return value; }

    /** Stores the value and marks it set. */
    LayoutInt& operator= (int newValue) noexcept
    {
        value = newValue;
        set = true;
        return *this;
    }

    /** Reads the integer value of the text and marks it set. */
    LayoutInt& operator= (const juce::String& text) { return *this = text.trim().getIntValue(); }

    /** Compares values only. */
    bool operator!= (const LayoutInt& other) const noexcept { return value != other.value; }

    /** The decimal text. */
    juce::String toString() const { return juce::String (value); }

private:
    int value;
};

} // namespace maquillage
