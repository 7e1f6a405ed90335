#pragma once

#include "sharing/MuxerOwner.h"
#include "video/core/AvWrapper.h"

#include <juce_core/juce_core.h>

namespace transcode
{

/** Joins a recorded audio file and a recorded video file into one movie that takes the video's place.
    One mux per object, on the calling thread. */
class Muxer
{
public:
    /** Completion flags: go on copying audio after the video ended, and video after the audio ended. */
    enum CompletionFlags
    {
        continueAudio = 1,
        continueVideo = 2
    };

    /** A muxer reporting to the owner (may be null, not owned). */
    explicit Muxer (MuxerOwner* ownerToUse) noexcept : owner (ownerToUse) {}
    virtual ~Muxer() = default;

    /** Joins the two files; on success the movie stands at the video's path, on failure the video file is
        as it was. Nothing is reported to the user. */
    virtual void mux (const juce::File& audioFile, const juce::File& videoFile) = 0;

    /** A sum of CompletionFlags (0: stop as soon as either input ends). */
    void setCompletionMode (int mode) noexcept { completionMode = mode; }
    int getCompletionMode() const noexcept { return completionMode; }

    /** The movie written beside the video before it replaces it: the video's name + "_mux" + extension. */
    static juce::File getMuxedFile (const juce::File& videoFile);

    /** The process's FFmpeg wrapper, serialised with the audio readers' FFmpeg lock whether or not a
        video engine bound it already. Any thread. */
    static video::AvWrapper& getFfmpeg();

protected:
    /** Tells the owner, when there is one. */
    void reportProgress (double progress);

    /** Puts the muxed file in the video's place with one rename over it; the video stays on failure. */
    static bool replaceVideo (const juce::File& muxedFile, const juce::File& videoFile);

    MuxerOwner* owner = nullptr;
    int completionMode = 0;

    JUCE_DECLARE_NON_COPYABLE (Muxer)
};

} // namespace transcode
