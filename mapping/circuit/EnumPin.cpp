/*
 * Keeps a selected index into a list of texts. Connections pass on the bare index, whereas setting
 * by text looks up the item.
 */
#include "mapping/circuit/EnumPin.h"

namespace mapping
{

void EnumPin::addItem (const juce::String& item)
{
    items.add (item);
    // An index stored before the first item was added is kept, unless it is -1.
    if (index == -1)
        index = 0;
}

bool EnumPin::canConnect (const ChipPin* target) const
{
    return asAccepted<EnumPin> (target) != nullptr;
}

bool EnumPin::receive (const ChipPin* source)
{
    const auto* choice = asAccepted<EnumPin> (source);
    // Only the upper bound is checked: with 3 items, index 3 is refused but -1 passes and clears
    // the selection.
    if (choice == nullptr || choice->index >= items.size())
        return false;

    setIndex (choice->index);
    return true;
}

bool EnumPin::setValueText (const juce::String& text, bool propagate)
{
    const int found = text.isEmpty() ? 0 : items.indexOf (text);
    if (found < 0)
        return false;

    index = found;
    if (propagate)
        traverse();
    return true;
}

bool EnumPin::getValueText (juce::String& text) const
{
    text = items[index];
    return true;
}

} // namespace mapping
