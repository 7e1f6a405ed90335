#pragma once

#include "movieview/MovieContentListener.h"
#include "movieview/MovieContentProxy.h"
#include "movieview/MoviePlayer.h"
#include "movieview/MoviePlayerView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace maquillage
{

/** Shows and plays one movie, from a local file or an "http"/"https" address, with its sound on the
    program's audio device: its owners load it, play, stop, seek, set the volume and hear its position and
    play state. A movie loaded before the view is on a window opens once it is. The movie opens on the
    player's thread; one that cannot be played closes again (lime green) and its listeners hear the play
    state 0. Without a movie the view is lime green. Every call and every listener call is on the message
    thread. */
class MovieComponent : public juce::Component,
                       public MovieContentListener,
                       private juce::AsyncUpdater,
                       private juce::Timer
{
public:
    /** Hears the movie's position and play state, on the message thread. */
    class Listener
    {
    public:
        /** The play position in seconds. */
        virtual void moviePositionChanged (MovieComponent* view, double seconds) = 0;
        /** 0 stopped or paused, 1 playing, 2 stalled (the player waits for data). */
        virtual void moviePlayStateChanged (MovieComponent* view, int state) = 0;

    protected:
        ~Listener() = default;
    };

    /** A movie, or one waiting for the view to be on a window. */
    struct PlayerState
    {
        PlayerState();

        /** The player; null while the movie waits for a window. */
        std::unique_ptr<MoviePlayer> player;
        /** The source to open once the view is on a window; empty otherwise. */
        juce::URL pendingURL;
        juce::String pendingPath;
        /** Told of the player's status (the owning view only). */
        juce::Array<MovieContentListener*> contentListeners;
        /** Carries the player's status to the content listeners. */
        std::unique_ptr<MovieContentProxy> proxy;
    };

    /** Where problems of a movie are written (the developer console at start-up): text and level. */
    using ConsoleLog = std::function<void (const juce::String& text, int level)>;

    /** A view with no movie and no listeners. */
    MovieComponent();
    /** Closes the movie. */
    ~MovieComponent() override;

    /** Installs where problems of movies are logged (empty: nowhere). Start-up, message thread. */
    static void setConsoleLog (ConsoleLog log);

    /** Adds the listener once (not owned). */
    void addListener (Listener* listener);
    /** Removes the listener; nothing when absent. */
    void removeListener (Listener* listener);

    /** Opens the file now (true) or, without a window yet, keeps it to open once the view is on one
        (false). */
    bool loadMovie (const juce::File& file, bool controllerVisible);
    /** Opens the address ("http" or "https") now (true) or once the view is on a window (false). */
    bool loadMovie (const juce::URL& url, bool controllerVisible);
    /** Stops and lets the movie go. */
    void closeMovie();
    /** Whether a movie is open or waiting to open. */
    bool isMovieOpen() const noexcept { return state != nullptr; }
    /** The open movie's file. */
    juce::File getCurrentMoviePath() const { return movieFile; }
    /** The open movie's address. */
    juce::URL getCurrentMovieURL() const { return movieURL; }
    /** The pictures' size; both 0 without a movie ready or for sound only. */
    void getMovieNaturalSize (int& width, int& height) const;
    /** The movie's length in whole seconds, 0 without a movie ready. */
    double getLengthInSeconds() const;

    /** Plays and tells the listeners (1); nothing without a movie. */
    void play();
    /** Pauses, goes back to the start and tells the listeners (0); nothing without a movie. */
    void stop();
    /** Whether the movie plays (rate 1). */
    bool isPlaying() const noexcept { return player() != nullptr && player()->isPlaying(); }
    /** Seeks to 0. */
    void goToStart() { setPosition (0.0); }
    /** Seeks to the time (seconds, kept to a 100000th). */
    void setPosition (double seconds);
    /** The play position in seconds, 0 without a movie. */
    double getPosition() const;

    /** The gain of the movie's sound; nothing without a player. */
    void setVolume (float newVolume);
    /** The gain of the movie's sound; 0 without a player. */
    float getVolume() const;
    /** Whether the movie starts again at its end. */
    void setLooping (bool shouldLoop) noexcept { looping = shouldLoop; }
    /** Whether the movie starts again at its end. */
    bool isLooping() const noexcept { return looping; }
    /** Whether playback controls are shown. */
    bool isControllerVisible() const noexcept { return controllerVisible; }

    /** The picture shown (null before the first). */
    juce::Image getCurrentPicture() const;
    /** The time of the picture shown, in seconds; −1 before the first. */
    double getCurrentPictureTime() const;
    /** The player, or null (tests). */
    const MoviePlayer* getPlayer() const noexcept { return player(); }
    /** The child that draws the picture and the controller. */
    MoviePlayerView& getPlayerView() noexcept { return playerView; }

    /** Ready: the listeners hear the position 0 and the view takes the movie's proportions. Failed: the
        movie closes and is logged. */
    void movieContentStatusChanged (const juce::String& status) override;

    /** Lime green without a movie; otherwise the player view covers it. */
    void paint (juce::Graphics& g) override;
    /** The player view fills the view. */
    void resized() override;
    /** Opens a waiting movie once the view is on a window. */
    void parentHierarchyChanged() override;

private:
    MoviePlayer* player() const noexcept { return state != nullptr ? state->player.get() : nullptr; }
    bool load (const juce::File& file, const juce::URL& url, bool showController);
    void openPlayer (const juce::File& file, const juce::URL& url, bool showController);
    void makeState();
    void fitToMovie();
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void tellState (int playState);
    void tellPosition (double seconds);

    juce::Array<Listener*> listeners;
    juce::File movieFile;
    juce::URL movieURL;
    bool controllerVisible = false;
    bool looping = false;
    bool stallTold = false;
    std::unique_ptr<PlayerState> state;
    MoviePlayerView playerView;

    std::atomic<bool> pictureArrived{false}, endArrived{false}, failureArrived{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovieComponent)
};

} // namespace maquillage
