/*
 * Builds the transition list for a value inside a titled frame. It accepts every value, and clone
 * copies the editor itself.
 */
#include "settings/FilterMaskListPropertyEditor.h"

#include "settings/FilterMaskListComponent.h"
#include "settings/PropertyValue.h"

#include "foundation/vice/Frame.h"

namespace settings
{

PropertyEditor* FilterMaskListPropertyEditor::clone() const
{
    return new FilterMaskListPropertyEditor (*this);
}

bool FilterMaskListPropertyEditor::canEdit ([[maybe_unused]] const PropertyValue& value) const
{
    return true;
}

std::unique_ptr<juce::Component> FilterMaskListPropertyEditor::createComponent (PropertyValue& value) const
{
    // The frame adopts the list and deletes it with itself.
    auto frame = std::make_unique<vice::Frame> (new FilterMaskListComponent (value), "Active Transitions");
    // The same size the list gives itself, and the same height getPreferredHeight reports.
    frame->setSize (540, 380);
    return frame;
}

} // namespace settings
