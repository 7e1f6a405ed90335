#pragma once

#include "foundation/lube/OStreamLineWriter.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** Writes each line to the process's standard output and flushes it. */
class StandardOutputLineWriter : public OStreamLineWriter
{
public:
    /** A writer on the standard output. Writer's thread. */
    StandardOutputLineWriter();

private:
    JUCE_LEAK_DETECTOR (StandardOutputLineWriter)
};

} // namespace lube
