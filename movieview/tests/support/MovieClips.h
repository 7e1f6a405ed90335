#pragma once

#include "foundation/tests/support/RunTool.h"

#include <juce_core/juce_core.h>

namespace movie_testing
{

/** Runs ffmpeg quietly with the arguments; true when it ended well and wrote a non-empty file. */
inline bool runFfmpeg (const juce::StringArray& arguments, const juce::File& output)
{
    return testing_support::runFfmpeg (arguments) && output.getSize() > 0;
}

/** Writes a small one-colour movie (MPEG-4 of 64 by 36 unless given a size and encoder arguments) at 25
    pictures a second with FFmpeg's own test source (in a MOV container whatever the file's name); false
    when ffmpeg failed. */
inline bool makeMovieClip (const juce::File& file, const juce::String& colour, double seconds,
                           const juce::String& size = "64x36",
                           const juce::StringArray& encoder = {"-c:v", "mpeg4", "-q:v", "2", "-pix_fmt",
                                                               "yuv420p"})
{
    juce::StringArray arguments{"-f", "lavfi", "-i",
                                "color=c=" + colour + ":s=" + size + ":r=25:d=" + juce::String (seconds)};
    arguments.addArray (encoder);
    arguments.addArray ({"-f", "mov", file.getFullPathName()});
    return runFfmpeg (arguments, file);
}

/** Writes FFmpeg's test pattern ("testsrc", 25 pictures a second, a key picture every second) as H.264 with
    a 440 Hz sine track in AAC (none when `withSound` is false), in the container of the file's extension
    (MP4 or MOV) with its index at the front, so that it streams; false when ffmpeg failed. */
inline bool makeTestClip (const juce::File& file, double seconds, const juce::String& size = "320x240",
                          bool withSound = true)
{
    const auto duration = juce::String (seconds);
    juce::StringArray arguments{"-f", "lavfi", "-i",
                                "testsrc=size=" + size + ":rate=25:duration=" + duration};

    if (withSound)
        arguments.addArray (
            {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + duration});

    arguments.addArray ({"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "25"});

    if (withSound)
        arguments.addArray ({"-c:a", "aac", "-b:a", "96k"});

    arguments.addArray ({"-movflags", "+faststart", "-t", duration, file.getFullPathName()});
    return runFfmpeg (arguments, file);
}

/** Writes a 440 Hz sine as AAC in an MP4 file, with no picture; false when ffmpeg failed. */
inline bool makeSoundClip (const juce::File& file, double seconds)
{
    return runFfmpeg ({"-f", "lavfi", "-i",
                       "sine=frequency=440:sample_rate=48000:duration=" + juce::String (seconds), "-c:a",
                       "aac", "-movflags", "+faststart", file.getFullPathName()},
                      file);
}

} // namespace movie_testing
