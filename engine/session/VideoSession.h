#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

class BeatClock;
class Pad;
class SessionAudioProcessor;

/** What the engine's video object needs of the Session: the product features, the loop grid's pads, the
    clock, the audio levels and analysis of the session audio processor, and the announcement of the loaded
    pads. The Session implements it; tests use a double. */
class VideoSession
{
public:
    virtual ~VideoSession() = default;

    /** True when the product feature is on ("Selkirt", "VideoScreenSharing", ...). Any thread. */
    virtual bool isFeatureEnabled (const juce::String& name) const = 0;

    /** The loop grid's pad at the 0-based column and row, null when none. Any thread (the grid changes only
        while the engine is built or torn down). */
    virtual Pad* getPad (int column, int row) = 0;

    /** The session's beat clock, or null. Any thread. */
    virtual BeatClock* getBeatClock() = 0;

    /** A level on the meter display scale 0 to 0.85: 0 the master (the input meter while the session
        reacts to the audio input), k >= 1 the mixer channel of column k - 1, 0 for a channel that does not
        exist. Any thread, lock-free. */
    virtual double getLevel (int index) = 0;

    /** The session audio processor, or null. Any thread. */
    virtual SessionAudioProcessor* getSessionAudioProcessor() = 0;

    /** Tells every loaded pad's listeners its media again (mediaChanged). Message thread. */
    virtual void announceLoadedPads() = 0;
};

} // namespace torvane_engine
