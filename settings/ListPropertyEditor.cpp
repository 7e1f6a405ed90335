#include "settings/ListPropertyEditor.h"

#include "settings/PropertyValue.h"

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

std::unique_ptr<juce::Component> ListPropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
