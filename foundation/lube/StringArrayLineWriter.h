#pragma once

#include "foundation/lube/LineWriter.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** Appends each line as a new element of a string array, which must outlive the writer. */
class StringArrayLineWriter : public LineWriter
{
public:
    /** A writer appending to the given array, which it does not own. Writer's thread. */
    explicit StringArrayLineWriter (juce::StringArray& targetLines) noexcept : lines (targetLines) {}

    /** Appends the line. Writer's thread. */
    void writeLine (const juce::String& line) override { lines.add (line); }

private:
    juce::StringArray& lines;

    JUCE_LEAK_DETECTOR (StringArrayLineWriter)
};

} // namespace lube
