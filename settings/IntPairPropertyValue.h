#pragma once

#include "settings/MonomorphicPropertyValue.h"

namespace settings
{

/** A custom payload holding two integers (a window position or size), written "first,second". One thread
    at a time. */
class IntPairPropertyValue : public MonomorphicPropertyValue<IntPairPropertyValue>
{
public:
    static constexpr const char* typeName = "IntPair";

    /** (0, 0). Any thread. */
    IntPairPropertyValue() = default;

    /** The two integers. Any thread. */
    IntPairPropertyValue (int firstValue, int secondValue) noexcept : first (firstValue), second (secondValue)
    {
    }

    /** A new copy owned by the caller. Owner's thread. */
    CustomPropertyValue* clone() const override;

    /** The text before the first comma gives the first integer, the text after it the second (leading
        digits with an optional sign, 0 without any); without a comma the first is 0 and the whole text
        gives the second. Owner's thread. */
    void fromString (const juce::String& text) override;

    /** The two integers in decimal joined by a comma, without blanks. Owner's thread. */
    juce::String toString() const override;

    /** The process-wide (0, 0). Any thread. */
    const CustomPropertyValue& getEmptyValue() const override;

    int first = 0;
    int second = 0;

private:
    JUCE_LEAK_DETECTOR (IntPairPropertyValue)
};

} // namespace settings
