/*
 * Keeps the labels, tooltips and direction of a group of radio buttons and builds the component
 * that shows them. One prototype can serve many values, as each component gets its value when it
 * is created.
 */
#include "settings/EnumerablePropertyEditor.h"

#include "settings/PropertyValue.h"
#include "settings/EnumerablePropertyEditorComponent.h"

namespace settings
{

EnumerablePropertyEditor::EnumerablePropertyEditor (const juce::StringArray& buttonLabels,
                                                    const juce::StringArray& buttonTooltips,
                                                    bool isVerticalLayout)
    : labels (buttonLabels), tooltips (buttonTooltips), vertical (isVerticalLayout)
{
}

PropertyEditor* EnumerablePropertyEditor::clone() const
{
    return new EnumerablePropertyEditor (*this);
}

bool EnumerablePropertyEditor::canEdit (const PropertyValue& value) const
{
    // The component takes its mode from the kind: a string value stores the chosen button's text,
    // an int its index.
    return value.isInt() || value.isString();
}

std::unique_ptr<juce::Component> EnumerablePropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<EnumerablePropertyEditorComponent> (value, labels, tooltips, vertical);
}

} // namespace settings
