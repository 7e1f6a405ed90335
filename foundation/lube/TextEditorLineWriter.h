#pragma once

#include "foundation/lube/LineWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** Appends each line and a line end to a text editor, which must outlive the writer. */
class TextEditorLineWriter : public LineWriter
{
public:
    /** A writer on the given editor, which it does not own. Message thread. */
    explicit TextEditorLineWriter (juce::TextEditor& targetEditor) noexcept : editor (targetEditor) {}

    /** Moves the caret to the end of the text and inserts the line and "\n" there, wherever the user's
        caret was. Message thread. */
    void writeLine (const juce::String& line) override;

private:
    juce::TextEditor& editor;

    JUCE_LEAK_DETECTOR (TextEditorLineWriter)
};

} // namespace lube
