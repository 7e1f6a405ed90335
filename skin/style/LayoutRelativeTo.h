#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** How a node is placed on one axis: 0 absolute, 1 top, 2 bottom, 3 left, 4 right, 5 center. Message
    thread. */
class LayoutRelativeTo : public LayoutSettableProperty
{
public:
    enum Mode
    {
        absolute = 0,
        top = 1,
        bottom = 2,
        left = 3,
        right = 4,
        center = 5
    };

    /** The mode. */
    int getValue() const noexcept { return value; }

    /** Stores the mode and marks it set. */
    LayoutRelativeTo& operator= (int newValue) noexcept
    {
        value = newValue;
        set = true;
        return *this;
    }

    /** Reads a word ("absolute", "top", "bottom", "left", "right", "center"; others are 0) and marks it
        set. */
    LayoutRelativeTo& operator= (const juce::String& text)
    {
        int mode = 0;

        for (int i = 0; i < 6; ++i)
            if (text == words()[i])
                mode = i;

        return *this = mode;
    }

    /** Compares values only. */
    bool operator== (const LayoutRelativeTo& other) const noexcept { return value == other.value; }

    /** The mode's word, "nothing" for other values. */
    juce::String toString() const { return juce::isPositiveAndBelow (value, 6) ? words()[value] : "nothing"; }

private:
    static const char* const* words() noexcept
    {
        static const char* const names[] = {"absolute", "top", "bottom", "left", "right", "center"};
        return names;
    }

    int value = 0;
};

} // namespace maquillage
