/*
 * Turns a setting's label and two flags into a button of the chosen style, then hands button,
 * value and inverted flag to a BoolPropertyEditorComponent, which does the binding from there on.
 */
#include "settings/BoolPropertyEditor.h"

#include "settings/PropertyValue.h"
#include "settings/BoolPropertyEditorComponent.h"

namespace settings
{

BoolPropertyEditor::BoolPropertyEditor (const juce::String& label, bool useTextButton, bool showInverted)
    : labelText (label), textButton (useTextButton), inverted (showInverted)
{
}

PropertyEditor* BoolPropertyEditor::clone() const
{
    // Uses the implicit copy constructor, so a member added later is copied too. The result is a
    // new heap object that the caller has to own.
    return new BoolPropertyEditor (*this);
}

bool BoolPropertyEditor::canEdit (const PropertyValue& value) const
{
    return value.isDefined();
}

std::unique_ptr<juce::Component> BoolPropertyEditor::createComponent (PropertyValue& value) const
{
    std::unique_ptr<juce::Button> button;

    if (textButton)
        button = std::make_unique<juce::TextButton> (labelText);
    else
        button = std::make_unique<juce::ToggleButton> (labelText);

    // The button's component name keeps the untranslated label, which each language switch translates.
    button->setName (labelText);
    return std::make_unique<BoolPropertyEditorComponent> (value, std::move (button), inverted);
}

} // namespace settings
