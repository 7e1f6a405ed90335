/*
 * Ties a toggle button to a value with a true/false form. Showing a value starts listening for
 * clicks and clearing stops it; in between, clicks go to the value and changes of the value come
 * back to the button.
 */
#include "foundation/lube/LogicValueEditor.h"

namespace lube
{

LogicValueEditor::LogicValueEditor() : CustomValueEditor (juce::String())
{
    setToggleState (false, juce::dontSendNotification);
    setEnabled (false);
}

LogicValueEditor::~LogicValueEditor()
{
    juce::Button::removeListener (this);
}

bool LogicValueEditor::canEdit (const Value* value) const
{
    return value->getType()->isLogic (value->getValueData());
}

void LogicValueEditor::showValue()
{
    setToggleState (getValue().getLogic(), juce::dontSendNotification);
    setEnabled (true);
    // Adding the same listener again has no effect, so showing another value without clearing
    // first still gives one callback per click.
    juce::Button::addListener (this);
}

void LogicValueEditor::clearWidget()
{
    juce::Button::removeListener (this);
    setToggleState (false, juce::dontSendNotification);
    setEnabled (false);
}

void LogicValueEditor::valueDataChanged (const Value* value)
{
    // A notification here would run buttonClicked for a change that came from the value itself.
    setToggleState (value->getLogic(), juce::dontSendNotification);
}

void LogicValueEditor::buttonClicked (juce::Button*)
{
    const auto value = getEditedValue();
    // By now the button has already toggled, so an equal state means there is nothing to write.
    if (value != nullptr && getToggleState() != value->getLogic())
        value->setLogic (getToggleState());
}

void LogicValueEditor::buttonStateChanged (juce::Button*) {}

} // namespace lube
