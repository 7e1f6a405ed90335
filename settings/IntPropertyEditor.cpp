#include "settings/IntPropertyEditor.h"

#include "settings/PropertyValue.h"

namespace settings
{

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

std::unique_ptr<juce::Component> IntPropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
