#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane_engine
{

/** Keeps a tempo label's editor to digits and points while it is shown: every "," becomes "." and every
    other character goes. The pack dialogs hand it their tempo label's editor when it is shown and hidden.
    Message thread. */
class TempoTextFilter : private juce::TextEditor::Listener
{
public:
    TempoTextFilter() = default;

    /** Stops filtering the editor still shown. */
    ~TempoTextFilter() override;

    /** Filters the editor from now on. */
    void editorShown (juce::TextEditor& editor);

    /** Stops filtering the editor. */
    void editorHidden (juce::TextEditor& editor);

    /** The editor filtered, null while none is shown. */
    juce::TextEditor* getEditor() const noexcept { return editor; }

private:
    void textEditorTextChanged (juce::TextEditor& changed) override;

    juce::TextEditor* editor = nullptr;

    JUCE_DECLARE_NON_COPYABLE (TempoTextFilter)
};

} // namespace torvane_engine
