#include "settings/StringArrayPropertyValue.h"

#include "foundation/vice/TextHelpers.h"

namespace settings
{

StringArrayPropertyValue::StringArrayPropertyValue (const juce::StringArray& itemsToCopy)
    : items (itemsToCopy)
{
}

CustomPropertyValue* StringArrayPropertyValue::clone() const
{
    return new StringArrayPropertyValue (items);
}

void StringArrayPropertyValue::fromString (const juce::String& text)
{
    items.clear();
    vice::tokenize (items, text, true, false);
}

juce::String StringArrayPropertyValue::toString() const
{
    juce::StringArray written;

    for (const auto& item : items)
    {
        // Quoting every item the reader would split (not only those with a space), and the empty item,
        // keeps tabs, line breaks and a single empty item intact through a write and a read.
        const bool needsQuotes = item.isEmpty() || item.containsAnyOf (" \t\n\r");
        written.add (needsQuotes ? "\"" + item + "\"" : item);
    }

    return written.joinIntoString (" ");
}

const CustomPropertyValue& StringArrayPropertyValue::getEmptyValue() const
{
    static const StringArrayPropertyValue empty;
    return empty;
}

} // namespace settings
