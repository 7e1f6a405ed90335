#include "settings/FilterMaskListPropertyEditor.h"

#include "settings/PropertyValue.h"

namespace settings
{

PropertyEditor* FilterMaskListPropertyEditor::clone() const
{
    return new FilterMaskListPropertyEditor (*this);
}

bool FilterMaskListPropertyEditor::canEdit ([[maybe_unused]] const PropertyValue& value) const
{
    return true;
}

std::unique_ptr<juce::Component> FilterMaskListPropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
