/*
 * Converts a list of texts to and from one line-feed separated text, and copies whole lists
 * between connected pins.
 */
#include "mapping/circuit/StringArrayPin.h"

namespace mapping
{

bool StringArrayPin::canConnect (const ChipPin* target) const
{
    return asAccepted<StringArrayPin> (target) != nullptr;
}

bool StringArrayPin::receive (const ChipPin* source)
{
    const auto* list = asAccepted<StringArrayPin> (source);
    if (list == nullptr)
        return false;

    setValue (list->items);
    return true;
}

bool StringArrayPin::setValueText (const juce::String& text, bool propagate)
{
    juce::StringArray read;

    // Without this test the loop would turn "" into one empty item.
    if (text.isNotEmpty())
    {
        auto start = text.getCharPointer();
        for (auto p = start;; ++p)
        {
            const auto c = *p;
            // The terminating zero closes an item just as a line feed does, so "a\n\nb" gives "a",
            // "" and "b".
            if (c == '\n' || c == 0)
            {
                read.add (juce::String (start, p));
                if (c == 0)
                    break;
                start = p + 1;
            }
        }
    }

    items = std::move (read);
    if (propagate)
        traverse();
    return true;
}

bool StringArrayPin::getValueText (juce::String& text) const
{
    // A list holding one empty item also writes "", which reads back as no items.
    text = items.joinIntoString ("\n");
    return true;
}

} // namespace mapping
