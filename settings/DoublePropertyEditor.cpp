/*
 * Holds the parameters of a slider and builds slider components from them on demand. The prototype
 * itself never touches a value: it only checks the kind and passes the value on with its
 * parameters.
 */
#include "settings/DoublePropertyEditor.h"

#include "settings/PropertyValue.h"
#include "settings/DoublePropertyEditorComponent.h"

namespace settings
{

DoublePropertyEditor::DoublePropertyEditor (int style, int textBox, double min, double max, double step)
    : sliderStyle (style), textBoxPosition (textBox), minimum (min), maximum (max), interval (step)
{
}

PropertyEditor* DoublePropertyEditor::clone() const
{
    return new DoublePropertyEditor (*this);
}

bool DoublePropertyEditor::canEdit (const PropertyValue& value) const
{
    // Both kinds share one slider component, which rounds the position when the value is an int.
    return value.isInt() || value.isDouble();
}

std::unique_ptr<juce::Component> DoublePropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<DoublePropertyEditorComponent> (value, sliderStyle, textBoxPosition, minimum,
                                                            maximum, interval);
}

} // namespace settings
