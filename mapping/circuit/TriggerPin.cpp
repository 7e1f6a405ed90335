/*
 * Implements a pin whose only content is the traversal itself.
 */
#include "mapping/circuit/TriggerPin.h"

namespace mapping
{

bool TriggerPin::canConnect (const ChipPin* target) const
{
    return asAccepted<TriggerPin> (target) != nullptr;
}

// The source is never looked at, so null traverses too.
bool TriggerPin::receive (const ChipPin*)
{
    traverse();
    return true;
}

bool TriggerPin::setValueText (const juce::String&, bool propagate)
{
    // Without propagation the call does nothing.
    if (propagate)
        traverse();
    return true;
}

bool TriggerPin::getValueText (juce::String& text) const
{
    text = juce::String();
    return true;
}

} // namespace mapping
