#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A boolean style value with a default. A text "true" or "false" may end in "!" (it then overrides);
    any other text is kept as a key description. Message thread. */
class LayoutBool : public LayoutSettableProperty
{
public:
    /** A value with the default, unset. */
    explicit LayoutBool (bool defaultValue = false) noexcept : value (defaultValue) {}

    /** The effective value. */
    bool getValue() const noexcept { return value; }

    /** Stores the value and marks it set. */
    LayoutBool& operator= (bool newValue) noexcept
    {
        value = newValue;
        set = true;
        return *this;
    }

    /** Reads a text and marks the value set. */
    LayoutBool& operator= (const juce::String& text)
    {
        auto word = text.trim();
        overrides = word.endsWithChar ('!');

        if (overrides)
            word = word.dropLastCharacters (1).trim();

        if (word == "true" || word == "false")
        {
            value = word == "true";
            keyDescription.clear();
        }
        else
        {
            keyDescription = text;
        }

        set = true;
        return *this;
    }

    /** Whether the text ended in "!". */
    bool isOverriding() const noexcept { return overrides; }

    /** The text when it was no boolean word. */
    const juce::String& getKeyDescription() const noexcept { return keyDescription; }

    /** "true" or "false". */
    juce::String toString() const { return value ? "true" : "false"; }

private:
    bool value;
    bool overrides = false;
    juce::String keyDescription;
};

} // namespace maquillage
