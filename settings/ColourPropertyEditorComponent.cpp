/*
 * Connects a colour selector to a custom value whose payload is a ColourPropertyValue. The value's
 * colour reaches the selector through showValueColour, and the user's choice returns through
 * changeListenerCallback. Both paths ask holdsColour first, so a payload of another type is
 * neither read as a colour nor overwritten.
 */
#include "settings/ColourPropertyEditorComponent.h"

#include "settings/ColourPropertyValue.h"
#include "settings/PropertyValue.h"

namespace settings
{

ColourPropertyEditorComponent::ColourPropertyEditorComponent (PropertyValue& value, bool opaque)
    : PropertyComponent (value),
      selector (std::make_unique<vice::PopupColourSelector> (opaque, juce::Colours::white))
{
    addAndMakeVisible (selector.get());

    // A starting size: pages fit their editors keeping proportions, and an empty one would stay empty.
    setSize (60, 20);
    showValueColour();
    // Called by hand to set the initial enabled state; the argument is not read.
    propertyEditionPermissionChanged (&value);

    // Only from here on: showing the value's colour above must not write it back.
    selector->addChangeListener (this);
}

ColourPropertyEditorComponent::~ColourPropertyEditorComponent()
{
    selector->removeChangeListener (this);
    selector.reset();
}

bool ColourPropertyEditorComponent::holdsColour() const
{
    const auto& value = getPropertyValue();
    // The dynamic_cast rules out custom payloads of other types, and the static_cast in
    // showValueColour relies on that check.
    return value.isCustom() && dynamic_cast<const ColourPropertyValue*> (value.getCustom()) != nullptr;
}

void ColourPropertyEditorComponent::showValueColour()
{
    const auto* payload =
        holdsColour() ? static_cast<const ColourPropertyValue*> (getPropertyValue().getCustom()) : nullptr;
    selector->setColour (payload != nullptr ? payload->colour : juce::Colours::black, true);
}

void ColourPropertyEditorComponent::propertyValueChangedAsync (const PropertyValue*, int)
{
    showValueColour();
}

void ColourPropertyEditorComponent::propertyEditionPermissionChanged (const PropertyValue*)
{
    setEnabled (holdsColour() && getPropertyValue().isEditable());
}

void ColourPropertyEditorComponent::resized()
{
    selector->setBounds (getLocalBounds().reduced (4));
}

void ColourPropertyEditorComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The kind is tested at each callback rather than once at construction, so a value that has
    // stopped holding a colour in the meantime is left alone.
    if (holdsColour())
        getPropertyValue().setCustom (ColourPropertyValue (selector->getColour()));
}

} // namespace settings
