/*
 * Converts a pair of integers to and from "first,second" text; toString output reads back through
 * fromString as the same pair.
 */
#include "settings/IntPairPropertyValue.h"

namespace settings
{

CustomPropertyValue* IntPairPropertyValue::clone() const
{
    return new IntPairPropertyValue (first, second);
}

void IntPairPropertyValue::fromString (const juce::String& text)
{
    // Splits at the first comma only: "12,34" gives 12 and 34, "7" gives 0 and 7.
    const int comma = text.indexOfChar (',');

    if (comma < 0)
    {
        first = 0;
        second = text.getIntValue();
        return;
    }

    first = text.substring (0, comma).getIntValue();
    second = text.substring (comma + 1).getIntValue();
}

juce::String IntPairPropertyValue::toString() const
{
    return juce::String (first) + "," + juce::String (second);
}

const CustomPropertyValue& IntPairPropertyValue::getEmptyValue() const
{
    static const IntPairPropertyValue empty;
    return empty;
}

} // namespace settings
