#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A one-line editor that remembers the statements entered with Return; up and down browse them. Message
    thread. */
class TextEditorWithHistory : public juce::TextEditor, public juce::TextEditor::Listener
{
public:
    /** An editor remembering at most the given number of statements. Message thread. */
    explicit TextEditorWithHistory (int maxHistorySize);

    ~TextEditorWithHistory() override;

    /** Up and down browse the history (consumed, also with no history); other keys edit. Message thread. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** Records the statement, dropping the oldest beyond the maximum, and empties the line. Message
        thread. */
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    /** The statements, oldest first. Message thread. */
    const juce::StringArray& getHistory() const noexcept { return history; }

private:
    const int maxHistorySize;
    juce::StringArray history;
    int historyIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextEditorWithHistory)
};

} // namespace maquillage
