/*
 * Accepts the values the opaque colour editor accepts, by borrowing its test, but builds the
 * shared colour component with false so that the picker includes alpha; clone copies the
 * prototype, and the caller owns the result.
 */
#include "settings/TransparentColourPropertyEditor.h"

#include "settings/OpaqueColourPropertyEditor.h"
#include "settings/PropertyValue.h"
#include "settings/ColourPropertyEditorComponent.h"

namespace settings
{

PropertyEditor* TransparentColourPropertyEditor::clone() const
{
    return new TransparentColourPropertyEditor (*this);
}

bool TransparentColourPropertyEditor::canEdit (const PropertyValue& value) const
{
    return OpaqueColourPropertyEditor::holdsOpaqueColour (value);
}

std::unique_ptr<juce::Component> TransparentColourPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<ColourPropertyEditorComponent> (value, false);
}

} // namespace settings
