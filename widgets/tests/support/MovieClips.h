#pragma once

#include <juce_core/juce_core.h>

namespace movie_testing
{

/** Writes a small one-colour movie (MPEG-4 of 64 by 36 unless given a size and encoder arguments) at 25
    pictures a second with FFmpeg's own test source (in a MOV container whatever the file's name); false
    when ffmpeg failed. */
inline bool makeMovieClip (const juce::File& file, const juce::String& colour, double seconds,
                           const juce::String& size = "64x36",
                           const juce::StringArray& encoder = {"-c:v", "mpeg4", "-q:v", "2", "-pix_fmt",
                                                               "yuv420p"})
{
    juce::ChildProcess ffmpeg;
    juce::StringArray arguments{
        "ffmpeg", "-hide_banner", "-loglevel",
        "error",  "-y",           "-f",
        "lavfi",  "-i",           "color=c=" + colour + ":s=" + size + ":r=25:d=" + juce::String (seconds)};
    arguments.addArray (encoder);
    arguments.addArray ({"-f", "mov", file.getFullPathName()});
    return ffmpeg.start (arguments) && ffmpeg.waitForProcessToFinish (30000) && ffmpeg.getExitCode() == 0 &&
           file.getSize() > 0;
}

} // namespace movie_testing
