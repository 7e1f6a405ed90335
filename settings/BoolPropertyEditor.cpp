#include "settings/BoolPropertyEditor.h"

#include "settings/PropertyValue.h"

namespace settings
{

BoolPropertyEditor::BoolPropertyEditor (const juce::String& label, bool useTextButton, bool showInverted)
    : labelText (label), textButton (useTextButton), inverted (showInverted)
{
}

PropertyEditor* BoolPropertyEditor::clone() const
{
    return new BoolPropertyEditor (*this);
}

bool BoolPropertyEditor::canEdit (const PropertyValue& value) const
{
    return value.isDefined();
}

std::unique_ptr<juce::Component> BoolPropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
