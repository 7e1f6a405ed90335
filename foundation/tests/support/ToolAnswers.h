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

/** What "ffprobe -v error" says of the file for the arguments ("-show_entries", "-count_frames" ...), as
    csv lines without section names, trimmed; empty when ffprobe failed or is missing. Any thread. */
inline juce::String ffprobeCsv (const juce::StringArray& arguments, const juce::File& file)
{
    juce::StringArray command{"ffprobe", "-v", "error"};
    command.addArray (arguments);
    command.addArray ({"-of", "csv=p=0", file.getFullPathName()});
    return toolOutput (command).trim();
}

} // namespace testing_support
