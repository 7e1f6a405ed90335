#pragma once

#include "sharing/Muxer.h"
#include "video/core/AvWrapper.h"

namespace transcode
{

/** The platform's movie muxer for QuickTime and MPEG-4 recordings: the sound is made into an AAC file
    (".m4a", through an AIFF pre-mix when it is not AIFF already), then the video's picture track and the
    AAC track are copied without re-encoding into a QuickTime movie that takes the video's place. Here it is
    built on FFmpeg (its AAC encoder and the stream-copy muxer). It ignores the completion mode. One mux
    per object, on the calling thread. */
class MuxerAVFoundation : public Muxer
{
public:
    /** A muxer reporting to the owner (may be null). */
    explicit MuxerAVFoundation (MuxerOwner* owner);
    ~MuxerAVFoundation() override;

    /** Pre-mix when needed, AAC, the movie, then the video replaced; progress 0, 0.5 and 1. */
    void mux (const juce::File& audioFile, const juce::File& videoFile) override;

    /** Encodes the audio file's sound as AAC into a new ".m4a" file beside it: that file, or none when the
        sound could not be read or encoded (no file left). */
    juce::File exportM4a (const juce::File& audioFile);

    /** Copies the video's first picture track and the AAC file's first sound track, both whole, into the
        QuickTime movie at the output; false (no output left) when either has none or writing failed. */
    bool combine (const juce::File& aacFile, const juce::File& videoFile, const juce::File& outputFile);

    /** Puts the movie in the video's place, then deletes the AAC file and, unless the owner keeps it, the
        AIFF it was made from (none: nothing). False, with the video untouched, when the move failed. */
    bool replaceOriginals (const juce::File& videoFile, const juce::File& aacFile,
                           const juce::File& outputFile, const juce::File& aiffSource);

private:
    video::AvWrapper& wrapper;

    JUCE_DECLARE_NON_COPYABLE (MuxerAVFoundation)
};

} // namespace transcode
