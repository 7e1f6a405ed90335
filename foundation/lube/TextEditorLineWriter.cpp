/*
 * Appends lines to a text editor by moving its caret to the end before inserting.
 */
#include "foundation/lube/TextEditorLineWriter.h"

namespace lube
{

void TextEditorLineWriter::writeLine (const juce::String& line)
{
    editor.moveCaretToEnd();
    editor.insertTextAtCaret (line);
    editor.insertTextAtCaret ("\n");
}

} // namespace lube
