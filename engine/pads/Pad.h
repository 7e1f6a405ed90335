#pragma once

#include "engine/graph/AsyncReaderCreationCallback.h"
#include "engine/pads/AdsrSettings.h"
#include "engine/pads/PadMediaImporter.h"
#include "engine/session/Sequencer.h"

#include "audio/BeatClockListener.h"
#include "audio/QuantizedActionTarget.h"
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

namespace torvane_engine
{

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

    /** Ids of the outputs the pad posts here. */
    enum OutputId : juce::uint16
    {
        mediaIdOutput = 2,
        mediaDurationOutput = 15,
        mediaLoadingOutput = 16,
        hasAudioSubstituteOutput = 22,
        directPlayStateOutput = 42,
        playPositionOutput = 43,
        artworkPathOutput = 45
    };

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

        /** Exchanges everything with the other record. */
        void swap (Content& other) noexcept;

        PadAudioProcessor* processor = nullptr;
        int playModeId = -1;
        juce::String mediaPath, audioSubstitutePath;
        bool playing = false, playPostPending = false, lastTriggerPressed = false;
        double volume = 1.0;
        bool muteAudio = false;
        double mediaProgress = 0.0, beatProgress = 0.0, recordProgress = 0.0;
        bool mediaLoading = false;
        juce::int64 readerJob = 0;
        std::unique_ptr<samples::SampleTrack> track, substituteTrack;
        std::unique_ptr<samples::SamplePad> padRow;
        bool quantizePending = false, recordWait = false;
        int wantedPlayState = -1, wantedRecordState = -1;
        bool ownQuantizeOn = false;
        int ownQuantizeType = 9, recordQuantizeType = 9, actionArmed = 0;
        bool usePackQuantize = false, replayQuantizeFollowsSession = false;
        double mediaBpm = 0.0, calculatedBpm = 0.0;
        int mediaBeats = 0, gainTenthsDb = -42;
        AdsrSettings envelope, appliedEnvelope;
        bool recordOn = false, recordDrumPadsOn = false;
        double seekPosition = 0.0;
        int lastPositionSeconds = -1;
        bool loadGuard = false;
        int recordLengthBeats = 4, recordLengthIndex = 7;
        bool overdub = false;
        juce::NamedValueSet pendingTrackValues;
        int recordBeatCountDown = -1;
        bool state = false;
        int lastBeatIndex = 0;
        bool refreshAfterMove = false;
        double lastVelocity = 0.0, mediaLengthMs = 0.0;
        double loopStart = 0.0, loopLength = 1.0;
        bool editLoopMode = false, visualMedia = false, sequenceMedia = false;
        double mediaDurationMs = 0.0;
        bool envelopeReapplyPending = false, endChanged = false;
        int padStateShown = 0;
        bool silentMedia = false, refreshPending = false, tempoFollow = true;
        double speedFactor = 1.0;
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
    /** Loads, copies, moves, imports or unloads by an address text (control "MediaId"). */
    void setMediaId (const juce::String& text);
    /** The text last posted as "MediaId". Message thread. */
    juce::String getMediaId() const { return getStringOutput (mediaIdOutput); }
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
    virtual void refreshFromRows() {}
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

    // Outputs

    /** Posts an output of the pad; string outputs only when their text changed. Any thread. */
    virtual void postOutput (juce::uint16 id, const juce::var& value);
    /** The last text posted on a string output. Message thread. */
    juce::String getStringOutput (juce::uint16 id) const;
    /** Sets where posted outputs go (until the pad's controls exist). Message thread. */
    void setOutputHook (std::function<void (juce::uint16, const juce::var&)> hook)
    {
        outputHook = std::move (hook);
    }

    // Callbacks

    void readerCreated (juce::AudioFormatReader* reader, int error) override;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void handleAsyncUpdate() override;
    void elementChanged (samples::CollectionGenericElement* element) override;
    void elementDeleted (samples::CollectionGenericElement* element) override;
    void sequenceEvent (bool, int) override {}
    void sequencePlaybackEnded() override {}
    void sequenceRecorded (const juce::String& midiFilePath) override;
    void sequenceRecordingFailed() override {}

protected:
    /** Calls f for every listener, last to first, re-reading the count after each call. */
    void notifyListeners (const std::function<void (Listener&)>& f);

private:
    bool isPreviewPosition() const noexcept { return column == -2 || row == -2; }
    bool isStringOutput (juce::uint16 id) const noexcept;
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
    bool clearMedia();
    void detach();
    void attach();
    void deleteRows();
    std::array<samples::CollectionGenericElement*, 3> rowElements() const noexcept;
    static samples::Database* database();

    PadSession& session;
    PadMediaImporter* importer;
    juce::uint8 familyByte;
    juce::uint8 deviceByte;
    DeviceMapper* deviceMapper;
    Content content;
    int gridKind;
    bool playPauseBlocked = false;
    int readerError = 0;
    juce::String readerPath;
    bool readerSilent = false, readerSubRange = false;
    int column, row;
    std::map<juce::uint16, juce::String> stringOutputs;
    bool oneShotRetrigger = false, velocityEnabled = true, focusOnPlay = true, pressed = false;
    juce::CriticalSection lock;
    juce::Array<Listener*> listeners;
    bool saveRowChanges = true;
    double snapStep = 0.01;
    juce::Array<juce::var> shaderInputs;
    std::function<void (juce::uint16, const juce::var&)> outputHook;
    juce::CriticalSection commandLock;
    std::deque<std::function<void()>> commands;
    bool runningCommands = false;

    JUCE_LEAK_DETECTOR (Pad)
};

} // namespace torvane_engine
