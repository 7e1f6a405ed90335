#pragma once

// What the command-line tools the tests trust say of a file: xmllint of a document, ffprobe of a medium.

#include "foundation/tests/support/RunTool.h"

#include <juce_core/juce_core.h>

namespace testing_support
{

/** Whether xmllint reads the file as well-formed XML; false when xmllint is missing. Any thread. */
inline bool xmllintAccepts (const juce::File& file)
{
    return runTool ({"xmllint", "--noout", file.getFullPathName()});
}

} // namespace testing_support
