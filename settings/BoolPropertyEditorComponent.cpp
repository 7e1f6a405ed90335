/*
 * Keeps a button and a bool value in step in both directions. A click writes the toggle state to
 * the value; a change of the value sets the toggle state without a notification, so showing a
 * value does not write it back.
 */
#include "settings/BoolPropertyEditorComponent.h"

#include "settings/PropertyValue.h"

namespace settings
{

BoolPropertyEditorComponent::BoolPropertyEditorComponent (PropertyValue& value,
                                                          std::unique_ptr<juce::Button> control,
                                                          bool showInverted)
    : PropertyComponent (value), button (std::move (control)), inverted (showInverted)
{
    button->addListener (this);
    // The button flips its own state before it tells its listeners, so buttonClicked reads the new
    // state.
    button->setClickingTogglesState (true);
    addAndMakeVisible (button.get());
    // Comparing with != undoes itself: with inverted set, a value of true shows as off, and off
    // read back in buttonClicked gives false != true, which is true again.
    button->setToggleState (value.getBool() != inverted, juce::dontSendNotification);

    // A starting size: pages fit their editors keeping proportions, and an empty one would stay empty.
    if (button->getName().isEmpty())
        setSize (30, 30);
    else
        setSize (140, 20);

    localisationChanged (nullptr);
}

BoolPropertyEditorComponent::~BoolPropertyEditorComponent()
{
    button->removeListener (this);
    button.reset();
}

void BoolPropertyEditorComponent::buttonClicked (juce::Button*)
{
    getPropertyValue().setBool (button->getToggleState() != inverted);
}

void BoolPropertyEditorComponent::propertyValueChangedAsync (const PropertyValue*, int)
{
    button->setToggleState (getPropertyValue().getBool() != inverted, juce::dontSendNotification);
}

void BoolPropertyEditorComponent::propertyEditionPermissionChanged (const PropertyValue*)
{
    setEnabled (getPropertyValue().isEditable());
}

void BoolPropertyEditorComponent::localisationChanged (const babylon::Localisation*)
{
    button->setButtonText (juce::translate (button->getName()));
}

void BoolPropertyEditorComponent::resized()
{
    button->setBounds (getLocalBounds());
}

} // namespace settings
