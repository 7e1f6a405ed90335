#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A text style value. Message thread. */
class LayoutString : public LayoutSettableProperty
{
public:
    /** The text. */
    const juce::String& getValue() const noexcept { return value; }

    /** Stores the text and marks it set. */
    LayoutString& operator= (const juce::String& newValue)
    {
        value = newValue;
        set = true;
        return *this;
    }

    /** The text. */
    juce::String toString() const { return value; }

private:
    juce::String value;
};

} // namespace maquillage
