#include "settings/DefaultPropertyEditor.h"

#include "settings/PropertyValue.h"

namespace settings
{

PropertyEditor* DefaultPropertyEditor::clone() const
{
    return new DefaultPropertyEditor (*this);
}

bool DefaultPropertyEditor::canEdit ([[maybe_unused]] const PropertyValue& value) const
{
    return value.isDefined();
}

std::unique_ptr<juce::Component> DefaultPropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
