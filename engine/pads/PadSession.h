#pragma once

#include <juce_core/juce_core.h>

namespace clocks
{
class BeatClock;
}

namespace torvane_engine
{

class MediaReaderFactory;
class Pad;

/** What a pad needs of the session around it: the grids and their library rows, the clock, the reader
    factory, the audio graph's pad swap, the product features and the user data folder. The session fills it
    in; tests use a double. */
class PadSession
{
public:
    virtual ~PadSession() = default;

    /** True when the product feature is on ("Selkirt", "Drumming", ...). Any thread. */
    virtual bool isFeatureEnabled (const juce::String& name) const = 0;

    /** The id of the loop grid row of the loaded pack, -1 without one. Message thread. */
    virtual juce::int64 getLoopGridId() const = 0;

    /** The id of the drum grid row of the loaded pack, -1 without one. Message thread. */
    virtual juce::int64 getDrumGridId() const = 0;

    /** The number of mixer columns. Any thread. */
    virtual int getColumnCount() const = 0;

    /** The tempo of the loaded pack, 0 without one. Message thread. */
    virtual double getPackBpm() const = 0;

    /** The session's beat clock, or null while there is none. Any thread. */
    virtual clocks::BeatClock* getBeatClock() = 0;

    /** The factory that makes the pads' readers. Message thread. */
    virtual MediaReaderFactory& getReaderFactory() = 0;

    /** The pad of the grid of that kind at the 0-based display column and row, null when none. Message
        thread. */
    virtual Pad* getGridPad (int gridKind, int displayColumn, int row) = 0;

    /** Asks the audio graph to exchange the processors of two pads at its next block. Message thread. */
    virtual void requestPadSwap (int columnA, int rowA, int columnB, int rowB) = 0;

    /** Adds a file to the missing-media report the user is shown. Message thread. */
    virtual void reportMissingMedia (const juce::File& file) = 0;

    /** Tells the session's listeners that a pad changed (1-based display column and row). Message thread. */
    virtual void notifyPadChanged (Pad* pad, int column, int row) = 0;

    /** Stops the session's sample recording. Message thread. */
    virtual void cancelSampleRecording() = 0;

    /** The program's user data folder. Any thread. */
    virtual juce::File getUserDataFolder() const = 0;
};

} // namespace torvane_engine
