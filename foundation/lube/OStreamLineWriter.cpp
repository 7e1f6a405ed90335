/*
 * Flushes after each line, so none waits in the stream's buffer.
 */
#include "foundation/lube/OStreamLineWriter.h"

namespace lube
{

void OStreamLineWriter::writeLine (const juce::String& line)
{
    stream << line.toRawUTF8() << "\n";
    stream.flush();
}

} // namespace lube
