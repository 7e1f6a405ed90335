/*
 * Carries a key combination from pin to pin: receive copies the source's event through setEvent,
 * which stores it and traverses to pass the change on.
 */
#include "mapping/keyboard/KeyboardEventPin.h"

namespace control
{

bool KeyboardEventPin::canConnect (const mapping::ChipPin* target) const
{
    return asAccepted<KeyboardEventPin> (target) != nullptr;
}

bool KeyboardEventPin::receive (const mapping::ChipPin* source)
{
    const auto* pin = asAccepted<KeyboardEventPin> (source);
    if (pin == nullptr)
        return false;

    setEvent (pin->event);
    return true;
}

bool KeyboardEventPin::setValueText (const juce::String& text, bool propagate)
{
    event.setKeyPress (juce::KeyPress::createFromDescription (text));
    if (propagate)
        traverse();
    // The result tells whether the text named a key, not whether anything was propagated; the
    // event has been replaced either way.
    return event.getKeyPress().getKeyCode() != 0;
}

bool KeyboardEventPin::getValueText (juce::String& text) const
{
    text = event.getDescription (false);
    return true;
}

void KeyboardEventPin::setEvent (const KeyboardEvent& newEvent)
{
    event = newEvent;
    traverse();
}

} // namespace control
