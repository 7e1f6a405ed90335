#pragma once

#include <juce_core/juce_core.h>

namespace video_testing
{

/** Runs the ffmpeg tool quietly; true when it succeeded. */
inline bool runFfmpeg (juce::StringArray arguments)
{
    juce::StringArray command{"ffmpeg", "-nostdin", "-v", "error", "-y"};
    command.addArray (arguments);
    juce::ChildProcess process;
    if (!process.start (command, juce::ChildProcess::wantStdErr))
        return false;
    process.readAllProcessOutput();
    return process.waitForProcessToFinish (120000) && process.getExitCode() == 0;
}

/** A clip of testsrc2 colour bars, `seconds` long, made into `file` with the given encoder arguments. */
inline bool makeClip (const juce::File& file, const juce::String& size, double rate, double seconds,
                      juce::StringArray encoder)
{
    juce::StringArray arguments{"-f", "lavfi", "-i",
                                "testsrc2=size=" + size + ":rate=" + juce::String (rate) +
                                    ":duration=" + juce::String (seconds)};
    arguments.addArray (encoder);
    arguments.add (file.getFullPathName());
    return runFfmpeg (arguments);
}

} // namespace video_testing
