/*
 * Cuts a text by storing only the character indexes of its separators; a piece is copied out when
 * it is asked for. The constructor and both setters run findPositions, which keeps the indexes in
 * step with the text and separators.
 */
#include "foundation/vice/TextSplitter.h"

namespace vice
{

TextSplitter::TextSplitter (const juce::String& textToSplit, const juce::String& separatorCharacters)
    : separators (separatorCharacters), text (textToSplit)
{
    findPositions();
}

void TextSplitter::setText (const juce::String& newText)
{
    if (newText != text)
    {
        text = newText;
        findPositions();
    }
}

void TextSplitter::setSeparators (const juce::String& newSeparators)
{
    if (newSeparators != separators)
    {
        separators = newSeparators;
        findPositions();
    }
}

juce::String TextSplitter::getPiece (int index) const
{
    if (!juce::isPositiveAndBelow (index, getNumPieces()))
        return {};

    // For "a,bc" cut at "," positions holds 1, so piece 1 runs from 2 to the text's length, 4.
    const int start = index == 0 ? 0 : positions.getUnchecked (index - 1) + 1;
    const int end = index == positions.size() ? text.length() : positions.getUnchecked (index);
    return text.substring (start, end);
}

void TextSplitter::findPositions()
{
    positions.clearQuick();
    int index = 0;

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++index)
        if (separators.containsChar (p.getAndAdvance()))
            positions.add (index);
}

} // namespace vice
