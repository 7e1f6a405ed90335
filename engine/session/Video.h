#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvane_engine
{

/** The engine's video object as the rest of the engine and the library reach it; the video edition's
    Session owns the one that implements it (none in the audio edition). */
class Video
{
public:
    virtual ~Video() = default;

    /** A still image of the media file (a shader rendered, a picture loaded, a video frame decoded) at the
        position in seconds, -1 for the default position; a null image when none can be made. Runs on the
        calling thread, any thread. */
    virtual juce::Image extractImage (const juce::File& file, double position) = 0;
};

} // namespace torvane_engine
