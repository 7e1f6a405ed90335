#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** The files of a video take as the recorder announces them: the video file, and an audio file that the
    recorder leaves empty. */
struct VideoRecordDetails
{
    juce::File audioFile;
    juce::File videoFile;
};

} // namespace video
