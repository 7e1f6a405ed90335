#pragma once

#include "foundation/lube/FileLineWriter.h"
#include "foundation/lube/LineWriter.h"

#include "foundation/core/ScopedPtr.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** Writes lines to a fresh, uniquely named ".tmp" file in the system's temporary folder. The file exists
    only while the writer does: read or copy it through getFile before destroying the writer. */
class TemporaryFileLineWriter : public LineWriter
{
public:
    /** Picks a new temporary file and opens it. Writer's thread. */
    TemporaryFileLineWriter();

    /** Closes the file and deletes it. Writer's thread. */
    ~TemporaryFileLineWriter() override;

    /** Writes the line and "\n". Writer's thread. */
    void writeLine (const juce::String& line) override { writer->writeLine (line); }

    /** The temporary file. Writer's thread. */
    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    core::ScopedPtr<FileLineWriter> writer;

    JUCE_LEAK_DETECTOR (TemporaryFileLineWriter)
};

} // namespace lube
