#pragma once

#include "video/recording/VideoRecordDetails.h"

namespace video
{

class Recorder;

/** Hears a video take: its start, its end, dropped frames, the join of its audio and the resulting files.
    Called on the render thread (started, missed frames) or on the recorder's own thread (everything after
    the stop); a listener must not block and hands the news on to the message thread itself. */
class RecorderListener
{
public:
    virtual ~RecorderListener() = default;

    /** The encoder opened its file. */
    virtual void videoRecorderStarted (Recorder* recorder, const VideoRecordDetails& details) = 0;

    /** Capturing ended (twice with a threaded encoder: when its thread leaves its loop, and when the take is
        finished). */
    virtual void videoRecorderStopped (Recorder* recorder) = 0;

    /** A frame was dropped because the frame cache was full; the take's total so far. */
    virtual void videoRecorderMissedFrame (Recorder* recorder, int missedFrames) = 0;

    /** The join of the audio take into the video starts. */
    virtual void videoRecorderMuxStarted (Recorder* recorder) = 0;

    /** The join's progress, from 0 to 1. */
    virtual void videoRecorderMuxProgress (Recorder* recorder, double progress) = 0;

    /** The join ended, whatever its result. */
    virtual void videoRecorderMuxStopped (Recorder* recorder) = 0;

    /** The take was closed and joined: its files separated by ";", and its length in milliseconds. */
    virtual void videoRecorderSuccess (Recorder* recorder, const juce::String& files, double durationMs) = 0;

    /** The take could not start: its video file could not be opened (or no frame cache mapped), so no
        picture is recorded while the sound may record on. Sent instead of videoRecorderStarted, on the
        thread that asked for the start, with the file that was asked for. */
    virtual void videoRecorderNotStarted (Recorder* recorder, const juce::String& videoFile)
    {
        juce::ignoreUnused (recorder, videoFile);
    }

    /** The take's video could not be closed, or its audio could not be joined into it: every file it left,
        all kept on disk, separated by ";" (the other audio takes, then the audio take, then the silent
        video), and its length in milliseconds. Comes last (after videoRecorderMuxStopped when a join was
        tried), instead of videoRecorderSuccess. */
    virtual void videoRecorderNotJoined (Recorder* recorder, const juce::String& files, double durationMs)
    {
        juce::ignoreUnused (recorder, files, durationMs);
    }
};

} // namespace video
