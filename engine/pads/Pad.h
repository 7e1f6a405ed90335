#pragma once

#include "engine/graph/AsyncReaderCreationCallback.h"
#include "engine/pads/AdsrSettings.h"
#include "engine/pads/PadControlId.h"
#include "engine/pads/PadMediaImporter.h"
#include "engine/pads/PadPlayMode.h"
#include "engine/pads/RelaxedValue.h"
#include "engine/pads/Sequencer.h"

#include "audio/BeatClock.h"
#include "audio/BeatClockListener.h"
#include "audio/QuantizedActionTarget.h"
#include "control/ControlValue.h"
#include "control/Controlled.h"
#include "library/CollectionGenericElement.h"
#include "library/Database.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace samples
{
class SamplePad;
class SampleTrack;
} // namespace samples

namespace control
{
class ControlAddress;
}

namespace torvane_engine
{

class BeatClock;
class DeviceMapper;
class PadAudioProcessor;
class PadSession;

/** One pad of the instrument: a cell of a column's loop grid or of the drumming grid that holds one media
    item from the sample library, plays it through its pad audio processor and keeps its place and settings
    in the library's rows. Also the base of the focused pad and of the preview pad.

    Threads: built, loaded, unloaded, moved and destroyed on the message thread, where its row objects and
    their deferred saves live and where readers arrive. Media commands given on another thread (MIDI, OSC)
    are carried to the message thread in the order they came. The audio thread reaches the pad only through
    its processor's callbacks. */
class Pad : public control::Controlled,
            public AsyncReaderCreationCallback,
            public juce::AudioProcessorListener,
            public juce::AsyncUpdater,
            public juce::MultiTimer,
            public brio::QuantizedActionTarget,
            public samples::CollectionGenericElement::Listener,
            public clocks::BeatClockListener,
            public Sequencer::SequenceOwner
{
public:
    /** Told about the pad's play position, play state, media, video parameters and generator inputs; each
        operation does nothing by default. Message thread. */
    class Listener
    {
    public:
        /** The play position (0..1) was refreshed. */
        virtual void mediaProgressChanged (Pad*, double /*progress*/) {}
        /** The playing flag was posted. */
        virtual void playStateChanged (Pad*, bool /*playing*/) {}
        /** Media were loaded, unloaded or replaced, or the loading flag changed. */
        virtual void mediaChanged (Pad*) {}
        /** A video parameter of the track changed. */
        virtual void videoParametersChanged (Pad*) {}
        /** A generator input value changed. */
        virtual void shaderValuesChanged (Pad*) {}

    protected:
        ~Listener() = default;
    };

    /** Pad kinds. */
    enum GridKind
    {
        loopGrid = 0,
        drumGrid = 1
    };

    /** Media types of a track row. */
    enum MediaType
    {
        invalidMedia = 0,
        audioMedia,
        videoMedia,
        liveMedia,
        pictureMedia,
        generatorMedia,
        sequenceMedia
    };

    /** The multi-timer's ids. */
    enum TimerId
    {
        progressTimer = 0,
        seekTimer = 1,
        regionTimer = 3
    };

    /** Engine settings the session pushes into its pads. */
    static constexpr int kOneShotRetriggerSettingId = static_cast<int> (0xff020015u);
    static constexpr int kVelocityEnabledSettingId = static_cast<int> (0xff020016u);
    static constexpr int kFocusOnPlaySettingId = static_cast<int> (0xff020031u);
    /** "Drum Pad Recording Mode": what a "RecordDrumPads" recording makes (0 pattern, 1 audio). */
    static constexpr int kDrumPadRecordingModeSettingId = static_cast<int> (0xff02001eu);

    /** Tracks longer than this (32 beats at 42.5 BPM) play once. */
    static constexpr double longMediaSeconds = 45.1764705882353;

    /** The content of a pad: everything that moves with it when two pads exchange places. */
    struct Content
    {
        /** An empty content. */
        Content();
        /** Deletes the row objects and the sequencer it holds (the library rows stay). */
        ~Content();

        Content (const Content&) = delete;
        Content& operator= (const Content&) = delete;
        /** Takes everything of the other record, which is left empty (no rows, processor or sequencer). */
        Content (Content&&) noexcept;
        /** Deletes what it holds, then takes everything of the other record. */
        Content& operator= (Content&&) noexcept;

        /** Exchanges everything with the other record: three member-wise moves, so that no member is
            left behind. */
        void swap (Content& other) noexcept;

        PadAudioProcessor* processor = nullptr;
        // What a press reads on a controller's thread while the message thread loads: the play mode, the
        // quantize and whether media is named; the names themselves are the message thread's.
        RelaxedValue<int> playModeId = toNumber (PadPlayMode::invalid);
        juce::String mediaPath, audioSubstitutePath;
        RelaxedValue<bool> mediaNamed = false;
        RelaxedValue<bool> playing = false, idleClockCheckPending = false;
        // A start asked of the session while the clock stood, until the pad's next play-state report: the
        // session's audio thread starts the pad (and the clock) at its next block.
        RelaxedValue<bool> startAsked = false;
        RelaxedValue<bool> lastTriggerPressed = false;
        RelaxedValue<double> volume = 1.0;
        bool muteAudio = false;
        double mediaProgress = 0.0, beatProgress = 0.0, recordProgress = 0.0;
        bool mediaLoading = false;
        juce::int64 readerJob = 0;
        std::unique_ptr<samples::SampleTrack> track, substituteTrack;
        std::unique_ptr<samples::SamplePad> padRow;
        RelaxedValue<bool> quantizePending = false, recordWait = false;
        RelaxedValue<int> wantedPlayState = -1, wantedRecordState = -1;
        RelaxedValue<bool> ownQuantizeOn = false;
        RelaxedValue<int> ownQuantizeType = toNumber (clocks::QuantizeType::none);
        RelaxedValue<int> recordQuantizeType = toNumber (clocks::QuantizeType::none);
        RelaxedValue<int> actionArmed = 0;
        RelaxedValue<bool> usePackQuantize = false;
        bool replayQuantizeFollowsSession = false;
        double mediaBpm = 0.0, calculatedBpm = 0.0;
        int mediaBeats = 0, gainTenthsDb = -42;
        AdsrSettings envelope, appliedEnvelope;
        RelaxedValue<bool> recordOn = false, recordDrumPadsOn = false;
        RelaxedValue<double> seekPosition = 0.0;
        int lastPositionSeconds = -1;
        bool loadGuard = false;
        int recordLengthBeats = 4, recordLengthIndex = 7;
        bool overdub = false;
        juce::NamedValueSet pendingTrackValues;
        RelaxedValue<int> recordBeatCountDown = -1;
        RelaxedValue<bool> state = false;
        int lastBeatIndex = 0;
        bool refreshAfterMove = false;
        RelaxedValue<double> lastVelocity = 0.0;
        double mediaLengthMs = 0.0;
        double loopStart = 0.0, loopLength = 1.0;
        bool editLoopMode = false, visualMedia = false, sequenceMedia = false;
        double mediaDurationMs = 0.0;
        bool envelopeReapplyPending = false, endChanged = false;
        RelaxedValue<int> padStateShown = 0;
        bool silentMedia = false, refreshPending = false, tempoFollow = true;
        double speedFactor = 1.0;
        double lastLoopLengthMs = -1.0;
        bool restartAfterLoad = false, substituteRemoval = false;
        int mixerChannel = -1;
        std::unique_ptr<Sequencer> sequencer;
    };

    /** A pad of the kind at the column and row, registered in the session's device mapper by its owner;
        importer may be null (no imports). Message thread. */
    Pad (PadSession& session, DeviceMapper* deviceMapper, int column, int gridKind, int row,
         PadMediaImporter* importer = nullptr);

    /** Cancels a pending reader, unloads media (keeping the pad row) and detaches from the processor.
        Message thread. */
    ~Pad() override;

    Pad (const Pad&) = delete;
    Pad& operator= (const Pad&) = delete;

    // Position and plain reads (any thread unless said otherwise)

    /** The family channel of the pad's control addresses. */
    juce::uint8 getFamilyByte() const noexcept { return familyByte; }
    /** The device channel of the pad's control addresses. */
    juce::uint8 getDeviceByte() const noexcept { return deviceByte; }
    /** Sets both address channels (the focused and preview pads). Message thread. */
    void setAddressBytes (juce::uint8 family, juce::uint8 device) noexcept;
    /** The pad kind. */
    int getGridKind() const noexcept { return gridKind; }
    /** The grid column (drum pads count after the loop grid). */
    int getColumn() const noexcept { return column; }
    /** The row. */
    int getRow() const noexcept { return row; }
    /** The column within the pad's own grid. */
    int getDisplayColumn() const noexcept;
    /** The width of the loop grid: 8 with the feature "Selkirt", else 10. */
    int getLoopGridWidth() const;
    /** The bound processor, or null. */
    PadAudioProcessor* getAudioProcessor() const noexcept { return content.processor; }
    /** True while the pad plays. */
    bool isPlaying() const noexcept { return content.playing; }
    /** The play mode, -1 unset. */
    int getPlayModeId() const noexcept { return content.playModeId; }
    /** The play mode by name. */
    PadPlayMode getPlayMode() const noexcept { return static_cast<PadPlayMode> (content.playModeId.load()); }
    /** The whole content record (read only). Message thread. */
    const Content& getContent() const noexcept { return content; }
    /** The track row object, or null. Message thread. */
    samples::SampleTrack* getTrackRow() const noexcept { return content.track.get(); }
    /** The pad row object, or null. Message thread. */
    samples::SamplePad* getPadRow() const noexcept { return content.padRow.get(); }
    /** The substitute's track row when set, else the track's. Message thread. */
    samples::SampleTrack* getAudioRow() const noexcept;
    /** The media flags. */
    bool isVisualMedia() const noexcept { return content.visualMedia; }
    bool isSilentMedia() const noexcept { return content.silentMedia; }
    bool isSequenceMedia() const noexcept { return content.sequenceMedia; }
    bool isMediaLoading() const noexcept { return content.mediaLoading; }
    /** The error code of the last reader request. */
    int getReaderError() const noexcept { return readerError; }
    /** The path of the last reader request. */
    const juce::String& getReaderPath() const noexcept { return readerPath; }
    /** The path of the loaded media. */
    const juce::String& getMediaPath() const noexcept { return content.mediaPath; }
    /** The path of the sound's file when an audio substitute plays it. */
    const juce::String& getAudioSubstitutePath() const noexcept { return content.audioSubstitutePath; }
    /** The pad's sequencer (loop pads with "Drumming"), or null. */
    Sequencer* getSequencer() const noexcept { return content.sequencer.get(); }

    /** Binds the processor: listens to it, becomes its quantized-action target, gives it the sequencer and
        joins the beat clock. Message thread. */
    void setAudioProcessor (PadAudioProcessor* processor);

    /** Whether the pad's row writes reach the library (cleared by the preview pad). Message thread. */
    void setSaveRowChanges (bool save) noexcept { saveRowChanges = save; }

    // Listeners (message thread)

    /** Adds a listener (not owned, no duplicates). */
    void addListener (Listener* listener);
    /** Removes a listener; may be called while listeners are notified. */
    void removeListener (Listener* listener);
    /** The number of listeners. */
    int getNumListeners() const noexcept { return listeners.size(); }

    // Media (any thread: commands from other threads are carried to the message thread in order)

    /** Imports a file or folder into the library for this pad (control "MediaPath"). */
    void setMediaPath (const juce::String& path);
    /** The path of the loaded media. */
    const juce::String& getMediaPathValue() const noexcept { return content.mediaPath; }
    /** The path of the loaded media (control "MediaPath"). */
    juce::String getMediaPathText() const { return content.mediaPath; }
    /** Loads, copies, moves, imports or unloads by an address text (control "MediaId"). */
    void setMediaId (const juce::String& text);
    /** The text last posted as "MediaId". Message thread. */
    juce::String getMediaId() const { return getStringOutput (PadControlId::mediaId); }
    /** Unloads on the message thread (controls "Unload" and "UnloadWithoutRemovingFromPack"). */
    void requestUnload (bool removeFromPack);
    /** Drops the audio substitute (control "UnloadAudioSubstitute"). */
    void requestUnloadAudioSubstitute();
    /** Tells the listeners again about the media (control "ReloadMedia"). */
    void requestReloadMedia();
    /** Makes the image the track's artwork (control "ArtworkPath"). */
    void requestArtworkPath (const juce::String& imageFile);
    /** Queues the analysis that resets the track's artwork. */
    void requestResetArtwork();

    // Media (message thread)

    /** Loads a "sampleTracks" or "samplePads" row; false when nothing was loaded. */
    bool loadFromRow (samples::Database::DatabaseItem::Ptr item, bool refreshOnly, bool byUser);
    /** Loads a media file that the rows name. */
    virtual void loadMedia (const juce::String& path);
    /** Drops the media and the row objects (deleting the pad row when removeFromPack); true when the
        processor is free of media. */
    bool unload (bool removeFromPack);
    /** Drops the audio substitute: the track's own sound is loaded again. */
    void unloadAudioSubstitute();
    /** Tells every listener about the media, play state, video parameters and generator inputs. */
    void reloadMedia();
    /** Shows the media file in the file browser. */
    void revealMediaPath();
    /** Shows the sound's file in the file browser. */
    void revealAudioSubstituteMediaPath();
    /** True when the track is a generator. */
    bool isMediaEditable() const;
    /** Opens a generator's file in its default application. */
    void editMedia();
    /** Makes the image the track's artwork and saves the track. */
    void setArtworkPath (const juce::String& imageFile);
    /** Queues the track's analysis, which resets its artwork. */
    void resetArtwork();
    /** Re-applies the rows to the pad and its processor (completed by the refresh of the pad's outputs). */
    virtual void refreshFromRows();
    /** Duration of the played media in milliseconds. */
    virtual double getMediaDurationMs() const { return content.mediaDurationMs; }
    /** The file the sound comes from: the substitute's, else the track's, else the media path. */
    virtual juce::String getAudioFilePath() const;
    /** The track's file, "" without track. */
    virtual juce::String getTrackFilePath() const;

    // Rows (message thread)

    /** Copies the source pad's pad row and media onto this pad. */
    void duplicateFrom (Pad& source);
    /** Exchanges the two pads' contents and listeners, writing their rows' positions at once. */
    void swapWith (Pad& other);
    /** Starts the track values of a recording of beats (a drum pattern when pattern). */
    void prepareRecordedTrack (int beats, bool pattern);
    /** The file a recording made at that time goes to ("Samples"/"_recordings" of the user data folder),
        made unique; none when the folder cannot be made. */
    juce::File makeRecordingFile (const juce::String& extension,
                                  juce::Time when = juce::Time::getCurrentTime()) const;
    /** A stream on a new ".wav" recording file, null when it cannot be made. */
    std::unique_ptr<juce::FileOutputStream> createRecordingFile();
    /** Inserts the pending track values as a track row; its id or -1. */
    virtual juce::int64 insertRecordedTrack();
    /** The pending track values of a recording. */
    const juce::NamedValueSet& getPendingTrackValues() const noexcept { return content.pendingTrackValues; }

    // Controls (message thread, once, right after construction)

    /** Names and addresses the pad's controls, adds them and registers the pad with the program's control
        centre and the device mapper. */
    void registerControls();
    /** Adds the controls of the table that exist for the pad's kind and the product features. */
    void addControls();
    /** The container name of the pad's controls: "PadColumn" n, "DrummingPadColumn" n or "". */
    juce::String getContainerName() const;

    // Play logic (the thread that performs the command unless said otherwise)

    /** The press or release of the pad after velocity handling. */
    virtual void trigger (bool pressed);
    /** Starts, retriggers or stops at once. Any thread, the audio thread at a grid point. */
    virtual void applyPlayState (bool play);
    /** Applies the wanted play state now or on the grid of the quantize type. */
    void requestPlayState (int quantizeType);
    /** The pad's quantize type: the pack's when the pad follows it, else its own. */
    int currentQuantizeIndex() const;
    /** A stop asked from outside the pad, on the grid of the quantize type. */
    void requestStop (int quantizeType);
    /** Drops a waiting request and stops the processor at once. */
    void stopNow();
    /** Drops a waiting play or stop request. */
    void cancelQuantizedRequest();
    /** Runs an armed action at once. */
    void fireQuantizedActionNow();
    /** Starts or stops the pad for the autopilot. */
    void autopilotPlayRequest (bool play, int quantizeType);
    /** Asks the session to stop the pads this pad excludes. */
    void stopExclusivePads();
    /** A quantised start waits for the grid. */
    bool isStartPending() const noexcept;
    /** Whether the last start or stop the processor took leaves the pad playing (the reported state while
        it records, or without a processor): what a press toggles. Any thread. */
    bool isHeadingToPlay() const noexcept;
    /** Sets "QuantizePending" and the processor's waiting flag, posting a change. */
    void setQuantizePending (bool pending);
    /** Clears "QuantizePending" when no request is armed (a play state's report). */
    void clearQuantizePendingUnlessArmed();
    /** Sets "RecordWait" and the processor's waiting flag, posting a change. */
    void setRecordWait (bool waiting);
    /** Sets the play mode (clamped by kind) and the processor's looping ("PlayModeId"). */
    void setPlayModeId (int mode);
    /** Blocks "PlayPause" while the preview pad free-plays. Any thread. */
    void setPlayPauseBlocked (bool blocked) noexcept { playPauseBlocked = blocked; }
    /** Whether "PlayPause" is blocked (the preview pad's free play). Any thread. */
    bool isPlayPauseBlocked() const noexcept { return playPauseBlocked; }
    /** The processor loops in play modes 0 and 2, not in 1 and 3; other modes leave it. Any thread. */
    void applyLoopingFromPlayMode();

    /** "Play": a press or release at full velocity. */
    void setPlay (bool on);
    /** "PlayAndVolume": a press with velocity, or a release for 0. */
    void setPlayAndVolume (double velocity);
    /** "NormalPlay": keeps a non-zero value as the velocity, then presses or releases. */
    void setNormalPlay (double value);
    /** The last velocity. */
    double getNormalPlay() const noexcept { return content.lastVelocity; }
    /** "State": a press or release at full velocity, then State follows the play state. */
    void setState (bool on);
    /** The State flag. */
    bool getState() const noexcept { return content.state; }
    /** "PlayPause": a quantised start or stop, whatever the play mode. */
    void setPlayPause (bool on);
    /** Playing or waiting to start, unless the preview pad free-plays. */
    bool getPlayPauseState() const noexcept;
    /** "DirectPlayState": starts or stops at once after stopping the excluded pads. */
    void setDirectPlayState (bool on);
    /** "Select": asks the session to focus the pad. */
    void select();
    /** "Volume". */
    void setVolume (double volume);
    /** The pad volume. */
    double getVolume() const noexcept { return content.volume; }
    /** The pad is held down. */
    bool isPressed() const noexcept { return pressed; }
    /** "QuantizePending". */
    bool isQuantizePending() const noexcept { return content.quantizePending; }

    /** The setting "One Shot Retrigger Mode" (loop pads keep it). */
    void setOneShotRetrigger (bool on);
    /** The setting "MIDI Velocity Enabled": off sets Volume to 1. */
    void setVelocityEnabled (bool on);
    /** The setting "Focus Pad On Play". */
    void setFocusOnPlay (bool on) noexcept { focusOnPlay = on; }

    // Recording

    /** "Record": records audio into this pad; from another thread, on the message thread later. */
    void setRecordControl (bool on);
    /** "Record". */
    bool isRecordOn() const noexcept { return content.recordOn; }
    /** "RecordDrumPads": records the drum pads' playing into this pad; from another thread, on the message
        thread later. */
    void setRecordDrumPadsControl (bool on);
    /** "RecordDrumPads". */
    bool isRecordDrumPadsOn() const noexcept { return content.recordDrumPadsOn; }
    /** "RecordWait": a recording waits for its start. */
    bool isRecordWait() const noexcept;
    /** Whether this pad records, or waits to start recording. */
    bool holdsRecording() const noexcept
    {
        return content.recordOn || content.recordDrumPadsOn || isRecordWait();
    }
    /** "RecordBeatCountDown". */
    int getRecordBeatCountDown() const noexcept { return content.recordBeatCountDown; }
    /** Starts (armed on the grid) or stops a recording. */
    void setRecord (bool on);
    /** Arms the start of a requested recording, or starts it at once. */
    void armRecordStart();
    /** Starts or stops the recording of the session's pad recording mode. Any thread. */
    void setRecording (bool on);
    /** Ends a recording: Record and RecordDrumPads off, focused pad unlocked. */
    void finishRecording();
    /** The beats of the next recording. */
    virtual int getRecordLengthBeats() const { return content.recordLengthBeats; }
    /** Whether a recording overdubs. */
    virtual bool isOverdub() const { return content.overdub; }
    /** Hands a drum pad's press to the sequencer while it records. Any thread. */
    virtual void recordSequenceEvent (int drumPadIndex, bool pressed);

    // Outputs (any thread unless said otherwise)

    /** Posts one control state to the control centre, and again at the focused pad's address when the
        focused pad of this kind shows this pad. */
    virtual void postOutput (const control::ControlAddress& address, const control::ControlValue& value);
    /** Posts a value on the pad's own control. */
    void postControl (PadControlId id, const control::ControlValue& value);
    /** Posts a String output unless its non-empty text is the one posted last. */
    void setStringOutput (PadControlId id, const juce::String& text);
    /** The last text posted on a string output. */
    juce::String getStringOutput (PadControlId id) const;
    /** Posts PadState, and PadColorState, when PadState changed or when forced. */
    void refreshPadStateOutputs (bool force);
    /** refreshPadStateOutputs as though State were `stateShown`. */
    void refreshPadStateOutputs (bool force, bool stateShown);
    /** Posts ColorId and PadColorState. */
    void refreshColorOutputs();
    /** Posts DirectPlayState and tells the listeners the play state. Any thread; off the message thread
        the listeners are told there later, each state in turn. */
    void postPlayStateOutputs();
    /** Brings State in line with the play state; shows `on` as State where forced (an animation's frame)
        or where a start waits (the beat's blink). What is shown is posted only: the State a press toggles
        stays the pad's own, so that a press while the pads are lit for show still starts or stops it. */
    void updateStateOutput (bool on, bool force);
    /** "PadState": 0 empty, 1 loaded, 2 quantize, 3 playing. */
    int getPadState() const noexcept;
    /** "PadColorState": 0 empty, 1 playing or State, else the channel's colour id + 2. */
    int getPadColorState() const;
    /** "ColorId": the colour id of the pad's mixer channel, -1 without one. */
    int getColorId() const;
    /** Sets the colour of the pad's mixer channel (saved) and re-posts the colour outputs. */
    void setColorId (int colorId);
    /** "ChannelRoute": the pad's mixer channel index. */
    int getChannelRoute() const;
    /** Elapsed play time as text: "m:ss", or "h:mm:ss" from an hour. */
    static juce::String formatPlayPosition (int seconds);
    /** Plays the edit-loop region instead of the envelope's start and end. Message thread. */
    void setEditLoopMode (bool on);
    /** setEditLoopMode from any thread: carried to the message thread in order with the other commands. */
    void requestEditLoopMode (bool on);
    /** In edit-loop mode. */
    bool isEditLoopMode() const noexcept { return content.editLoopMode; }
    /** "MediaProgress": the play position 0..1. */
    double getMediaProgress() const;
    /** "MediaProgress": seeks there 100 ms after the last such command. */
    void setMediaProgress (double position);
    /** "BeatProgress". */
    double getBeatProgress() const;
    /** "RecordProgress". */
    double getRecordProgress() const noexcept { return content.recordProgress; }
    /** Starts timer 3, which hands start, end and envelope to the processor 50 ms later. Message thread. */
    void scheduleRegionUpdate() { startTimer (regionTimer, 50); }
    /** Sets where posted outputs go besides the control centre (tests). Message thread. */
    void setOutputHook (std::function<void (juce::uint16, const juce::var&)> hook)
    {
        outputHook = std::move (hook);
    }

    // Queries of the video bridge, the timeline editor and the drumming grid

    /** The video sampler slot: row + column x grid width for loop pads, the row for others. */
    int getVideoSlotIndex() const;
    /** The processor's play position in milliseconds, 0 without processor. Any thread. */
    double getVideoMediaPosition() const noexcept;
    /** Whether the timeline editor offers envelope editing for this pad. */
    bool getTimelineFlag() const;
    /** The mixer channel a drum pad gets by default: 0 in the left half of the columns, else the last. */
    int getDefaultDrumChannel() const;
    /** Re-applies a replay quantize that follows the session (when the pack quantize changed). */
    void reapplyReplayQuantize();

    // Control adapters of the media, row and video controls

    juce::String getAudioSubstituteMediaPath() const;
    juce::String getAudioSubstituteMediaName() const;
    juce::String getMediaName() const;
    void setMediaName (const juce::String& name);
    int getMediaBeatsCount() const;
    void setMediaBeatsCount (int beats);
    double getMediaBpm() const;
    void setMediaBpm (double bpm);
    juce::String getMediaKey() const;
    void setMediaKey (const juce::String& keyName);
    juce::String getMediaVideoResolution() const;
    int getMediaInstrumentId() const;
    void setMediaInstrumentId (int id);
    juce::String getMediaInstrument() const;
    int getMediaSampleTypeId() const;
    void setMediaSampleTypeId (int id);
    int getMediaTypeId() const;
    juce::String getMediaDuration() const { return getStringOutput (PadControlId::mediaDuration); }
    bool getMediaLoading() const noexcept { return content.mediaLoading; }
    bool hasAudioSubstitute() const noexcept { return content.substituteTrack != nullptr; }
    juce::String getPlayingPackTrackId() const { return getStringOutput (PadControlId::playingPackTrackId); }
    juce::String getPlayingTrackId() const { return getStringOutput (PadControlId::playingTrackId); }
    bool isTempoFollow() const noexcept { return content.tempoFollow; }
    void setTempoFollow (bool follow);
    bool isTimeStretch() const;
    void setTimeStretch (bool on);
    /** "SpeedFactor": the speed factor in its normalised form (0.25..4 on 0..1, a quarter per octave). */
    double getSpeedFactor() const;
    /** "SpeedFactor": whole octaves only while the pad follows the tempo. */
    void setSpeedFactorNormal (double value);
    /** Sets the speed factor (clamped to 0.25..4) on the pad, its processor and its row. */
    void setSpeedFactor (double factor);
    juce::String getSpeedFactorValue() const { return getStringOutput (PadControlId::speedFactorValue); }
    bool isMuteAudio() const noexcept { return content.muteAudio; }
    void setMuteAudio (bool mute);
    juce::String getArtworkThumbPath() const;
    juce::String getArtworkPath() const { return getStringOutput (PadControlId::artworkPath); }
    juce::String getPlayPosition() const { return getStringOutput (PadControlId::playPosition); }
    double getQuantizeValue() const;
    void setQuantizeValue (double beats);
    juce::String getQuantizeValueString() const;
    int getMixerChannelControl() const;
    void setMixerChannelControl (int channel);
    int getMediaVideoCategoryId() const;
    void setMediaVideoCategoryId (int id);
    juce::String getMediaVideoCategory() const;
    double getVideoHue() const;
    void setVideoHue (double value);
    double getVideoContrast() const;
    void setVideoContrast (double value);
    double getVideoBrightness() const;
    void setVideoBrightness (double value);
    double getVideoSaturation() const;
    void setVideoSaturation (double value);
    bool isVideoKeyOn() const;
    void setVideoKeyOn (bool on);
    juce::String getVideoKeyColor() const;
    void setVideoKeyColor (const juce::String& text);
    double getVideoKeyColorR() const;
    void setVideoKeyColorR (double value);
    double getVideoKeyColorG() const;
    void setVideoKeyColorG (double value);
    double getVideoKeyColorB() const;
    void setVideoKeyColorB (double value);
    double getVideoKeyParam1() const;
    void setVideoKeyParam1 (double value);
    double getVideoKeyParam2() const;
    void setVideoKeyParam2 (double value);
    double getVideoScale() const;
    void setVideoScale (double value);
    double getVideoXPosition() const;
    void setVideoXPosition (double value);
    double getVideoYPosition() const;
    void setVideoYPosition (double value);
    double getStartPosition() const;
    void setStartPosition (double value);
    double getEndPosition() const;
    void setEndPosition (double value);
    double getAttackControl() const { return content.envelope.attack; }
    void setAttackControl (double value);
    double getDecayControl() const;
    void setDecayControl (double value);
    double getSustainControl() const { return content.envelope.level; }
    void setSustainControl (double value);
    double getReleaseControl() const { return content.envelope.release; }
    void setReleaseControl (double value);
    void resetAdsr();
    double getGain() const;
    void setGain (double value);
    juce::String getGainStringValue() const { return getStringOutput (PadControlId::gainStringValue); }
    double getPanning() const;
    void setPanning (double value);
    bool isReverse() const;
    void setReverse (bool on) { applyReverse (on); }
    /** Plays the media backwards or forwards, at once. */
    virtual void applyReverse (bool on);
    int getRepeatFrequency() const;
    void setRepeatFrequency (int index);
    juce::String getRepeatFrequencyString() const
    {
        return getStringOutput (PadControlId::repeatFrequencyString);
    }
    int getTranspose() const;
    void setTranspose (int semitones);
    void setOverdub (bool on);
    int getRecordLength() const noexcept { return content.recordLengthIndex; }
    void setRecordLength (int index);
    juce::String getRecordLengthString() const { return getStringOutput (PadControlId::recordLengthString); }
    double getReplaySequenceQuantizeValue() const;
    void setReplaySequenceQuantizeValue (double beats);
    void dropBpm();
    void calcBpm();
    void toggleBpm();
    void doubleBpm();
    bool isDoubleBpmEnabled() const;
    void halveBpm();
    bool isHalveBpmEnabled() const;
    template <int input> double getShaderFloatInput() const { return getShaderFloat (input); }
    template <int input> void setShaderFloatInput (double value) { setShaderFloat (input, value); }
    template <int input> bool getShaderBoolInput() const { return getShaderBool (input); }
    template <int input> void setShaderBoolInput (bool value) { setShaderBool (input, value); }
    juce::String getDeclaredShaderInputs() const
    {
        return getStringOutput (PadControlId::declareIsfControls);
    }

    /** One input of a generator's shader as the video bridge declares it. */
    struct ShaderInput
    {
        juce::String type, name;
        juce::var normalValue;
    };
    /** Replaces the declared shader inputs and posts them as one line of JSON ("DeclareISFControls"), then
        the inputs' controls with the values they now read. */
    void declareShaderInputs (const std::vector<ShaderInput>& inputs);
    /** The name of the declared input at the index (from 0), "" outside the declared inputs. */
    juce::String getShaderInputName (int index) const;
    /** Input n (from 1): the stored value, else its declared default; 0 without row or input. */
    double getShaderFloatValue (int n) const;
    /** Stores input n (from 1) in the pad row's generator state; nothing without row or input. */
    void setShaderFloatValue (int n, double value);
    /** Input n (from 1) as a flag: the stored value, else its declared default; false without row or input.
     */
    bool getShaderBoolValue (int n) const;
    /** Stores the flag of input n (from 1) in the pad row's generator state. */
    void setShaderBoolValue (int n, bool value);
    /** The control of float input n: stores, then posts what reads back. */
    void setShaderFloat (int n, double value);
    /** The control of bool input n: stores, then posts what reads back. */
    void setShaderBool (int n, bool value);
    double getShaderFloat (int n) const { return getShaderFloatValue (n); }
    bool getShaderBool (int n) const { return getShaderBoolValue (n); }

    // Envelope, loop region and tempo (the thread that performs the command)

    /** The edited envelope becomes these parameters; all six values are applied. */
    virtual void setEnvelope (const AdsrParameters& parameters);
    /** A copy of the edited envelope. */
    AdsrSettings getEnvelope() const { return content.envelope; }
    /** Sets the edit-loop region when it lies in 0..1 and is at least 0.01 long. */
    virtual void setLoopRegion (double start, double end);
    /** The edit-loop region's start (0 without a usable region). */
    virtual double getLoopStart() const;
    /** The edit-loop region's length (1 without a usable region). */
    virtual double getLoopLength() const;
    /** Moves the edit-loop region's start (at most 0.99), keeping its end. */
    void setLoopStart (double start);
    /** Moves the edit-loop region's end (the region at least 0.01 long). */
    void setLoopEnd (double end);
    /** The step of the stepped envelope controls, a fraction of the media. */
    double getSnapStep() const noexcept { return snapStep; }
    /** Recomputes the envelope step from the media tempo and the setting "ADSR edit snap". */
    void updateSnapStep();
    /** The common step of the tempo tools: guesses a tempo from the loop's length when asked or needed. */
    void deriveTempoFromLoop (bool force);
    /** Stores the drum pad's mixer channel and posts its colour and channel outputs when it changed. */
    void applyMixerChannel (int channel);
    /** "ADSR edit snap": 0..4 selects the envelope step of 0.01, 1/16, 1/8, 1/4 or 1/2 beat. */
    static constexpr int kAdsrEditSnapSettingId = static_cast<int> (0xff02002au);
    void sendToDrumPad (int position);
    void unloadFromPack() { requestUnload (true); }
    void unloadKeepingPack() { requestUnload (false); }

    // Callbacks

    void readerCreated (juce::AudioFormatReader* reader, int error) override;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void handleAsyncUpdate() override;
    void timerCallback (int timerId) override;
    bool quantizedActionDue() override;
    void quantizedFlagDue (bool) override {}
    void beatClockPositionChanged (clocks::BeatClock* clock, bool) override;
    void beatClockTempoChanged (clocks::BeatClock*, bool) override {}
    void elementChanged (samples::CollectionGenericElement* element) override;
    void elementDeleted (samples::CollectionGenericElement* element) override;
    void sequenceEvent (bool on, int drumPadIndex) override;
    void sequencePlaybackEnded() override {}
    void sequenceRecorded (const juce::String& midiFilePath) override;
    void sequenceRecordingFailed() override;

    /** Applies a command to one of the pad's controls. A play, a stop or a level acts at once on any thread;
        every other input, from a controller's or the remote's thread, is carried to the message thread as
        the command and applied there (answered as accepted), where the pad's rows are replaced and its
        pack switched. The caller's thread. */
    bool applyCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override;

protected:
    /** The session around the pad. */
    PadSession& getSession() const noexcept { return session; }
    /** The device mapper the pad registers in, or null. */
    DeviceMapper* getDeviceMapper() const noexcept { return deviceMapper; }
    /** Calls f for every listener, last to first, re-reading the count after each call. */
    void notifyListeners (const std::function<void (Listener&)>& f);
    /** Off the message thread, queues a command that must not act here (see applyCommand) to be applied
        there, with this object's applyCommand and a fresh modifier state (the pad's controls take no part
        of it), and returns true; otherwise returns false. */
    bool carriedToMessageThread (const control::ControlCommand& command);
    /** Whether the caller runs on the message thread (false before there is one). Any thread. */
    static bool onTheMessageThread() noexcept;

private:
    /** Whether a press of the record control given may act: refused (the control told it is off) for
        another pad's recording; a start focuses this pad. Message thread. */
    bool acceptsRecordPress (bool on, PadControlId controlId);

    bool isPreviewPosition() const noexcept { return column == -2 || row == -2; }
    bool isOnGrid() const noexcept { return column >= 0 && row >= 0; }
    bool hasMedia() const noexcept;
    bool quantizeApplies (int quantizeType, bool forPlay) const;
    bool quantizeWanted() const;
    /** PadState and PadColorState as they are for the State given. */
    int padStateFor (bool state) const noexcept;
    int padColorStateFor (bool state) const;
    void dropArmedRequest();
    void requestTimer (int wanted);
    void applyProgressTimerRequest();
    /** Has the message thread reset the idle clock once the pad has stopped. Any thread; off the message
        thread it raises offThreadRequests, no message posted. */
    void resetIdleClockLater();
    void deliverIdleClockCheck();
    /** Message thread: the listeners hear the play states changed on other threads, oldest first. */
    void tellListenersOwedPlayStates();
    /** Message thread. */
    void tellListenersPlayState (bool playingNow);
    void deliverOffThreadRequests();
    void postLogic (PadControlId id, bool value)
    {
        postControl (id, {control::ControlValue::logicTag, value});
    }
    void postInteger (PadControlId id, int value);
    void postNormal (PadControlId id, double value);
    void postReal (PadControlId id, double value);
    void postTrigger (PadControlId id);
    void postProgressOutputs();
    void applyRegion();
    enum EnvelopeValue
    {
        envelopeStart = 0,
        envelopeEnd,
        envelopeAttack,
        envelopeDecay,
        envelopeSustain,
        envelopeRelease
    };
    void applyEnvelopeValue (int which, float value, bool repair);
    void reapplyEnvelope (bool withRelease);
    double stepMove (double current, double requested) const;
    void storeMediaBpm (double bpm, double previous);
    juce::var readGeneratorState() const;
    juce::var shaderValue (int n) const;
    void writeShaderValue (int n, const juce::var& value);
    /** Posts the four float and four bool shader input controls with what they read (video edition). */
    void postShaderValues();
    template <typename Value>
    void writeVideo (bool (samples::SampleTrack::*setter) (Value, bool), double value, PadControlId id,
                     double (Pad::*getter)() const);
    void setKeyColour (juce::Colour colour);
    void postKeyColourOutputs();
    bool onMessageThread (std::function<void()> command);
    void parseAndApplyMediaId (const juce::String& text);
    bool parseGridPosition (const juce::String& text, int& displayColumn, int& gridRow) const;
    juce::int64 currentGridId() const;
    void createPadRow (bool refreshOnly);
    bool loadTrackRow (samples::Database::DatabaseItem::Ptr item, bool byUser);
    bool loadPadRow (samples::Database::DatabaseItem::Ptr item, bool refreshOnly, bool byUser);
    void requestReader();
    void cancelReaderJob();
    void setMediaLoading (bool loading);
    /** Ends the session's sample recording into this pad, with the pad's recording state, before its media
        is replaced or cleared. Message thread. */
    void endSampleRecordingBeforeMediaChange();
    /** Names the media and its audio substitute, and whether either is named. Message thread. */
    void setMediaPaths (const juce::String& media, const juce::String& substitute);
    bool clearMedia();
    void detach();
    void attach();
    void deleteRows();
    std::array<samples::CollectionGenericElement*, 3> rowElements() const noexcept;
    samples::Database* database() const;

    PadSession& session;
    PadMediaImporter* importer;
    juce::uint8 familyByte;
    juce::uint8 deviceByte;
    DeviceMapper* deviceMapper;
    Content content;
    int gridKind;
    RelaxedValue<bool> playPauseBlocked = false;
    int readerError = 0;
    juce::String readerPath;
    bool readerSilent = false, readerSubRange = false;
    int column, row;
    std::map<PadControlId, juce::String> stringOutputs; // under outputLock
    juce::CriticalSection outputLock;
    RelaxedValue<bool> oneShotRetrigger = false;                   // read by a press on a controller's thread
    RelaxedValue<bool> velocityEnabled = true, focusOnPlay = true; // pushed by the session, read by presses
    RelaxedValue<bool> pressed = false;
    // The progress timer's start (1) or stop (0) asked by another thread, done on the message thread when
    // offThreadRequests is raised.
    RelaxedValue<int> progressTimerRequest = -1;
    // Play state changes made on other threads whose listeners the message thread has still to tell.
    std::atomic<int> playStatesOwed{0};
    bool playingTold = false; // message thread: the play state the listeners heard last
    juce::CriticalSection lock;
    juce::Array<Listener*> listeners;
    bool saveRowChanges = true;
    double snapStep = 0.01;
    juce::Array<juce::var> shaderInputs;
    std::function<void (juce::uint16, const juce::var&)> outputHook;
    juce::CriticalSection commandLock;
    static constexpr size_t maxCarriedCommands = 4096; // a pad has some hundred controls
    std::deque<std::function<void()>> commands;
    bool runningCommands = false;
    // Last, so that it goes first: its handler uses the timers above. Raised by another thread for the
    // progress timer's request, the listeners' play states owed and the idle clock's reset.
    task::MessageThreadFlag offThreadRequests{[this] { deliverOffThreadRequests(); }};

    JUCE_LEAK_DETECTOR (Pad)
};

} // namespace torvane_engine
