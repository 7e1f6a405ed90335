#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace torvane_engine
{

class BeatClock;
class EngineServices;
class MediaReaderFactory;
class Pad;
class PadAudioProcessor;
class PadLine;
class SessionListener;

/** What a pad needs of the session around it: the grids and their library rows, the clock, the reader
    factory, the audio graph's pad swap, the product features, the user data folder and the program's
    services (control centre, library, tracker). The session fills it in; tests use a double. */
class PadSession
{
public:
    virtual ~PadSession() = default;

    /** The program's services the pads reach: the control centre, the sample library, the usage tracker.
        Any thread. */
    virtual EngineServices& getServices() const = 0;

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
    virtual BeatClock* getBeatClock() = 0;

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

    /** Whether the session's sample recording is prepared, running or finishing in the pad processor.
        Message thread. */
    virtual bool isSampleRecordingInto (const PadAudioProcessor* processor) const = 0;

    /** Whether the session's last sample recording is still being written (its take not yet filed).
        Message thread. */
    virtual bool isSampleTakeBeingWritten() const = 0;

    /** Whether a recording other than the pad's own is armed or under way: another pad records or waits
        to, the sample recorder is busy with another pad, or the last take is still being written.
        Message thread. */
    virtual bool isRecordingOtherThan (const Pad& pad) const = 0;

    /** The program's user data folder. Any thread. */
    virtual juce::File getUserDataFolder() const = 0;

    // Play services (the thread that performs a pad command, or the audio thread at a grid point)

    /** The loaded pack's quantize in beats, 4 without a pack. Any thread. */
    virtual double getPackQuantize() const = 0;

    /** The loaded pack's drum quantize in beats, 0.125 without a pack. Any thread. */
    virtual double getPackDrumQuantize() const = 0;

    /** True while the autopilot runs. Any thread. */
    virtual bool isAutopilotRunning() const = 0;

    /** True in the plug-in while the session follows the host's tempo and position. Any thread. */
    virtual bool isPluginHostSyncActive() const = 0;

    /** False while the loop grid's focused pad records or waits to record, or the autopilot runs. Any
        thread. */
    virtual bool canPlayFromUser() const = 0;

    /** Asks the pads that the pad at the grid position excludes (by the exclusive mode) to stop on the
        grid of the quantize type (9: at once). Any thread. */
    virtual void stopOthersExclusive (int column, int row, int quantizeType) = 0;

    /** Marks a start or stop of the pad at the grid position for the session audio processor's next
        block, which starts the clock with it when idle. Any thread, lock-free. */
    virtual void setSequenceStep (int column, int row, bool play) = 0;

    /** Starts a stopped clock that no host drives. Any thread. */
    virtual void startClockOnPlay() = 0;

    /** Puts a stopped clock back to zero when no loop pad plays or waits to start. Message thread. */
    virtual void resetClockWhenIdle() = 0;

    /** Moves the focus to the pad at the 1-based column and row (drum columns after the loop grid). Any
        thread. */
    virtual void focusPad (int column, int row) = 0;

    /** Moves the focus there a little later (the setting "Focus Pad On Play"). Any thread. */
    virtual void focusPadLater (int column, int row) = 0;

    /** True when the focused pad of the kind (0 loop, 1 drum) shows the pad at the 0-based column within
        its grid and row. Any thread. */
    virtual bool isPadFocused (int gridKind, int column, int row) const = 0;

    /** Locks or unlocks the focused pad of the kind on the pad it shows. Any thread. */
    virtual void setFocusLocked (int gridKind, bool locked) = 0;

    /** Hands a drum pad's press or release to a running pattern recording. Any thread. */
    virtual void recordDrumHit (int column, int row, bool pressed) = 0;

    /** What a pad recording makes: 0 a pattern, 1 drum pads audio, 2 pad audio. Any thread. */
    virtual int getDrumPadRecordingMode() const = 0;

    /** Sets what a pad recording makes. Any thread. */
    virtual void setDrumPadRecordingMode (int mode) = 0;

    /** The integer value of an engine setting, the default when it is not declared. Any thread. */
    virtual int getIntSetting (int settingId, int defaultValue) const = 0;

    /** Hands the sample recorder the processor, the file stream (owned from now), the beats and the
        overdub flag of a pad recording; false when the recorder refused it (busy, or it cannot record
        now). Message thread. */
    virtual bool prepareSampleRecording (PadAudioProcessor* processor,
                                         std::unique_ptr<juce::OutputStream> stream, int beats,
                                         bool overdub) = 0;

    /** Starts or stops the sample recorder. Any thread. */
    virtual void setSampleRecording (bool on) = 0;

    /** Tells the session audio processor that a recording started or stopped. Any thread. */
    virtual void markRecordingChanged() = 0;

    /** The pad of the session at the column and row; a negative column gives the drum pad of index row.
        Any thread. */
    virtual Pad* getPad (int column, int row) = 0;

    /** The pad's mixer channel index. Any thread. */
    virtual int getPadMixerChannelIndex (const Pad& pad) const = 0;

    /** The colour id of the mixer channel, none when the channel does not exist. Any thread. */
    virtual std::optional<int> getMixerChannelColorId (int channel) const = 0;

    /** Sets the colour id of the mixer channel (saved when asked); the channel's pads re-post their colour
        outputs. Any thread. */
    virtual void setMixerChannelColorId (int channel, int colorId, bool save) = 0;

    /** Routes a drum pad into the mixer channel (-1 none). Message thread. */
    virtual void routeDrumPad (Pad& pad, int channel) = 0;

    // Focused pads, pad lines and the preview pad

    /** The loaded pack's row count, 0 without a pack. Any thread. */
    virtual int getRowCount() const = 0;

    /** Adds a listener of pad and grid changes (not owned, kept once). Message thread. */
    virtual void addSessionListener (SessionListener* listener) = 0;

    /** Removes a listener of pad and grid changes. Message thread. */
    virtual void removeSessionListener (SessionListener* listener) = 0;

    /** The line of the grid row, null for a row outside the lines. Any thread. */
    virtual PadLine* getPadLine (int row) = 0;

    /** Holds back (true) the start of a stopped clock that pads ask for; releasing performs a start held
        back. Nothing while the clock runs or a host drives it. Any thread. */
    virtual void setClockStartHold (bool hold) = 0;

    /** True while "Bypass Clock" is set or the beat clock does not run. Any thread. */
    virtual bool isClockStopped() const = 0;

    /** Hands the preview pad's start (unquantised when freePlay) or stop to the session audio processor's
        next block. Any thread. */
    virtual void setPreviewPlayState (bool playing, bool freePlay) = 0;
};

} // namespace torvane_engine
