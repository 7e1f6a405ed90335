#include "settings/StringPropertyEditor.h"

#include "settings/PropertyValue.h"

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

std::unique_ptr<juce::Component> StringPropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
