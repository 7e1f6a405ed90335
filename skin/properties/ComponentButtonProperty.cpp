/*
 * Turns a press of the row's button into a change message.
 */
#include "skin/properties/ComponentButtonProperty.h"

namespace maquillage
{

ComponentButtonProperty::ComponentButtonProperty (const juce::String& label)
    : juce::ButtonPropertyComponent (label, true)
{
    // Called here because the base constructor cannot reach this class's getButtonText, which
    // supplies the button's text.
    refresh();
}

ComponentButtonProperty::~ComponentButtonProperty() = default;

void ComponentButtonProperty::buttonClicked()
{
    sendChangeMessage();
}

juce::String ComponentButtonProperty::getButtonText() const
{
    return getName();
}

} // namespace maquillage
