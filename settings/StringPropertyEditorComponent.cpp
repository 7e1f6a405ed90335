#include "settings/StringPropertyEditorComponent.h"

#include "settings/PropertyValue.h"

namespace settings
{

StringPropertyEditorComponent::StringPropertyEditorComponent (PropertyValue& value, bool isTextMode)
    : PropertyComponent (value), editor (std::make_unique<juce::TextEditor> (juce::String(), 0)),
      textMode (isTextMode)
{
    addAndMakeVisible (editor.get());

    // A starting size: pages fit their editors keeping proportions, and an empty one would stay empty.
    setSize (140, 20);
    load();
    propertyEditionPermissionChanged (&value);
    editor->addListener (this);
}

StringPropertyEditorComponent::~StringPropertyEditorComponent()
{
    if (isCurrentlyModal())
        exitModalState (0);

    editor->removeListener (this);
    editor.reset();
}

void StringPropertyEditorComponent::setTooltip (const juce::String& newTooltip)
{
    juce::SettableTooltipClient::setTooltip (newTooltip);
    editor->setTooltip (newTooltip);
}

void StringPropertyEditorComponent::load()
{
    const auto& value = getPropertyValue();
    lastLoadedText = textMode ? value.toString() : value.getString();
    editor->setText (lastLoadedText, false);
}

void StringPropertyEditorComponent::commit()
{
    const auto text = editor->getText();

    // Writing back the text last shown would parse a shortened display form (a double shows 6 significant
    // digits) over the stored value: only real edits are written.
    if (text == lastLoadedText)
        return;

    lastLoadedText = text;

    if (textMode)
        getPropertyValue().setFromString (text);
    else
        getPropertyValue().setString (text);
}

void StringPropertyEditorComponent::leaveField()
{
    juce::Component::unfocusAllComponents();

    if (auto* top = getTopLevelComponent(); top != nullptr && top != this && top->isShowing())
        top->grabKeyboardFocus();
}

void StringPropertyEditorComponent::propertyValueChangedAsync (const PropertyValue*, int)
{
    load();
}

void StringPropertyEditorComponent::propertyEditionPermissionChanged (const PropertyValue*)
{
    setEnabled (getPropertyValue().isEditable());
}

void StringPropertyEditorComponent::resized()
{
    editor->setBounds (getLocalBounds());
}

void StringPropertyEditorComponent::inputAttemptWhenModal()
{
    textEditorReturnKeyPressed (*editor);
}

void StringPropertyEditorComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    leaveField();
    commit();
}

void StringPropertyEditorComponent::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Reloaded first: leaving the field makes it lose focus, which commits what it shows.
    load();
    leaveField();
}

void StringPropertyEditorComponent::textEditorFocusLost (juce::TextEditor&)
{
    commit();

    if (isCurrentlyModal())
        exitModalState (0);
}

void StringPropertyEditorComponent::focusOfChildComponentChanged (FocusChangeType)
{
    // While the field has focus the component is modal, so that a click anywhere else reaches it.
    if (editor->hasKeyboardFocus (false) && !isCurrentlyModal())
        enterModalState (false);
}

} // namespace settings
