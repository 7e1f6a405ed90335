/*
 * Puts the indentation for the current level in front of each line and forwards the result to the
 * target writer.
 */
#include "foundation/lube/PrettyLinePrinter.h"

#include <cstdint>

namespace lube
{

PrettyLinePrinter::PrettyLinePrinter (LineWriter& targetWriter, const juce::String& indentation, int units,
                                      int startLevel)
    : indentationText (indentation), unitsPerLevel (units), level (startLevel), target (targetWriter)
{
}

void PrettyLinePrinter::writeLine (const juce::String& line)
{
    // Multiplied in 64 bits so the sign test sees the true product; 2 units at level 3 give 6
    // copies, a negative level none.
    const auto repeats = static_cast<int64_t> (unitsPerLevel) * level;

    if (repeats <= 0)
        target.writeLine (line);
    else
        target.writeLine (juce::String::repeatedString (indentationText, static_cast<int> (repeats)) + line);
}

void PrettyLinePrinter::printLine (const juce::String& line)
{
    writeLine (line);
}

} // namespace lube
