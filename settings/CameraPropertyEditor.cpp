/*
 * Gives a value a camera preview as its editor. No kind of value is turned down, as the preview
 * just reads the value's integer as a camera index and never writes it.
 */
#include "settings/CameraPropertyEditor.h"

#include "settings/CameraPreviewEditorComponent.h"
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

std::unique_ptr<juce::Component> CameraPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<CameraPreviewEditorComponent> (value);
}

} // namespace settings
