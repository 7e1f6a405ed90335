/*
 * Fills the component with squares row by row, choosing each colour by the parity of row plus
 * column.
 */
#include "foundation/lube/CheckerBoardLayer.h"

namespace lube
{

// A cell of at least 1 keeps paint's loops advancing.
CheckerBoardLayer::CheckerBoardLayer (juce::Colour first, juce::Colour second, int cellSize)
    : cell (juce::jmax (1, cellSize)), firstColour (first), secondColour (second)
{
}

void CheckerBoardLayer::paint (juce::Graphics& g)
{
    for (int y = 0, row = 0; y < getHeight(); y += cell, ++row)
        for (int x = 0, column = 0; x < getWidth(); x += cell, ++column)
        {
            // Row 1, column 2 gives 3, which is odd, so the second colour.
            g.setColour (((row + column) & 1) == 0 ? firstColour : secondColour);
            g.fillRect (x, y, cell, cell);
        }
}

} // namespace lube
