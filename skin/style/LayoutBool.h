#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A boolean style value with a default. A text "true" or "false" may end in "!", which marks it: a marked
    value survives later unmarked ones in mergeFrom. Any other text is a key description, true while that
    key is held down when the text is read ("!" in front negates it). Message thread. */
class LayoutBool : public LayoutSettableProperty
{
public:
    /** A value with the default, unset. */
    explicit LayoutBool (bool defaultValue = false) noexcept : value (defaultValue) {}

    /** The marked value when marked, else the plain one. */
    bool getValue() const noexcept { return overrides ? overrideValue : value; }

    /** Stores the plain value and marks it set; a marked value keeps answering its mark. */
    LayoutBool& operator= (bool newValue) noexcept
    {
        value = newValue;
        set = true;
        return *this;
    }

    /** Reads a text and marks the value set. */
    LayoutBool& operator= (const juce::String& text);

    /** Takes the other value unless this one is marked and the other is not; marks it set either way. */
    void mergeFrom (const LayoutBool& other) noexcept;

    /** Whether the text ended in "!". */
    bool isOverriding() const noexcept { return overrides; }

    /** Compares the plain values only. */
    bool operator== (const LayoutBool& other) const noexcept { return value == other.value; }

    /** "true" or "false", of getValue. */
    juce::String toString() const { return getValue() ? "true" : "false"; }

private:
    bool value;
    bool overrides = false;
    bool overrideValue = false;
};

} // namespace maquillage
