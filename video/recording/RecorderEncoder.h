#pragma once

#include <OgrePixelFormat.h>

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace video
{

/** Writes the frames of a video take (32-bit pixels, bytes B, G, R, A, rows of width × 4 bytes) into a file.
    The recorder opens it once per take, stamps every captured frame with currentTimestamp, hands the
    frames to encodeFrame, then closes it and asks for the duration. */
class RecorderEncoder
{
public:
    virtual ~RecorderEncoder() = default;

    /** Opens the file for a take of this frame size. */
    virtual bool open (const juce::String& path, int width, int height) = 0;

    /** Finishes the file; false when any part of finishing it failed. */
    virtual bool close() = 0;

    /** The timestamp for the frame captured now, in the encoder's units. Render thread. */
    virtual std::int64_t currentTimestamp() const = 0;

    /** The timestamp of a frame elapsedMs after the take's start, in the encoder's units (milliseconds
        unless an encoder says otherwise). Render thread. */
    virtual std::int64_t timestampAt (double elapsedMs) const { return (std::int64_t)elapsedMs; }

    /** Milliseconds covered by the frames written. */
    virtual double duration() const = 0;

    /** Encodes one frame. */
    virtual bool encodeFrame (const Ogre::PixelBox& frame, std::int64_t timestamp, int index) = 0;

    /** Replaces the clock that timestamps are read from (null: the system's). Before open. */
    void setClock (std::function<juce::Time()> newClock) { clock = std::move (newClock); }

    /** 1 when the recorder must hand frames to its own thread, 0 when it encodes on the render thread. */
    int threaded = 0;

protected:
    /** The time now, from the clock. */
    juce::Time now() const { return clock ? clock() : juce::Time::getCurrentTime(); }

private:
    std::function<juce::Time()> clock;
};

} // namespace video
