#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

/** A sink for lines of text: the producer hands over one line at a time, without a line end, and the
    writer decides where it goes. Writers report nothing and take no lock: one thread at a time. */
class LineWriter
{
public:
    /** Destroys the writer. Writer's thread. */
    virtual ~LineWriter() = default;

    /** Takes one line, given without a line end. Writer's thread. */
    virtual void writeLine (const juce::String& line) = 0;

private:
    JUCE_LEAK_DETECTOR (LineWriter)
};

} // namespace lube
