/*
 * Offers a text field for a value of any defined kind, handing the value itself to the component,
 * which then works on it directly.
 */
#include "settings/DefaultPropertyEditor.h"

#include "settings/PropertyValue.h"
#include "settings/StringPropertyEditorComponent.h"

namespace settings
{

PropertyEditor* DefaultPropertyEditor::clone() const
{
    // The copy is a new heap object that nothing here keeps, so the caller has to own it.
    return new DefaultPropertyEditor (*this);
}

bool DefaultPropertyEditor::canEdit ([[maybe_unused]] const PropertyValue& value) const
{
    return value.isDefined();
}

std::unique_ptr<juce::Component> DefaultPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<StringPropertyEditorComponent> (value, true);
}

} // namespace settings
