#include "foundation/lube/TextValueEditor.h"

#include "foundation/vice/WindowUtilities.h"

namespace lube
{

TextValueEditor::TextValueEditor() : CustomValueEditor (juce::String(), (juce::juce_wchar)0)
{
    juce::TextEditor::addListener (this);
    setMultiLine (true, true);
    setIndents (2, 0);
    setSelectAllWhenFocused (true);
}

TextValueEditor::~TextValueEditor()
{
    juce::TextEditor::removeListener (this);
}

void TextValueEditor::textEditorTextChanged (juce::TextEditor&) {}

void TextValueEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // A table cell never hands the focus to a neighbouring cell: the table (or whoever wants the focus
    // above it) takes it, and the focus loss commits.
    if (findParentComponentOfClass<juce::TableListBox>() != nullptr)
        vice::focusFirstFocusableParent (this);
    else
        moveKeyboardFocusToSibling (true);
}

void TextValueEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    if (!hasValue())
        return;

    showText (textOf (&getValue()));
    notifyEditingDone();
    vice::focusFirstFocusableParent (this);
}

void TextValueEditor::textEditorFocusLost (juce::TextEditor&)
{
    // The commit may change the value's type and so detach this editor: hold the value meanwhile.
    const auto value = getEditedValue();
    if (value == nullptr)
        return;

    if (!commitText (getText(), value.get()))
        showText (textOf (value.get()));

    setHighlightedRegion ({0, 0});
    notifyEditingDone();
}

bool TextValueEditor::canEdit (const Value* value) const
{
    return acceptsValue (value);
}

void TextValueEditor::showValue()
{
    applyFontToAllText (getStyle().getFont());
    showText (textOf (&getValue()));
}

void TextValueEditor::valueDataChanged (const Value* value)
{
    if (acceptsValue (value))
        showText (textOf (value));
}

void TextValueEditor::clearWidget() {}

void TextValueEditor::focusEditor()
{
    grabKeyboardFocus();
}

bool TextValueEditor::commitChangedText (const juce::String& text, Value& value,
                                         void (Value::*setter) (const juce::String&))
{
    if (text != value.getString())
        (value.*setter) (text);

    return true;
}

void TextValueEditor::showText (const juce::String& text)
{
    setText (text, false);
    moveCaretToEnd();
}

} // namespace lube
