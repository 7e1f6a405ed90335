/*
 * Connecting and receiving apply the same type test, and a refused source or text leaves the
 * stored switch as it was and sends nothing on.
 */
#include "mapping/circuit/LogicPin.h"

namespace mapping
{

bool LogicPin::canConnect (const ChipPin* target) const
{
    return asAccepted<LogicPin> (target) != nullptr;
}

bool LogicPin::receive (const ChipPin* source)
{
    const auto* logic = asAccepted<LogicPin> (source);
    if (logic == nullptr)
        return false;

    setValue (logic->value);
    return true;
}

bool LogicPin::setValueText (const juce::String& text, bool propagate)
{
    // The match is exact, so "On" or "1" is refused.
    if (text != "on" && text != "off")
        return false;

    value = text == "on";
    if (propagate)
        traverse();
    return true;
}

bool LogicPin::getValueText (juce::String& text) const
{
    text = value ? "on" : "off";
    return true;
}

} // namespace mapping
