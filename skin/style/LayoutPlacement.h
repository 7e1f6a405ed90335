#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** Where content sits in its box: 0 "left top" .. 8 "center bottom", 9 "fill". Message thread. */
class LayoutPlacement : public LayoutSettableProperty
{
public:
    /** A placement, unset. */
    explicit LayoutPlacement (int defaultValue = 0) noexcept : value (defaultValue) {}

    /** The placement code. */
    int getValue() const noexcept { return value; }

    /** Stores the code and marks it set. */
    LayoutPlacement& operator= (int newValue) noexcept
    {
        value = newValue;
        set = true;
        return *this;
    }

    /** Reads one of the placement texts ("center" is "center center"); another text keeps the value.
        Marks it set either way. */
    LayoutPlacement& operator= (const juce::String& text)
    {
        const auto word = text == "center" ? juce::String ("center center") : text;

        for (int i = 0; i < kCount; ++i)
            if (word == texts()[i])
                value = i;

        set = true;
        return *this;
    }

    /** Parses the text (as assignment from text). */
    void parse (const juce::String& text) { *this = text; }

    /** Compares values only. */
    bool operator== (const LayoutPlacement& other) const noexcept { return value == other.value; }

    /** The placement as text justification flags ("fill" is centred; other values left top). */
    int toJustification() const noexcept
    {
        static constexpr int flags[] = {9, 33, 17, 10, 34, 18, 12, 36, 20, 36};
        return juce::isPositiveAndBelow (value, kCount) ? flags[value] : 9;
    }

    /** The placement as rectangle placement flags (never resizing, but "fill"; other values left top). */
    int toRectanglePlacement() const noexcept
    {
        static constexpr int flags[] = {777, 801, 785, 778, 802, 786, 780, 804, 788, 128};
        return juce::isPositiveAndBelow (value, kCount) ? flags[value] : 777;
    }

    /** The placement's text, "none" for other values. */
    juce::String toString() const
    {
        return juce::isPositiveAndBelow (value, kCount) ? texts()[value] : "none";
    }

private:
    static constexpr int kCount = 10;

    static const char* const* texts() noexcept
    {
        static const char* const names[] = {"left top",      "left center",  "left bottom", "right top",
                                            "right center",  "right bottom", "center top",  "center center",
                                            "center bottom", "fill"};
        return names;
    }

    int value;
};

} // namespace maquillage
