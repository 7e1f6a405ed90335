#pragma once

#include "settings/MonomorphicPropertyValue.h"

#include <juce_graphics/juce_graphics.h>

namespace settings
{

/** A custom payload holding a colour, written as its ARGB number in lower-case hexadecimal without
    leading zeros. One thread at a time. */
class ColourPropertyValue : public MonomorphicPropertyValue<ColourPropertyValue>
{
public:
    static constexpr const char* typeName = "Colour";

    /** Opaque black. Any thread. */
    ColourPropertyValue() = default;

    /** The colour. Any thread. */
    explicit ColourPropertyValue (juce::Colour initialColour) noexcept : colour (initialColour) {}

    /** A new copy owned by the caller. Owner's thread. */
    CustomPropertyValue* clone() const override;

    /** The number that the text's hexadecimal digits give, other characters skipped, wrapping at 32 bits:
        the last eight digits decide. Owner's thread. */
    void fromString (const juce::String& text) override;

    /** The ARGB number in hexadecimal: "ff000000" for opaque black, "0" for transparent black. Owner's
        thread. */
    juce::String toString() const override;

    /** The process-wide opaque black. Any thread. */
    const CustomPropertyValue& getEmptyValue() const override;

    juce::Colour colour{0xff000000};

private:
    JUCE_LEAK_DETECTOR (ColourPropertyValue)
};

} // namespace settings
