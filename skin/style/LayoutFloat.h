#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A real style value, 0 by default. A text naming π must be one of "pi", "2*pi", "3*pi/2" or "pi/2"; any
    other text holding "pi" keeps the value. Message thread. */
class LayoutFloat : public LayoutSettableProperty
{
public:
    /** A value, unset. */
    explicit LayoutFloat (float defaultValue = 0.0f) noexcept : value (defaultValue) {}

    /** The value. */
    float getValue() const noexcept { return value; }

    /** Stores the value and marks it set. */
    LayoutFloat& operator= (float newValue) noexcept
    {
        value = newValue;
        set = true;
        return *this;
    }

    /** Reads the text and marks the value set. */
    LayoutFloat& operator= (const juce::String& text)
    {
        if (!text.contains ("pi"))
            return *this = text.getFloatValue();

        static const std::pair<const char*, float> multiples[] = {
            {"pi", juce::MathConstants<float>::pi},
            {"2*pi", juce::MathConstants<float>::twoPi},
            {"3*pi/2", 3.0f * juce::MathConstants<float>::pi / 2.0f},
            {"pi/2", juce::MathConstants<float>::halfPi},
        };

        for (auto& [name, multiple] : multiples)
            if (text == name)
                value = multiple;

        set = true;
        return *this;
    }

    /** Compares values only. */
    bool operator== (const LayoutFloat& other) const noexcept { return value == other.value; }

    /** The decimal text. */
    juce::String toString() const { return juce::String (value); }

private:
    float value;
};

} // namespace maquillage
