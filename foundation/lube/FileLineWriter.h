#pragma once

#include "foundation/lube/LineWriter.h"
#include "foundation/lube/OutputStreamLineWriter.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** Appends each line and "\n" to a file, creating it when missing. A file that cannot be opened makes
    the writer drop every line silently. The file is complete once the writer is destroyed. */
class FileLineWriter : public LineWriter
{
public:
    /** Opens the file for appending, through a 16384-byte buffer. Writer's thread. */
    explicit FileLineWriter (const juce::File& fileToWrite);

    /** Writes the line and "\n". Writer's thread. */
    void writeLine (const juce::String& line) override { writer.writeLine (line); }

    /** The file written. Writer's thread. */
    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    juce::FileOutputStream stream;
    OutputStreamLineWriter writer;

    JUCE_LEAK_DETECTOR (FileLineWriter)
};

} // namespace lube
