#pragma once

#include "movieview/MovieSoundOutput.h"
#include "movieview/MovieUrlInput.h"

#include "video/sources/MediaFileInput.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct SwrContext;

namespace maquillage
{

/** Plays one movie, from a local file or an "http"/"https" address, on its own thread ("MoviePlayer"):
    it opens the source there (the status comes afterwards), demuxes, decodes a few pictures ahead,
    converts them to BGRA with libswscale and shows each when it is due. The sound is resampled with
    libswresample to the program's audio device and played through a MovieSoundOutput, whose position
    is then the clock; without a device the movie is silent and the wall clock times it. Files go through
    MediaFileInput and addresses through MovieUrlInput, each with only the movie demuxers and no protocols.
    Message thread, unless stated. */
class MoviePlayer
{
public:
    /** The containers a movie may be in: every other demuxer (playlists, image sequences, network
        formats) stays out of reach of a file's content. */
    static constexpr const char* kMovieDemuxers = "avi,mpeg,mpegvideo,m4v,mov,matroska,webm,flv,asf,gif";

    /** What the player tells its owner, from its own thread: the opening succeeded (ready) or failed, a
        new picture is shown, the movie reached its end. */
    enum class Event
    {
        ready,
        failed,
        picture,
        ended
    };

    /** The owner's call for the events; it must only post (player thread). */
    using EventCallback = std::function<void (Event)>;

    /** When a picture was due and when it was shown (ms of the high-resolution counter), for
        measurements (player thread). */
    using PresentationHook = std::function<void (double dueMs, double shownMs)>;

    /** What an open movie holds; all zero before it is ready. */
    struct Details
    {
        double length = 0.0;
        juce::Rectangle<int> naturalSize;
        bool hasVideo = false;
        bool hasAudio = false;
    };

    /** A player with nothing open. */
    explicit MoviePlayer (EventCallback callback);

    /** Closes the movie. */
    ~MoviePlayer();

    /** Starts opening the file on the player's thread, paused at the start; the outcome comes as ready
        or failed. */
    void open (const juce::File& file);

    /** Starts opening the address on the player's thread; schemes other than "http" and "https" fail. */
    void open (const juce::URL& url);

    /** Ends a connection or read under way, stops the thread and closes everything. Returns within
        kCloseWaitMs however the thread is held (a decoder or a read nothing can end, on a hung mount say):
        a thread that does not end by then is left to end by itself, and frees the movie when it does.
        Once this returns the callback and the hook are not called again. */
    void close();

    /** How long close waits for the thread, in ms: more than a cancelled read of an address takes. */
    static constexpr int kCloseWaitMs = 2000;

    /** Plays the sound on the device manager's device (null: silent, timed by the wall clock). Before
        open. */
    void setAudioDevice (juce::AudioDeviceManager* manager);

    /** Sets the measurement hook (player thread calls; what it uses must outlive the thread, which close
        may leave running). Before open. */
    void setPresentationHook (PresentationHook hook) { presentationHook = std::move (hook); }

    /** Whether the movie opened and is ready. Any thread. */
    bool isReady() const noexcept;

    /** The movie's length, size and streams once ready. */
    Details getDetails() const;

    /** Plays from the current position (rate 1). */
    void play();

    /** Pauses at the current position (rate 0). */
    void pause();

    /** Whether the rate is 1. Any thread. */
    bool isPlaying() const noexcept;

    /** Goes to the time in seconds: the key picture before it is decoded forward up to the picture shown
        at that time, which is then shown. The position is the time at once. */
    void seek (double seconds);

    /** The time of the picture shown (or of the sound playing, for sound only), in seconds. Any thread. */
    double getPosition() const noexcept;

    /** The time of the picture shown last, in seconds; −1 before the first. Any thread. */
    double getPictureTime() const;

    /** The picture shown last (null before the first). Any thread. */
    juce::Image getPicture() const;

    /** Whether playback waits for data from the address: a read has waited for the server long enough
        for the picture to stand still. Any thread. */
    bool isStalled() const noexcept;

    /** The gain of the sound (1 to start with). Any thread. */
    void setVolume (float newVolume) noexcept;
    float getVolume() const noexcept { return volume.load(); }

    /** The sound output (tests measure what it plays). */
    const MovieSoundOutput& getSoundOutput() const noexcept;

private:
    class Playback;

    EventCallback callback;
    PresentationHook presentationHook;
    juce::AudioDeviceManager* deviceManager = nullptr;
    std::atomic<float> volume{1.0f};
    mutable std::mutex playbackLock;    // the pointer, for the readers on other threads
    std::shared_ptr<Playback> playback; // the open movie's thread and state; null while none is open

    std::shared_ptr<Playback> current() const;

    /** Closes the movie before and opens a file or an address. */
    template <typename Source> void start (const Source& source);

    JUCE_DECLARE_NON_COPYABLE (MoviePlayer)
};

} // namespace maquillage
