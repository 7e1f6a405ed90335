/*
 * Hands a text on unparsed, so setting or getting it as text always succeeds; only a source of
 * another kind is refused.
 */
#include "mapping/circuit/StringPin.h"

namespace mapping
{

bool StringPin::canConnect (const ChipPin* target) const
{
    return asAccepted<StringPin> (target) != nullptr;
}

bool StringPin::receive (const ChipPin* source)
{
    const auto* string = asAccepted<StringPin> (source);
    if (string == nullptr)
        return false;

    setValue (string->text);
    return true;
}

bool StringPin::setValueText (const juce::String& newText, bool propagate)
{
    // Stored before traversing, so that whatever the traversal reaches finds the new text.
    text = newText;
    if (propagate)
        traverse();
    return true;
}

bool StringPin::getValueText (juce::String& out) const
{
    out = text;
    return true;
}

} // namespace mapping
