/*
 * Turns a colour into hexadecimal ARGB text and back, so that what toString() writes, fromString()
 * reads as the same colour.
 */
#include "settings/ColourPropertyValue.h"

namespace settings
{

CustomPropertyValue* ColourPropertyValue::clone() const
{
    return new ColourPropertyValue (colour);
}

void ColourPropertyValue::fromString (const juce::String& text)
{
    juce::uint32 argb = 0;

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());

        // Earlier digits move up four bits: "#ff8000" gives 0x00ff8000, fully transparent for want
        // of alpha digits.
        if (digit >= 0)
            argb = (argb << 4) | static_cast<juce::uint32> (digit);
    }

    colour = juce::Colour (argb);
}

juce::String ColourPropertyValue::toString() const
{
    // Widening the unsigned number adds no sign bits.
    return juce::String::toHexString (static_cast<juce::int64> (colour.getARGB()));
}

const CustomPropertyValue& ColourPropertyValue::getEmptyValue() const
{
    static const ColourPropertyValue opaqueBlack;
    return opaqueBlack;
}

} // namespace settings
