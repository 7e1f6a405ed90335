/*
 * Holds the range, default, scale and slider style of a number setting and passes them to each
 * slider it creates.
 */
#include "settings/IntPropertyEditor.h"

#include "settings/PropertyValue.h"
#include "settings/IntPropertyEditorComponent.h"

namespace settings
{

// A default of min - 1 means none: for 0 to 10 it is -1, hasDefault is false and the slider sets
// no double-click value.
IntPropertyEditor::IntPropertyEditor (int min, int max) : IntPropertyEditor (min, max, min - 1, 1.0) {}

IntPropertyEditor::IntPropertyEditor (int min, int max, int defaultNumber, double numberScale)
    : minimum (min), maximum (max), defaultValue (defaultNumber), scale (numberScale)
{
}

PropertyEditor* IntPropertyEditor::clone() const
{
    return new IntPropertyEditor (*this);
}

bool IntPropertyEditor::canEdit (const PropertyValue& value) const
{
    return value.isInt() || value.isDouble();
}

std::unique_ptr<juce::Component> IntPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<IntPropertyEditorComponent> (sliderStyle, value, minimum, maximum, defaultValue,
                                                         scale);
}

} // namespace settings
