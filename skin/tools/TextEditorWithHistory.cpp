/*
 * Keeps the entered lines and a position among them; the arrow keys move the position, and Return
 * appends a line and parks it past the newest.
 */
#include "skin/tools/TextEditorWithHistory.h"

namespace maquillage
{

TextEditorWithHistory::TextEditorWithHistory (int maximum) : maxHistorySize (juce::jmax (1, maximum))
{
    addListener (this);
    setWantsKeyboardFocus (true);
}

TextEditorWithHistory::~TextEditorWithHistory()
{
    removeListener (this);
}

bool TextEditorWithHistory::keyPressed (const juce::KeyPress& key)
{
    const bool up = key == juce::KeyPress::upKey;
    if (!up && key != juce::KeyPress::downKey)
        return juce::TextEditor::keyPressed (key);

    if (history.isEmpty())
        return true;

    // The index history.size() stands for the empty line. With two statements it starts at 2: up
    // gives 1, then 0, and stays there; down leads back to 2, which empties the text.
    historyIndex = juce::jlimit (0, history.size(), historyIndex + (up ? -1 : 1));
    setText (historyIndex < history.size() ? history[historyIndex] : juce::String(), true);
    return true;
}

void TextEditorWithHistory::textEditorReturnKeyPressed (juce::TextEditor&)
{
    history.add (getText());

    while (history.size() > maxHistorySize)
        history.remove (0);

    historyIndex = history.size();
    clear();
}

} // namespace maquillage
