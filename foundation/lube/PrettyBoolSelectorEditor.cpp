/*
 * Edits a Boolean through a combo box, where item 1 is "No" and item 2 is "Yes". showValue carries
 * the value to the box and comboBoxChanged carries a choice back.
 */
#include "foundation/lube/PrettyBoolSelectorEditor.h"

#include "foundation/lube/PrettyBoolSelectorType.h"

namespace lube
{

PrettyBoolSelectorEditor::PrettyBoolSelectorEditor() : CustomValueEditor (juce::String())
{
    setEditableText (false);
    addItem ("No", 1);
    addItem ("Yes", 2);
    juce::ComboBox::addListener (this);
}

PrettyBoolSelectorEditor::~PrettyBoolSelectorEditor()
{
    // Leaving first keeps anything stopEditing does to the box from reaching comboBoxChanged.
    juce::ComboBox::removeListener (this);
    stopEditing();
}

bool PrettyBoolSelectorEditor::canEdit (const Value* value) const
{
    return value->getType() == &PrettyBoolSelectorType::getInstance();
}

void PrettyBoolSelectorEditor::showValue()
{
    // A notification here would make comboBoxChanged write the value back and end the edit.
    setSelectedId (getValue().getLogic() ? 2 : 1, juce::dontSendNotification);
}

void PrettyBoolSelectorEditor::valueDataChanged (const Value*)
{
    showValue();
}

void PrettyBoolSelectorEditor::clearWidget()
{
    setText ({}, juce::dontSendNotification);
}

void PrettyBoolSelectorEditor::comboBoxChanged (juce::ComboBox*)
{
    const auto value = getEditedValue();
    if (value == nullptr)
        return;

    value->setPrettyBoolSelector (getSelectedId() != 1);
    notifyEditingDone();
}

} // namespace lube
