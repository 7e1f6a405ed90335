/*
 * Writes the text, then its line break; null line endings keep "\n" unconverted on every platform.
 */
#include "foundation/lube/OutputStreamLineWriter.h"

namespace lube
{

void OutputStreamLineWriter::writeLine (const juce::String& line)
{
    stream.writeText (line, false, false, nullptr);
    stream.writeText ("\n", false, false, nullptr);
}

} // namespace lube
