#include "settings/CorrespondanceListPropertyEditor.h"

#include "settings/PropertyValue.h"

namespace settings
{

PropertyEditor* CorrespondanceListPropertyEditor::clone() const
{
    return new CorrespondanceListPropertyEditor (*this);
}

bool CorrespondanceListPropertyEditor::canEdit ([[maybe_unused]] const PropertyValue& value) const
{
    return true;
}

std::unique_ptr<juce::Component> CorrespondanceListPropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
