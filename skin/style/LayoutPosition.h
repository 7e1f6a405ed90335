#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A position or size of the skin's box model: a number in a unit, with the layout pass that wrote it.
    Units: 0 pixels, 1 percent (value -1: auto), 2 children (-3), 3 text (-2), 4 percent of the own other
    axis ("W" or "H"), 5 percent of the window's width ("VW"), 6 of its height ("VH"). Message thread. */
class LayoutPosition : public LayoutSettableProperty
{
public:
    enum Unit
    {
        unitPixels = 0,
        unitPercent = 1,
        unitChildren = 2,
        unitText = 3,
        unitOwnOther = 4,
        unitWindowWidth = 5,
        unitWindowHeight = 6
    };

    /** The special values a size resolves to. */
    static constexpr int kAuto = -1;
    static constexpr int kText = -2;
    static constexpr int kChildren = -3;

    /** 0 pixels, unset. */
    LayoutPosition() = default;

    /** Reads the text; an empty one leaves 0 pixels, unset. */
    explicit LayoutPosition (const juce::String& text) { *this = text; }

    /** The unit kind. */
    int getUnit() const noexcept { return unit; }

    /** Whether the unit is not pixels. */
    bool isRelative() const noexcept { return unit != unitPixels; }

    /** Whether the unit is pixels. */
    bool isAbsolute() const noexcept { return unit == unitPixels; }

    /** Whether the value asks the solver's automatic size (percent, -1). */
    bool isAuto() const noexcept { return unit == unitPercent && value == kAuto; }

    /** Whether a size in the own other axis's unit was written with "H" (the text painter reads it). */
    bool isRelativeToHeight() const noexcept { return heightRelative; }

    /** The number, whatever the unit. */
    int getValue() const noexcept { return value; }

    /** The number, whatever the unit. */
    operator int() const noexcept { return value; }

    /** Stores the number, keeps the unit and marks it set. */
    LayoutPosition& operator= (int newValue) noexcept
    {
        value = newValue;
        set = true;
        return *this;
    }

    /** Reads a text ("50%", "auto", "children", "text", "20W", "10VH", "12px", "12"); an empty one changes
        nothing. */
    LayoutPosition& operator= (const juce::String& text);

    /** Compares the numbers only: "50%" equals "50". */
    bool operator== (const LayoutPosition& other) const noexcept { return value == other.value; }

    /** The pass that wrote the value, -1 before any. */
    int getLayoutPass() const noexcept { return pass; }

    /** Stamps the value with a pass. */
    void setLayoutPass (int newPass) noexcept { pass = newPass; }

    /** The text form. */
    juce::String toString() const;

private:
    int unit = unitPixels;
    bool heightRelative = false;
    int value = 0;
    int pass = -1;
};

} // namespace maquillage
