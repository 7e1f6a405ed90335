/*
 * Links a slider to a number through a display scale. showValue multiplies the stored number for
 * display, and valueChanged divides the position to store it.
 */
#include "settings/IntPropertyEditorComponent.h"

#include "settings/ComponentRefreshMessage.h"
#include "settings/PropertyValue.h"

namespace settings
{

IntPropertyEditorComponent::IntPropertyEditorComponent (int sliderStyle, PropertyValue& value, int minimum,
                                                        int maximum, int doubleClickValue, double scale)
    : PropertyComponent (value), juce::Slider (juce::String()), displayScale (scale)
{
    setSliderStyle (static_cast<juce::Slider::SliderStyle> (sliderStyle));

    if (sliderStyle == juce::Slider::RotaryVerticalDrag)
        setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    // Set before showValue, because the slider limits a new value to its current range.
    setRange (minimum, maximum, 1.0);

    // A double-click value outside the range would be clamped into it and stored: no reset then.
    if (doubleClickValue >= minimum && doubleClickValue <= maximum)
        setDoubleClickReturnValue (true, doubleClickValue);

    // A starting size: pages fit their editors keeping proportions, and an empty one would stay empty.
    setSize (140, 20);
    showValue();
    propertyEditionPermissionChanged (&value);
}

void IntPropertyEditorComponent::showValue()
{
    const auto& value = getPropertyValue();
    const auto stored = value.isInt() ? static_cast<double> (value.getInt()) : value.getDouble();
    // Without notification, showing a value does not call valueChanged and so does not store the
    // rounded or clamped position back.
    setValue (stored * displayScale, juce::dontSendNotification);
}

void IntPropertyEditorComponent::propertyValueChangedAsync (const PropertyValue*, int)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        showValue();
    else
        postMessage (new ComponentRefreshMessage (0));
}

// The message carries no number; the value is read when the message is handled, so the slider
// shows what is stored by then.
void IntPropertyEditorComponent::handleMessage (const juce::Message& message)
{
    if (const auto* refresh = dynamic_cast<const ComponentRefreshMessage*> (&message);
        refresh != nullptr && refresh->parameter == 0)
        showValue();
}

void IntPropertyEditorComponent::propertyEditionPermissionChanged (const PropertyValue*)
{
    setEnabled (getPropertyValue().isEditable());
}

void IntPropertyEditorComponent::valueChanged()
{
    // The scale must not be 0. With a scale of 10, position 37 gives 3.7, stored as 4 in an int
    // value and as 3.7 in a double.
    const auto x = getValue() / displayScale;
    auto& value = getPropertyValue();

    if (value.isInt())
        value.setInt (juce::roundToInt (x));
    else
        value.setDouble (x);
}

} // namespace settings
