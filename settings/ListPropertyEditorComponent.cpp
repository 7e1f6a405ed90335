#include "settings/ListPropertyEditorComponent.h"

#include "settings/PropertyValue.h"

namespace settings
{

ListPropertyEditorComponent::ListPropertyEditorComponent (PropertyValue& value,
                                                          const juce::StringArray& choices)
    : PropertyComponent (value), stringMode (value.isString())
{
    addAndMakeVisible (comboBox);

    // JUCE refuses empty item texts: such a choice keeps its id, which then belongs to no item.
    for (int i = 0; i < choices.size(); ++i)
        if (const auto text = juce::translate (choices[i]); text.isNotEmpty())
            comboBox.addItem (text, i + 1);

    // A starting size: pages fit their editors keeping proportions, and an empty one would stay empty.
    setSize (140, 20);
    comboBox.addListener (this);
    showValue();
    propertyEditionPermissionChanged (&value);
}

ListPropertyEditorComponent::~ListPropertyEditorComponent()
{
    comboBox.removeListener (this);
    removeChildComponent (&comboBox);
}

void ListPropertyEditorComponent::showValue()
{
    const auto& value = getPropertyValue();

    if (!stringMode)
    {
        comboBox.setSelectedId (value.getInt() + 1, juce::dontSendNotification);
        return;
    }

    const auto text = value.getString();

    for (int i = 0; i < comboBox.getNumItems(); ++i)
    {
        if (comboBox.getItemText (i) == text)
        {
            comboBox.setSelectedId (comboBox.getItemId (i), juce::dontSendNotification);
            return;
        }
    }
}

void ListPropertyEditorComponent::comboBoxChanged (juce::ComboBox*)
{
    if (stringMode)
        getPropertyValue().setString (comboBox.getText());
    else
        getPropertyValue().setInt (comboBox.getSelectedId() - 1);

    showValue();
}

void ListPropertyEditorComponent::propertyValueChangedAsync (const PropertyValue*, int)
{
    showValue();
}

void ListPropertyEditorComponent::propertyEditionPermissionChanged (const PropertyValue*)
{
    setEnabled (getPropertyValue().isEditable());
}

void ListPropertyEditorComponent::setTooltip (const juce::String& newTooltip)
{
    juce::SettableTooltipClient::setTooltip (newTooltip);
    comboBox.setTooltip (newTooltip);
}

void ListPropertyEditorComponent::resized()
{
    comboBox.setBounds (getLocalBounds());
}

} // namespace settings
