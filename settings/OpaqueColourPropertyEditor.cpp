#include "settings/OpaqueColourPropertyEditor.h"

#include "settings/PropertyValue.h"
#include "settings/ColourPropertyEditorComponent.h"

namespace settings
{

PropertyEditor* OpaqueColourPropertyEditor::clone() const
{
    return new OpaqueColourPropertyEditor (*this);
}

bool OpaqueColourPropertyEditor::canEdit (const PropertyValue& value) const
{
    return holdsOpaqueColour (value);
}

std::unique_ptr<juce::Component> OpaqueColourPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<ColourPropertyEditorComponent> (value, true);
}

bool OpaqueColourPropertyEditor::holdsOpaqueColour (const PropertyValue& value)
{
    if (!value.isCustom() || value.getCustom() == nullptr || !value.getCustom()->isOfType ("Colour"))
        return false;

    // The colour payload's text form is its ARGB number in hexadecimal, so the alpha is its top byte.
    const auto argb = static_cast<juce::uint32> (value.getCustom()->toString().getHexValue64());
    return (argb >> 24) == 0xffu;
}

} // namespace settings
