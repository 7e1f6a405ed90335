#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** Puts a take's audio into its silent video file, leaving the joined file under the video file's name. */
class RecordMuxer
{
public:
    /** Whoever made the joiner: hears its progress and says whether the audio take is kept. */
    class Host
    {
    public:
        virtual ~Host() = default;

        /** Progress from 0 to 1, on the joining thread. */
        virtual void videoRecorderMuxProgress (double progress) = 0;

        /** Whether the audio take survives a successful join. */
        virtual bool shouldKeepAudio() const = 0;
    };

    virtual ~RecordMuxer() = default;

    /** Joins; on success the result stands under the video file's name. On failure nothing is deleted. */
    virtual void mux (const juce::File& audioFile, const juce::File& videoFile) = 0;

    /** The joined file's name: the video file's, with "_mux" before its extension. */
    static juce::File getJoinedFile (const juce::File& videoFile)
    {
        return videoFile.getSiblingFile (videoFile.getFileNameWithoutExtension() + "_mux" +
                                         videoFile.getFileExtension());
    }

    bool succeeded = false;
};

} // namespace video
