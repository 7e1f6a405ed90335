#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

/** The base colour of a text: 8 or 6 hexadecimal digits (AARRGGBB, RRGGBB) or "0x" and 8, "#" and up to
    six digits, "rgb(r, g, b)" (or percentages), else a colour name (opaque white when unknown). Any
    thread. */
juce::Colour parseColour (const juce::String& text);

/** The most functions a colour expression may nest. */
constexpr int kMaxColourNesting = 32;

/** The longest colour expression, in characters. */
constexpr int kMaxColourExpressionLength = 1024;

/** A colour text, possibly wrapped in "darker(", "brighter(", "contrasting(", "withHue(",
    "withSaturation(", "withBrightness(", "withRotatedHue(", "withMultipliedSaturation(" or
    "withMultipliedBrightness(" with its amount after a ","; the wrappers nest, up to kMaxColourNesting
    deep. A deeper or longer text (kMaxColourExpressionLength) is malformed: opaque white. Read in time
    linear in the text's length. Any thread. */
juce::Colour parseColourExpression (const juce::String& text);

/** A colour style value, transparent black by default. Message thread. */
class LayoutColor : public LayoutSettableProperty
{
public:
    /** A colour, unset. */
    explicit LayoutColor (juce::Colour defaultColour = {}) noexcept : colour (defaultColour) {}

    /** The colour. */
    juce::Colour getColour() const noexcept { return colour; }

    /** Stores the colour and marks it set. */
    LayoutColor& operator= (juce::Colour newColour) noexcept
    {
        colour = newColour;
        set = true;
        return *this;
    }

    /** Reads a colour expression and marks it set. */
    LayoutColor& operator= (const juce::String& text) { return *this = parseColourExpression (text); }

    /** Compares the ARGB values only. */
    bool operator== (const LayoutColor& other) const noexcept { return colour == other.colour; }

    /** The colour as 8 upper-case hexadecimal digits (AARRGGBB). */
    juce::String toString() const { return colour.toDisplayString (true); }

private:
    juce::Colour colour;
};

} // namespace maquillage
