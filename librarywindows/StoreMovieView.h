#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane_engine
{

/** The movie view in which a video pack row plays its video preview: a component that opens an address,
    plays, stops, loops and tells its listeners of the position and the playback state. */
class StoreMovieView : public juce::Component
{
public:
    /** Playback states told to the listeners. */
    enum State
    {
        stopped = 0,
        playing = 1,
        bufferEmpty = 2
    };

    /** Told of the view's position and state. Message thread. */
    class Listener
    {
    public:
        /** The play position, in seconds. */
        virtual void moviePositionChanged (StoreMovieView*, double seconds) = 0;

        /** The playback state (State). */
        virtual void moviePlayStateChanged (StoreMovieView*, int state) = 0;

    protected:
        ~Listener() = default;
    };

    /** Opens the address, with playback controls when asked; one given before the view is on screen is
        opened when it is. True when it was opened now. Message thread. */
    virtual bool loadMovie (const juce::URL& url, bool controllerVisible) = 0;

    /** Starts playing and tells the listeners (playing). Message thread. */
    virtual void play() = 0;

    /** Pauses when playing, goes back to the start and tells the listeners (stopped). Message thread. */
    virtual void stop() = 0;

    /** True while it plays. Message thread. */
    virtual bool isPlaying() const = 0;

    /** When set, playing goes on from the start at the end. Message thread. */
    virtual void setLooping (bool shouldLoop) = 0;

    /** The length of what is open, in seconds; 0 with nothing open. Message thread. */
    virtual double getLengthInSeconds() const = 0;

    /** Adds a listener once. Message thread. */
    virtual void addListener (Listener* listener) = 0;
};

} // namespace torvane_engine
