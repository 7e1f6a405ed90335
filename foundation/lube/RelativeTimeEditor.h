#pragma once

#include "foundation/lube/CustomValueEditor.h"

#include "foundation/vice/HorizontalLayoutManager.h"

#include <array>

namespace lube
{

/** Edits a duration as hours, minutes and seconds fields, each after its label ("H", "M", "S"). Return
    or a field losing the focus commits, only when a field was edited since the display last set it;
    typing and Escape write nothing. It edits every value and shows 0, 0, 0 for one that holds no
    duration; the first commit makes it one. Message thread only. */
class RelativeTimeEditor : public CustomValueEditor<juce::Component>, public juce::TextEditor::Listener
{
public:
    /** Three empty fields and their labels. Message thread only. */
    RelativeTimeEditor();
    ~RelativeTimeEditor() override;

    /** Every value. Message thread only. */
    bool canEdit (const Value* value) const override;
    /** Show the value's duration (0 for another type). Message thread only. */
    void showValue() override;
    void clearWidget() override;
    void valueDataChanged (const Value* value) override;

    /** Lays the labels (16 wide) and fields out in (0, 0, min (width, 248), height). Message thread only. */
    void resized() override;
    /** Takes the current look-and-feel when it becomes visible somewhere. Message thread only. */
    void parentHierarchyChanged() override;

    /** Return commits; Escape does nothing; losing the focus commits. Message thread only. */
    void textEditorReturnKeyPressed (juce::TextEditor& field) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& field) override;
    void textEditorFocusLost (juce::TextEditor& field) override;

    /** The hours (0), minutes (1) and seconds (2) fields. Message thread only. */
    juce::TextEditor& getField (int index) noexcept { return fields[(size_t)index]; }

private:
    vice::HorizontalLayoutManager layout;
    std::array<juce::TextEditor, 3> fields;
    std::array<juce::Label, 3> labels;
    std::array<juce::String, 3> shownTexts;

    void display();
    void commit();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RelativeTimeEditor)
};

} // namespace lube
