/*
 * Binds a slider to a number setting in both directions. Changes of the value are shown without a
 * notification, while moves of the slider arrive in valueChanged and are written to the value.
 */
#include "settings/DoublePropertyEditorComponent.h"

#include "settings/PropertyValue.h"

namespace settings
{

DoublePropertyEditorComponent::DoublePropertyEditorComponent (PropertyValue& value, int sliderStyle,
                                                              int textBoxPosition, double minimum,
                                                              double maximum, double interval)
    : PropertyComponent (value), juce::Slider (
                                     static_cast<juce::Slider::SliderStyle> (sliderStyle),
                                     static_cast<juce::Slider::TextEntryBoxPosition> (textBoxPosition))
{
    // The range must be set before the value is shown, since a slider clamps to its current range:
    // a value of 50 would be cut to 10 by JUCE's default range of 0 to 10.
    setRange (minimum, maximum, interval);
    // The middle of the range, so 20 to 100 gives 80 * 0.5 + 20 = 60.
    setDoubleClickReturnValue (true, (maximum - minimum) * 0.5 + minimum);
    setSize (100, 20);
    showValue();
    propertyEditionPermissionChanged (&value);
}

void DoublePropertyEditorComponent::showValue()
{
    const auto& value = getPropertyValue();
    // Without dontSendNotification, showing a value would call valueChanged and write it straight
    // back.
    setValue (value.isInt() ? static_cast<double> (value.getInt()) : value.getDouble(),
              juce::dontSendNotification);
}

void DoublePropertyEditorComponent::propertyValueChangedAsync (const PropertyValue*, int)
{
    showValue();
}

void DoublePropertyEditorComponent::propertyEditionPermissionChanged (const PropertyValue*)
{
    setEnabled (getPropertyValue().isEditable());
}

void DoublePropertyEditorComponent::valueChanged()
{
    auto& value = getPropertyValue();

    // An int value keeps its kind: a slider at 2.6 stores 3.
    if (value.isInt())
        value.setInt (juce::roundToInt (getValue()));
    else
        value.setDouble (getValue());
}

} // namespace settings
