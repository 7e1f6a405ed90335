#pragma once

#include "video/MediaFileInput.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace maquillage
{

/** Plays the pictures of one local movie file: FFmpeg demuxes and decodes on the player's own thread
    ("MoviePlayer"), timed by the wall clock from the position where playing started; each picture shown is
    kept as an image for the message thread. The file is read through our own I/O with only the movie
    demuxers allowed and no protocols. The sound of the movie is not played. */
class MoviePlayer : private juce::Thread
{
public:
    /** What the player tells its owner, from its own thread: a new picture, the first picture after
        opening (ready), the end of the movie. */
    enum class Event
    {
        picture,
        ready,
        ended
    };

    /** The owner's call for the events; it must only post (player thread). */
    using EventCallback = std::function<void (Event)>;

    /** A player with nothing open. Message thread. */
    explicit MoviePlayer (EventCallback callback);

    /** Closes the movie. Message thread. */
    ~MoviePlayer() override;

    /** Opens the file's first video stream and starts the thread, paused at the start; false, with nothing
        open, for a file that is missing or holds no decodable picture. Message thread. */
    bool open (const juce::File& file);

    /** Stops the thread and closes the file. Message thread. */
    void close();

    /** Whether a movie is open. Message thread. */
    bool isOpen() const noexcept { return opened; }

    /** Plays from the current position. Message thread. */
    void play();

    /** Pauses at the current position. Message thread. */
    void pause();

    /** Whether it plays. Any thread. */
    bool isPlaying() const noexcept { return playing.load(); }

    /** Seeks to the time in seconds (clamped to the movie); the picture there is shown. Message thread. */
    void seek (double seconds);

    /** The time of the picture shown, in seconds. Any thread. */
    double getPosition() const noexcept { return position.load(); }

    /** The movie's length in seconds, 0 with none open. Message thread. */
    double getLength() const noexcept { return length; }

    /** The pictures' size, 0 by 0 with none open. Message thread. */
    juce::Rectangle<int> getNaturalSize() const noexcept { return naturalSize; }

    /** The picture shown last (null before the first). Any thread. */
    juce::Image getPicture() const;

private:
    void run() override;
    bool decodeNextPicture (double& pictureTime);
    void seekInsideThread (double seconds);
    void publish (double pictureTime);
    void freeDecoder();

    EventCallback callback;
    video::MediaFileInput input;
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int streamIndex = -1;
    double timeBase = 0.0;
    double length = 0.0;
    juce::Rectangle<int> naturalSize;
    bool opened = false;

    std::atomic<bool> playing{false};
    std::atomic<double> position{0.0};
    std::atomic<double> seekRequest{-1.0};

    mutable std::mutex pictureLock;
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE (MoviePlayer)
};

} // namespace maquillage
