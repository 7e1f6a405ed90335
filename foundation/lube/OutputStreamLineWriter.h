#pragma once

#include "foundation/lube/LineWriter.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** Writes each line to a JUCE stream as UTF-8 followed by "\n". The stream must outlive the writer. */
class OutputStreamLineWriter : public LineWriter
{
public:
    /** A writer on the given stream, which it does not own. Writer's thread. */
    explicit OutputStreamLineWriter (juce::OutputStream& targetStream) noexcept : stream (targetStream) {}

    /** Writes the line, then "\n". Writer's thread. */
    void writeLine (const juce::String& line) override;

private:
    juce::OutputStream& stream;

    JUCE_LEAK_DETECTOR (OutputStreamLineWriter)
};

} // namespace lube
