#include "settings/CameraPropertyEditor.h"

#include "settings/PropertyValue.h"

namespace settings
{

PropertyEditor* CameraPropertyEditor::clone() const
{
    return new CameraPropertyEditor (*this);
}

bool CameraPropertyEditor::canEdit ([[maybe_unused]] const PropertyValue& value) const
{
    return true;
}

std::unique_ptr<juce::Component> CameraPropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
