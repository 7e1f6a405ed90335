#include "settings/PlaneTransformPropertyEditor.h"

#include "settings/PropertyValue.h"

namespace settings
{

PropertyEditor* PlaneTransformPropertyEditor::clone() const
{
    return new PlaneTransformPropertyEditor (*this);
}

bool PlaneTransformPropertyEditor::canEdit ([[maybe_unused]] const PropertyValue& value) const
{
    return true;
}

std::unique_ptr<juce::Component> PlaneTransformPropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
