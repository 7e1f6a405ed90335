#pragma once

#include "foundation/lube/CustomValueEditor.h"

namespace lube
{

/** Edits a byte count as a number and a unit ("Bytes", "KB", "MB", "GB"). Return, the number field losing
    the focus or a unit chosen by the user commits, only when the number or the unit differs from what the
    display last set; Escape restores the display. It edits every value and shows 0 for one that holds no
    byte count; the first commit makes it one. Message thread only. */
class BytesEditor : public CustomValueEditor<juce::Component>,
                    public juce::ComboBox::Listener,
                    public juce::TextEditor::Listener
{
public:
    /** An empty single-line number field and the unit selector on "MB". Message thread only. */
    BytesEditor();
    ~BytesEditor() override;

    /** Every value. Message thread only. */
    bool canEdit (const Value* value) const override;
    /** Show the value's byte count in its largest fitting unit (0 for another type). Message thread only. */
    void showValue() override;
    void clearWidget() override;
    void valueDataChanged (const Value* value) override;

    /** Number field (0, 0, width - 65, height), unit selector (width - 60, 0, 60, height). Message thread
        only. */
    void resized() override;

    /** A unit chosen by the user commits. Message thread only. */
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    /** Return commits, Escape restores the display, losing the focus commits. Message thread only. */
    void textEditorReturnKeyPressed (juce::TextEditor& field) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& field) override;
    void textEditorFocusLost (juce::TextEditor& field) override;

    /** The number field and the unit selector. Message thread only. */
    juce::TextEditor& getNumberField() noexcept { return numberField; }
    juce::ComboBox& getUnitSelector() noexcept { return unitSelector; }

private:
    juce::TextEditor numberField;
    juce::ComboBox unitSelector;
    juce::String shownText;
    int shownUnit = 3;

    void display();
    void commit();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BytesEditor)
};

} // namespace lube
