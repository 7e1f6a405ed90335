#pragma once

#include "video/sources/SourceVideoClientImageCache.h"
#include "video/sources/StoppableObject.h"

#include <juce_core/juce_core.h>

namespace video
{

/** Opens one video file, decodes its video stream and writes the pictures, as 32-bit BGRA at display size,
    into a video client's picture lists. Every time here is in milliseconds of media time, relative to the
    first picture ever delivered. */
class SourceVideoServer
{
public:
    virtual ~SourceVideoServer() = default;

    virtual juce::String getTypeName() const = 0;

    /** Opens synchronously; expects a closed server. */
    virtual bool open (const juce::String& path, bool allowHardwareDecoder) = 0;

    /** Hands the current decoder over to be freed, then opens the path on the calling thread. */
    virtual bool reopen (const juce::String& path, bool allowHardwareDecoder) = 0;

    /** Frees every decoder resource. */
    virtual void close() = 0;

    virtual juce::String getPath() const = 0;
    virtual double getDuration() const = 0;
    virtual double getFrameRate() const = 0;
    virtual int getFrameByteSize() const = 0;
    virtual double getAspectRatio() const = 0;
    virtual double getWidth() const = 0;
    virtual double getHeight() const = 0;
    virtual int getSourcePixelFormat() const = 0;

    /** How far before a target a seek must land: 1000 for MPEG-1 video, else 0; -1 without a codec. */
    virtual double getSeekPreRoll() const = 0;

    /** As getSeekPreRoll, also 1000 for MPEG-2 video and VP6. */
    virtual double getSeekPreRollLong() const = 0;

    /** The time of the key frame at or before ms. */
    virtual double getKeyFrameTimeBefore (double ms) = 0;

    virtual bool canSeek() const = 0;

    /** Decodes up to maxFrames pictures into list listIndex of the cache; the time of the last picture, or
        -1 on failure, at the end of the file or when stopped. */
    virtual double decodeFrames (SourceVideoClientImageCache* cache, bool reverse, int maxFrames,
                                 bool keyFramesOnly, int listIndex, const StoppableObject* stopper) = 0;

    /** Positions at the key frame at or before ms; 0 on success, -1 on failure. */
    virtual int seek (bool flag, double ms) = 0;

    virtual double getStartOffset() const = 0;

    /** Positions so that the next picture decoded is the one shown at ms. Nothing is delivered. */
    virtual bool seekToAndWait (bool reverse, const StoppableObject* stopper, double ms) = 0;

    /** seekToAndWait as a job of the shared seek-job pool; before an open, remembered until flushPendingSeek.
     */
    virtual void seekToAndWaitAsync (bool reverse, double ms) = 0;

    /** Posts the remembered seek, if any. */
    virtual void flushPendingSeek() = 0;

    virtual double getSeekTarget() const = 0;
    virtual void setRequestedTime (double ms) = 0;
    virtual double getRequestedTime() const = 0;

    /** The seek target when there is one, else the time of the last picture decoded. */
    virtual double getPosition() const = 0;
};

} // namespace video
