#pragma once

#include "foundation/lube/CustomValueEditor.h"

namespace lube
{

/** A text field that edits a value through its text: the subclasses say which values they take, what
    their text is and how a text is stored. Typing writes nothing; Return moves the focus on, Escape
    restores the value's text, and the focus loss that follows commits. Multi-line with word wrap unless a
    subclass makes it single-line. Message thread only. */
class TextValueEditor : public CustomValueEditor<juce::TextEditor>, public juce::TextEditor::Listener
{
public:
    /** An empty, multi-line, word-wrapping field with indents 2 and 0 that selects all on focus. Message
        thread only. */
    TextValueEditor();
    ~TextValueEditor() override;

    /** Nothing: the value changes only on commit. Message thread only. */
    void textEditorTextChanged (juce::TextEditor& editor) override;
    /** In a table cell, focuses the nearest focus-wanting ancestor; else the next sibling. Message thread
        only. */
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    /** Restores the value's text, tells the listeners and focuses the nearest focus-wanting ancestor.
        Message thread only. */
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    /** Commits the text (restoring the value's text when refused) and tells the listeners. Message thread
        only. */
    void textEditorFocusLost (juce::TextEditor& editor) override;

    /** acceptsValue. Message thread only. */
    bool canEdit (const Value* value) const override;
    /** Takes the style's font and shows the value's text. Message thread only. */
    void showValue() override;
    /** Shows the value's new text when the value is still accepted. Message thread only. */
    void valueDataChanged (const Value* value) override;
    /** Nothing: the field keeps its last text. Message thread only. */
    void clearWidget() override;
    /** Grabs the keyboard focus. Message thread only. */
    void focusEditor() override;

    /** Hooks for accepted and refused texts; nothing calls them. Message thread only. */
    virtual void textAccepted() {}
    virtual void textRefused() {}

    /** Whether the editor takes the value. Message thread only. */
    virtual bool acceptsValue (const Value* value) const = 0;
    /** The value's text. Message thread only. */
    virtual juce::String textOf (const Value* value) const = 0;
    /** Whether the text could be committed. Message thread only. */
    virtual bool isTextValid (const juce::String& text) const = 0;
    /** Stores the text into the value; false when it was refused. Message thread only. */
    virtual bool commitText (const juce::String& text, Value* value) = 0;

protected:
    /** Replaces the field's text without a change message and puts the caret at its end. */
    void showText (const juce::String& text);

    /** The commit of the text types: stores the text with the setter only when it differs exactly from
        the value's text; answers true either way. */
    static bool commitChangedText (const juce::String& text, Value& value,
                                   void (Value::*setter) (const juce::String&));

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextValueEditor)
};

} // namespace lube
