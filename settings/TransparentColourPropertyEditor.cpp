#include "settings/TransparentColourPropertyEditor.h"

#include "settings/OpaqueColourPropertyEditor.h"
#include "settings/PropertyValue.h"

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

std::unique_ptr<juce::Component> TransparentColourPropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
