#include "settings/ListPropertyEditor.h"

#include "settings/PropertyValue.h"
#include "settings/ListPropertyEditorComponent.h"

namespace settings
{

ListPropertyEditor::ListPropertyEditor (const juce::StringArray& choiceTexts) : choices (choiceTexts) {}

PropertyEditor* ListPropertyEditor::clone() const
{
    return new ListPropertyEditor (*this);
}

bool ListPropertyEditor::canEdit (const PropertyValue& value) const
{
    return value.isInt() || value.isString();
}

std::unique_ptr<juce::Component> ListPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<ListPropertyEditorComponent> (value, choices);
}

} // namespace settings
