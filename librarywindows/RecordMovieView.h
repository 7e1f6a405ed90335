#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace torvane_engine
{

/** The movie view the recording details dialog plays a video recording in (the skin widgets' movie view
    fills it): a component with a player, its position and play state told to listeners on the message
    thread. Message thread. */
class RecordMovieView : public juce::Component
{
public:
    /** Hears the movie's position and play state. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The player's position in seconds. */
        virtual void moviePositionChanged (RecordMovieView* view, double seconds) = 0;
        /** 0 stopped or paused, 1 playing, 2 waiting for data. */
        virtual void movieStateChanged (RecordMovieView* view, int state) = 0;
    };

    /** Makes a movie view; none is installed by default. */
    using Factory = std::function<std::unique_ptr<RecordMovieView>()>;

    /** Adds the listener once (not owned). */
    virtual void addListener (Listener* listener) = 0;
    /** Removes the listener; nothing when absent. */
    virtual void removeListener (Listener* listener) = 0;
    /** Opens the movie file. */
    virtual void loadFile (const juce::File& file) = 0;
    /** Pauses and lets the movie file go. */
    virtual void closeMovie() = 0;
    /** Starts the player and tells the listeners (state 1). */
    virtual void play() = 0;
    /** Pauses, seeks to the start and tells the listeners (state 0). */
    virtual void stop() = 0;
    /** Whether the player plays. */
    virtual bool isPlaying() const = 0;
    /** Whether the movie starts again at its end. */
    virtual void setLooping (bool looping) = 0;
    /** The movie's length in seconds, 0 without one. */
    virtual double getLengthInSeconds() const = 0;
    /** Seeks the player. */
    virtual void setPosition (double seconds) = 0;

    /** A new movie view from the installed factory, or null without one. */
    static std::unique_ptr<RecordMovieView> make();

    /** Installs the factory (empty: none). Start-up, message thread. */
    static void setFactory (Factory factory);
};

} // namespace torvane_engine
