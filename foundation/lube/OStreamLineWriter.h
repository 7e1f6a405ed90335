#pragma once

#include "foundation/lube/LineWriter.h"

#include <juce_core/juce_core.h>

#include <ostream>

namespace lube
{

/** Writes each line's UTF-8 bytes and "\n" to a standard-library character stream, then flushes it. The
    stream must outlive the writer. */
class OStreamLineWriter : public LineWriter
{
public:
    /** A writer on the given stream, which it does not own. Writer's thread. */
    explicit OStreamLineWriter (std::ostream& targetStream) noexcept : stream (targetStream) {}

    /** Writes the line and "\n", then flushes. Writer's thread. */
    void writeLine (const juce::String& line) override;

private:
    std::ostream& stream;

    JUCE_LEAK_DETECTOR (OStreamLineWriter)
};

} // namespace lube
