#pragma once

#include "settings/PropertyComponent.h"
#include "settings/TextEditorContainer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

/** A one-line text field bound to a value: in text mode it shows the value's text form and sets the value
    by parsing (any kind), otherwise it reads and writes the value's string. Edits reach the value on
    Return, on a click elsewhere or when the field loses focus, and only when the text differs from the
    one last shown; Escape restores the shown text. Message thread only. */
class StringPropertyEditorComponent : public PropertyComponent,
                                      public juce::Component,
                                      private juce::TextEditor::Listener,
                                      public juce::SettableTooltipClient,
                                      public TextEditorContainer
{
public:
    /** Binds to the value and shows it. */
    StringPropertyEditorComponent (PropertyValue& value, bool textMode);

    /** Leaves the text field, then the value. */
    ~StringPropertyEditorComponent() override;

    /** The text field. */
    juce::TextEditor& getTextEditor() override { return *editor; }

    /** Sets the tooltip on the text field too. */
    void setTooltip (const juce::String& newTooltip) override;

    /** Shows the value again. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** Enabled exactly when the value is editable. */
    void propertyEditionPermissionChanged (const PropertyValue* value) override;

    /** The text field fills the component. */
    void resized() override;

    /** A click outside while the field has focus commits, as Return does. */
    void inputAttemptWhenModal() override;

private:
    std::unique_ptr<juce::TextEditor> editor;
    bool textMode;
    juce::String lastLoadedText;

    void load();
    void commit();
    void leaveField();
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringPropertyEditorComponent)
};

} // namespace settings
