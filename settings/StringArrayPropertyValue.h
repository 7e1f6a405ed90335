#pragma once

#include "settings/MonomorphicPropertyValue.h"

namespace settings
{

/** A custom payload holding a list of texts, written as one line: items joined by spaces, an item with
    a separator in it (or an empty one) between double quotes. One thread at a time. */
class StringArrayPropertyValue : public MonomorphicPropertyValue<StringArrayPropertyValue>
{
public:
    static constexpr const char* typeName = "StringArray";

    /** An empty list. Any thread. */
    StringArrayPropertyValue() = default;

    /** A copy of the items. Any thread. */
    explicit StringArrayPropertyValue (const juce::StringArray& itemsToCopy);

    /** A new copy owned by the caller. Owner's thread. */
    CustomPropertyValue* clone() const override;

    /** Replaces the items by those of the text: separators are space, line feed, carriage return and tab;
        double quotes keep separators inside an item and are removed. Owner's thread. */
    void fromString (const juce::String& text) override;

    /** The items joined by spaces; an item holding a separator, or empty, is enclosed in double quotes.
        Nothing is escaped. Owner's thread. */
    juce::String toString() const override;

    /** The process-wide empty list. Any thread. */
    const CustomPropertyValue& getEmptyValue() const override;

    /** The items. Owner's thread. */
    const juce::StringArray& getItems() const noexcept { return items; }

private:
    juce::StringArray items;

    JUCE_LEAK_DETECTOR (StringArrayPropertyValue)
};

} // namespace settings
