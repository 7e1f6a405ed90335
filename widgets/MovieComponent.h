#pragma once

#include "widgets/MovieContentListener.h"
#include "widgets/MoviePlayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

/** Shows and plays one local movie file with our own player (pictures only): its owners load it, play,
    stop, seek and hear its position and play state. A movie loaded before the view is on a window opens
    once it is. Without a movie the view is lime green. Message thread. */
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
        /** 0 stopped or paused, 1 playing, 2 stalled. */
        virtual void moviePlayStateChanged (MovieComponent* view, int state) = 0;

    protected:
        ~Listener() = default;
    };

    /** A view with no movie and no listeners. */
    MovieComponent();
    /** Closes the movie. */
    ~MovieComponent() override;

    /** Adds the listener once (not owned). */
    void addListener (Listener* listener);
    /** Removes the listener; nothing when absent. */
    void removeListener (Listener* listener);

    /** Opens the file now (true) or, without a window yet, keeps it to open once the view is on one (false).
        A file that cannot be played leaves the movie open with length 0 and tells nothing. */
    bool loadMovie (const juce::File& file, bool controllerVisible);
    /** Stops and lets the movie go. */
    void closeMovie();
    /** Whether a movie is open or waiting to open. */
    bool isMovieOpen() const noexcept { return movieOpen; }
    /** The open movie's file. */
    juce::File getCurrentMoviePath() const { return movieFile; }
    /** The pictures' size, both 0 without a playable movie. */
    void getMovieNaturalSize (int& width, int& height) const;
    /** The movie's length in whole seconds, 0 without a playable movie. */
    double getLengthInSeconds() const;

    /** Plays and tells the listeners (1); nothing without a movie. */
    void play();
    /** Pauses, goes back to the start and tells the listeners (0); nothing without a movie. */
    void stop();
    /** Whether the movie plays. */
    bool isPlaying() const noexcept { return player.isPlaying(); }
    /** Seeks to 0. */
    void goToStart() { setPosition (0.0); }
    /** Seeks to the time (seconds, kept to a 100000th). */
    void setPosition (double seconds);
    /** The play position in seconds, 0 without a movie. */
    double getPosition() const;

    /** The volume, kept for the owner (the player shows pictures only). */
    void setVolume (float newVolume) noexcept { volume = newVolume; }
    /** The volume; 0 without a movie. */
    float getVolume() const noexcept { return player.isOpen() ? volume : 0.0f; }
    /** Whether the movie starts again at its end. */
    void setLooping (bool shouldLoop) noexcept { looping = shouldLoop; }
    /** Whether the movie starts again at its end. */
    bool isLooping() const noexcept { return looping; }
    /** Whether playback controls were asked for. */
    bool isControllerVisible() const noexcept { return controllerVisible; }

    /** The picture shown (null before the first one). */
    juce::Image getCurrentPicture() const { return player.getPicture(); }

    /** "readyToPlay" tells the listeners the position 0. */
    void movieContentStatusChanged (const juce::String& status) override;

    /** Lime green without a movie, else the picture fitted and centred on black. */
    void paint (juce::Graphics& g) override;
    /** Opens a waiting movie once the view is on a window. */
    void parentHierarchyChanged() override;

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void openNow();
    void tellState (int state);
    void tellPosition (double seconds);

    juce::Array<Listener*> listeners;
    juce::File movieFile;
    juce::File pendingFile;
    bool controllerVisible = false;
    bool looping = false;
    bool movieOpen = false;
    float volume = 1.0f;

    std::atomic<bool> pictureArrived{false}, readyArrived{false}, endArrived{false};
    MoviePlayer player;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovieComponent)
};

} // namespace maquillage
