#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** Reads an integer the way the C library's atoi does (leading white space, an optional sign, the digits up
    to the first other character; 0 when there are none), clamped to 32 bits instead of overflowing. Any
    thread. */
int readStyleInteger (const juce::String& text) noexcept;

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

    /** Reads the text as readStyleInteger does and marks it set. */
    LayoutInt& operator= (const juce::String& text) { return *this = readStyleInteger (text); }

    /** Compares values only. */
    bool operator== (const LayoutInt& other) const noexcept { return value == other.value; }

    /** The decimal text. */
    juce::String toString() const { return juce::String (value); }

private:
    int value;
};

} // namespace maquillage
