#include "settings/StringPropertyEditor.h"

#include "settings/PropertyValue.h"
#include "settings/StringPropertyEditorComponent.h"

namespace settings
{

PropertyEditor* StringPropertyEditor::clone() const
{
    return new StringPropertyEditor (*this);
}

bool StringPropertyEditor::canEdit ([[maybe_unused]] const PropertyValue& value) const
{
    return value.isString();
}

std::unique_ptr<juce::Component> StringPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<StringPropertyEditorComponent> (value, false);
}

} // namespace settings
