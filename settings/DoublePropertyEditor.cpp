#include "settings/DoublePropertyEditor.h"

#include "settings/PropertyValue.h"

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
    return value.isInt() || value.isDouble();
}

std::unique_ptr<juce::Component> DoublePropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
