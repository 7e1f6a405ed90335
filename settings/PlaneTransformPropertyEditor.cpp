#include "settings/PlaneTransformPropertyEditor.h"

#include "settings/PlaneTransformEditorComponent.h"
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

std::unique_ptr<juce::Component> PlaneTransformPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<PlaneTransformEditorComponent> (value);
}

} // namespace settings
