/*
 * Builds the association list's editor: the list binds to the value, and the caller owns the frame
 * around it.
 */
#include "settings/CorrespondanceListPropertyEditor.h"

#include "settings/CorrespondanceListComponent.h"
#include "settings/PropertyValue.h"

#include "foundation/vice/Frame.h"

namespace settings
{

PropertyEditor* CorrespondanceListPropertyEditor::clone() const
{
    return new CorrespondanceListPropertyEditor (*this);
}

bool CorrespondanceListPropertyEditor::canEdit ([[maybe_unused]] const PropertyValue& value) const
{
    return true;
}

std::unique_ptr<juce::Component>
CorrespondanceListPropertyEditor::createComponent (PropertyValue& value) const
{
    // The frame adopts the list and deletes it with itself.
    auto frame = std::make_unique<vice::Frame> (new CorrespondanceListComponent (value), "Associations");
    // The same size the list gives itself; the height also equals getPreferredHeight(), so change
    // all three together.
    frame->setSize (540, 380);
    return frame;
}

} // namespace settings
