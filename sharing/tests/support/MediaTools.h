#pragma once

#include "foundation/tests/support/RunTool.h"

#include <juce_core/juce_core.h>

namespace sharing_media_tools
{

/** Writes the output with ffmpeg from the arguments; true when ffmpeg ended well and the file exists. */
inline bool ffmpegMake (const juce::StringArray& arguments, const juce::File& output)
{
    juce::StringArray all (arguments);
    all.add (output.getFullPathName());
    return testing_support::runFfmpeg (all) && output.existsAsFile();
}

/** A 440 Hz sine of exactly the samples at the rate and channels, as the file's extension says. */
inline bool makeSine (const juce::File& file, int sampleRate, int samples, int channels = 1)
{
    return ffmpegMake ({"-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=" + juce::String (sampleRate) +
                            ":duration=" + juce::String (samples / sampleRate + 1),
                        "-af", "atrim=end_sample=" + juce::String (samples), "-ac", juce::String (channels)},
                       file);
}

/** The ffprobe lines of the entries asked for, in csv without section names. */
inline juce::StringArray probe (const juce::StringArray& arguments, const juce::String& input,
                                bool lavfi = false)
{
    juce::StringArray command{"ffprobe", "-v", "error"};
    if (lavfi)
        command.addArray ({"-f", "lavfi"});
    command.addArray (arguments);
    command.addArray ({"-of", "csv=p=0"});
    if (input.isNotEmpty()) // a lavfi graph given with "-i" in the arguments needs no input
        command.add (input);
    juce::StringArray lines;
    lines.addLines (testing_support::toolOutput (command).trim());
    lines.removeEmptyStrings();
    return lines;
}

/** The file names of the folder, sorted and joined by spaces. */
inline juce::String namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names.joinIntoString (" ");
}

} // namespace sharing_media_tools
