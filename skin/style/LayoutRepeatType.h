#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** How a background picture repeats: 0 "no-repeat", 1 "repeat", 2 "repeat-x", 3 "repeat-y", 4 "sliced-x",
    5 "sliced-y". Message thread. */
class LayoutRepeatType : public LayoutSettableProperty
{
public:
    /** The repetition code. */
    int getValue() const noexcept { return value; }

    /** Stores the code and marks it set. */
    LayoutRepeatType& operator= (int newValue) noexcept
    {
        value = newValue;
        set = true;
        return *this;
    }

    /** Reads one of the six words (another text gives 0) and marks it set. */
    LayoutRepeatType& operator= (const juce::String& text)
    {
        int code = 0;

        for (int i = 0; i < kCount; ++i)
            if (text == words()[i])
                code = i;

        return *this = code;
    }

    /** Parses the text (as assignment from text). */
    void parse (const juce::String& text) { *this = text; }

    /** Compares values only. */
    bool operator== (const LayoutRepeatType& other) const noexcept { return value == other.value; }

    /** The code's word, "no-repeat" for other values. */
    juce::String toString() const
    {
        return juce::isPositiveAndBelow (value, kCount) ? words()[value] : "no-repeat";
    }

private:
    static constexpr int kCount = 6;

    static const char* const* words() noexcept
    {
        static const char* const names[] = {"no-repeat", "repeat",   "repeat-x",
                                            "repeat-y",  "sliced-x", "sliced-y"};
        return names;
    }

    int value = 0;
};

} // namespace maquillage
