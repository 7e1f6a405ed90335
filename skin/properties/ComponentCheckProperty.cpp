/*
 * Couples the switch to a value the row owns, so that a click and a setState call both change it
 * and end in a change message.
 */
#include "skin/properties/ComponentCheckProperty.h"

namespace maquillage
{

ComponentCheckProperty::ComponentCheckProperty (const juce::String& label, bool initialState)
    : detail::OwnedSwitchValue{juce::Value (initialState)}, juce::BooleanPropertyComponent (value, label, {})
{
    value.addListener (this);
}

ComponentCheckProperty::~ComponentCheckProperty()
{
    value.removeListener (this);
}

void ComponentCheckProperty::setState (bool newState)
{
    if (newState != getState())
    {
        value = newState;
        sendChangeMessage();
    }
}

bool ComponentCheckProperty::getState() const
{
    return (bool)value.getValue();
}

// Covers a click on the switch, which alters the value without passing through setState.
void ComponentCheckProperty::valueChanged (juce::Value&)
{
    sendChangeMessage();
}

} // namespace maquillage
