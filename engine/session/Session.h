#pragma once

#include "engine/core/DeviceMapper.h"
#include "engine/session/BeatDeviceController.h"
#include "engine/session/RecorderControllable.h"
#include "engine/session/SessionAnimation.h"

#include "engine/graph/AutopilotGrid.h"
#include "engine/graph/DrummingGrid.h"
#include "engine/graph/EngineContext.h"
#include "engine/graph/LiveBpmDetectorListener.h"
#include "engine/graph/SessionClockHooks.h"
#include "engine/import/CurrentPackSession.h"
#include "engine/pads/PreviewPadSession.h"
#include "engine/import/ImportSession.h"
#include "engine/mixer/MixerSessionLink.h"
#include "engine/pads/PadSession.h"

#include "control/Controlled.h"
#include "foundation/core/BoundedMpscQueue.h"
#include "foundation/task/MessageThreadFlag.h"
#include "library/CollectionGenericElement.h"
#include "settings/ProductFeatures.h"
#include "settings/SettingsListener.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace samples
{
class DBInfo;
class SampleGrid;
class SamplePack;
class SampleSession;
} // namespace samples

namespace settings
{
class SettingsManager;
}

namespace google_analytics
{
class TrackerBase;
}

namespace torvane_engine
{

class Autopilot;
class CollectionInterface;
class ControlLearning;
class FocusedPad;
class PadLine;
class PreviewPad;
class SessionListener;
class FocusedFx;
class Fx;
class MixerChannel;
class SessionAudioProcessor;
class SessionChannelPad;
class Video;
class VirtualAudioIO;
class VstMidi;

/** The live set: the one object that builds, owns and tears down the running engine. It makes the session
    audio processor and the virtual audio device, one mixer channel per grid column with its pads, the drum
    grid, the effect slots, the clock's and the recorder's controllables, the pack collection's
    controllable, control learning and, in the video edition, the engine video object; each of them is
    registered in the Session's device mapper, which sits in the command chain right behind the Session.

    Exactly one Session exists per process. It is built and deleted on the message thread; its instance is
    published before any engine object is made (so their constructors can reach it) and read from every
    thread that performs commands, renders or plays. */
class Session : public control::Controlled,
                public juce::MultiTimer,
                public samples::CollectionGenericElement::Listener,
                public settings::SettingsListener,
                public juce::AudioProcessorListener,
                public juce::AsyncUpdater,
                public juce::MessageListener,
                public LiveBpmDetectorListener,
                public EngineContext,
                public PadSession,
                public ImportSession,
                public CurrentPackSession,
                public PreviewPadSession,
                public DrummingGrid::Host,
                public BeatDeviceController::SessionServices,
                public RecorderControllable::SessionServices,
                public SessionAnimation::SessionServices,
                public AutopilotGrid,
                public SessionClockHooks
{
public:
    /** The Session's own control address. */
    static constexpr uint32_t kFamily = 1;
    static constexpr uint32_t kDevice = 1;

    /** The meter timer and the launch animation's timer. The meter timer steps the input, master and
        column meters together; it stops once they all read zero with no pad active and starts again
        when the audio processor hears sound (a pad active, the input or the output above zero). */
    static constexpr int kMeterTimer = 0;
    static constexpr int kAnimationTimer = 1;
    static constexpr int kMeterIntervalMs = 33;

    /** The most effect slots there are: the master's, one per loop column and one per drum column. */
    static constexpr int kMaxFxSlots = 21;

    /** The modifier channel of "ShiftLogic". */
    static constexpr uint32_t kShiftLogicModifier = 1;

    /** The ids of the Session's controls at ctl[1][1][0][id]. */
    struct Ids
    {
        static constexpr uint32_t samplePackInappId = 2, samplePackId = 3, samplePackName = 4,
                                  samplePackArtworkPath = 5, samplePackArtworkThumbPath = 6,
                                  samplePackResetBpm = 7, newSamplePack = 8, showPackDetails = 9,
                                  columnCount = 10, rowCount = 11, gridSize = 12, masterVolume = 13,
                                  masterMute = 14, quantizeValue = 15, quantizeIndex = 16,
                                  drumQuantizeValue = 17, inputVuMeter = 19, masterVuMeterLeft = 20,
                                  masterVuMeterRight = 21, exclusiveMode = 22, showPrefs = 23, showStore = 24,
                                  pluginHostSync = 25, abletonLink = 26, startStopAutopilot = 27,
                                  numAbletonLinkPeer = 28, allStopQuantized = 29, allStopNow = 30,
                                  metronome = 31, gridViewIndex = 32, reactToAudioInput = 33;
    };

    /** The messages the Session posts to itself for work that belongs to the main thread. */
    static constexpr int kLinkPeersMessage = 0, kMissingFilesMessage = 1, kShowPreferencesMessage = 2,
                         kShowPackDetailsMessage = 3, kShowStoreMessage = 4, kExclusiveWarningMessage = 5;

    /** The setting "Generators React to Audio Input Features". */
    static constexpr int kReactToAudioInputSettingId = static_cast<int> (0xff02002eu);

    /** The drum quantize without a pack, in beats. */
    static constexpr double kDrumQuantizeWithoutPack = 0.125;

    /** Shows a message box (icon, title, text); tests record them. Main thread. */
    using MessageBoxHook =
        std::function<void (juce::MessageBoxIconType, const juce::String& title, const juce::String& text)>;

    /** Builds the engine in its fixed order (see the source) under the parent (not owned; commands no
        engine object takes go there). Settings and product features default to the program's, and so do
        the services (control centre, library, tracker; not owned, they outlive the Session), which every
        engine object reaches through the Session's device mapper and PadSession. The construction stops
        after opening the sample library when another process holds it (isDatabaseLocked). Message
        thread. */
    explicit Session (control::Controllable* parent, const ProductFeatures& features = getProductFeatures(),
                      settings::SettingsManager* settingsManager = nullptr,
                      EngineServices& services = EngineServices::program());

    /** Takes the Session off the control centre's root, waits for commands already on the chain, then
        tears the engine down in its fixed order; the instance is null afterwards. Message thread. */
    ~Session() override;

    Session (const Session&) = delete;
    Session& operator= (const Session&) = delete;

    //==============================================================================
    /** The one Session, null before its constructor began and after its destructor ended. Any thread. */
    static Session* getInstance() noexcept { return instance.load (std::memory_order_acquire); }

    /** The same value, for callers that only test whether a Session exists. Any thread. */
    static Session* getExistingInstance() noexcept { return getInstance(); }

    /** Deletes the Session when there is one. Message thread. */
    static void deleteInstance();

    //==============================================================================
    /** Gives the audio processor to the virtual device (prepared at once when the device is) and makes the
        virtual device the callback of the device wrapper. Message thread. */
    void connectAudioDevice();

    /** Takes the audio processor off the virtual device. Message thread. */
    void disconnectAudioDevice();

    /** Plug-in build only: opens the plug-in MIDI port and hands it to the audio processor. Message
        thread, during the controller set-up. */
    void openPluginMidi();

    /** True when the construction stopped because another process holds the sample library. Any thread. */
    bool isDatabaseLocked() const noexcept { return databaseLocked; }

    /** Why the library was left alone when isDatabaseLocked ("another process holds the library file" or
        "the library file cannot be written"), empty otherwise. Message thread. */
    juce::String getDatabaseLockReason() const { return databaseLockReason; }

    //==============================================================================
    // Owned objects (plain reads, no ownership passes; any thread unless said otherwise)

    /** The session audio processor. */
    SessionAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor.get(); }
    /** The virtual audio device. */
    VirtualAudioIO* getVirtualAudioIO() const noexcept { return virtualAudio.get(); }
    /** The drum grid, null without "Drumming". */
    DrummingGrid* getDrummingGrid() const noexcept { return drummingGrid.get(); }
    /** The pack collection's controllable, null without a registered factory or once teardown began. */
    CollectionInterface* getCollection() override;
    /** The engine video object, null without "Selkirt" and once it is deleted. */
    Video* getVideo() override { return video.get(); }
    /** The focused effect, null without "TorvaneAudioFx". */
    FocusedFx* getFocusedFx() const noexcept { return focusedFx.get(); }
    /** The effect slot, null out of range. */
    Fx* getFx (int slotIndex) const noexcept;
    /** The number of effect slots. */
    int getNumFx() const noexcept { return (int)fxSlots.size(); }
    /** The mixer channel of the column, null out of range. */
    MixerChannel* getMixerChannel (int column) const noexcept;
    /** The number of mixer channels. */
    int getNumMixerChannels() const noexcept { return (int)mixerChannels.size(); }
    /** The focused pad of the kind (0 loop grid, 1 drum grid; any other kind gives 0), or null. */
    FocusedPad* getFocusedPad (int gridKind) const noexcept;
    /** The number of focused pads: 1, or 2 with "Drumming". */
    int getNumFocusedPads() const noexcept { return (int)focusedPads.size(); }
    /** The preview pad. */
    PreviewPad* getPreviewPad() const noexcept override { return previewPad.get(); }
    /** The line of the grid row, null out of range. */
    PadLine* getPadLine (int row) override;
    /** The number of pad lines. */
    int getNumPadLines() const noexcept { return (int)padLines.size(); }
    /** The beat device controller. */
    BeatDeviceController* getBeatDeviceController() const noexcept { return beatController.get(); }
    /** The beat clock of the beat device controller, or null. */
    BeatClock* getBeatClock() override;
    /** The recorder controllable. */
    RecorderControllable* getRecorderControllable() const noexcept { return recorder.get(); }
    /** Control learning. */
    ControlLearning* getControlLearning() const noexcept { return controlLearning.get(); }
    /** The plug-in MIDI port, null outside the plug-in build and when the library is locked. */
    VstMidi* getVstMidi() const noexcept { return vstMidi.get(); }
    /** The launch animations, in their order. Message thread. */
    SessionAnimation* getAnimation (int index) const noexcept;
    /** The device mapper. */
    DeviceMapper& getDeviceMapper() noexcept { return deviceMapper; }
    /** The product features the Session was built with. */
    const ProductFeatures& getFeatures() const noexcept { return features; }
    /** The grid maximum: 8 in the video edition, else 10. */
    int getGridMaximum() const noexcept { return gridMaximum; }
    /** The drum grid's column count: the grid maximum with "Drumming", else 0. */
    int getDrumColumnsMaximum() const noexcept { return drumColumnsMaximum; }
    /** 0 while the loop grid is on view, 1 while the drum grid is. */
    int getGridViewIndex() const noexcept { return gridViewIndex.load (std::memory_order_acquire); }
    /** The library's row "DBInfo" 1, null when the library is locked. Message thread. */
    samples::DBInfo* getDbInfo() const noexcept { return dbInfo.get(); }

    //==============================================================================
    // Controls (the thread that performs the command unless said otherwise)

    /** "SamplePackId": the current pack's id, -1 without one; a write asks for that pack. */
    int getSamplePackIdValue() const;
    void setSamplePackIdValue (int id);
    /** "SamplePackInappId": the text posted last; a write opens the pack of that product id. */
    juce::String getPackInappIdText() const { return getStringControl (Ids::samplePackInappId); }
    void openPackByProductId (const juce::String& productId);
    /** The pack's texts posted last. */
    juce::String getPackNameText() const { return getStringControl (Ids::samplePackName); }
    juce::String getPackArtworkText() const { return getStringControl (Ids::samplePackArtworkPath); }
    juce::String getPackArtworkThumbText() const
    {
        return getStringControl (Ids::samplePackArtworkThumbPath);
    }
    /** "SamplePackResetBPM": the audio-input tempo off, then the tempo of the pack (20 BPM before any). */
    void resetPackTempo();
    /** "NewSamplePack": makes a user pack of the name. */
    void createUserPack (const juce::String& name);
    /** "ShowPackDetails": the current pack's details window, on the main thread. */
    void showPackDetails();
    /** "GridSize": columns × 65536 + rows. Any thread. */
    int getGridSizeValue() const;
    /** "MasterVolume": a changed, finite value is set and read back; an equal one posts nothing. */
    double getMasterVolume() const;
    void setMasterVolume (double volume);
    /** "MasterMute". */
    bool isMasterMuted() const;
    void setMasterMute (bool on);
    /** "QuantizeValue": 0 or 0.125..32 beats set the pack's quantize; the quantize is posted in any case. */
    void setQuantizeValue (double beats);
    /** "QuantizeIndex": the index of the pack's quantize (0 for none and for 2 beats); a write (clamped to
        0..8) sets the index's beats when the index differs. */
    int getQuantizeIndex() const;
    void setQuantizeIndex (int index);
    /** "DrumQuantizeValue": as "QuantizeValue" for the drum quantize; the pads following it re-apply it. */
    void setDrumQuantizeValue (double beats);
    /** The meters: the input level (mean of both channels) and the master output's channels. Any thread. */
    double getInputLevel() const;
    double getMasterLevelLeft() const;
    double getMasterLevelRight() const;
    /** The level the video object reads: 0 the master (or the input while reacting to it), i the channel
        i − 1; 0 for anything else. Any thread. */
    double getLevel (int index) const;
    /** "ExclusiveMode": which pads a starting loop pad stops (Part of the play services). */
    int getExclusiveMode() const noexcept { return exclusiveMode.load (std::memory_order_acquire); }
    void setExclusiveMode (int mode);
    /** "ShowPrefs": the preferences window, shown or hidden on the main thread. */
    bool isShowingPreferences() const;
    void showPreferences (bool on);
    /** "ShowStore": the store window (the standalone build), or the plug-in's box; on the main thread. */
    bool isShowingStore() const;
    void showStore (bool on);
    /** "PluginHostSync" (plug-in build). */
    bool isPluginHostSyncOn() const;
    void setPluginHostSync (bool on);
    /** "AbletonLink" (standalone build). */
    bool isAbletonLinkEnabled() const;
    void setAbletonLink (bool on);
    /** "StartStopAutopilot". */
    bool isAutopilotOn() const;
    void setAutopilotRunning (bool on);
    /** "NumAbletonLinkPeer". */
    int getAbletonLinkPeers() const;
    /** "AllStop": every pad at once (30), or on the pack quantize's grid (29). */
    void stopAllPadsAtOnce();
    void stopAllPadsQuantized();
    /** "Metronome": switching it on clears the clock stop request. */
    bool isMetronomeOn() const;
    void setMetronome (bool on);
    /** "GridViewIndex": 0 or 1, negative values taken modulo 2 as well. Any thread. */
    void setGridViewIndex (int index);
    /** "ReactToAudioInput": a change is stored, written to its setting and posted. */
    bool isReactingToAudioInput() const noexcept { return reactToAudioInput.load(); }
    void setReactToAudioInput (bool on);
    /** The text of a string control posted last (empty when never posted). Any thread. */
    juce::String getStringControl (uint32_t id) const;
    /** Stores and posts the text, unless a non-empty stored text equals it. Any thread. */
    void setStringControl (uint32_t id, const juce::String& text);

    /** Makes the pack current (the pack loading's last step; tests give a library row). Message thread. */
    void setCurrentPack (std::unique_ptr<samples::SamplePack> pack);
    /** The current pack, or null. Message thread. */
    samples::SamplePack* getCurrentPack() const noexcept { return currentPack.get(); }

    //==============================================================================
    // Packs: opening, creating, loading (SessionPacks.cpp)

    /** Makes a "samplePacks" row current: another pack (or force) stops every pad at once, reloads the
        pack's default session, its grids, pads and columns, posts the pack's controls and stores it as the
        last pack. The current pack with its default session reloads nothing. Rows of other tables change
        nothing. Message thread. */
    void setCurrentPack (samples::Database::DatabaseItem::Ptr row, bool force);
    /** The size of the grid in use from the current session (0 × 0 without one), posted and handed on.
        Message thread. */
    void updateGridSize();
    /** Loads the loop grid's and the drum grid's pad rows inside the grid in use. Message thread. */
    void loadPads (bool unloadFirst);
    /** Binds the mixer channels and effect slots to the session's column rows. Message thread. */
    void loadColumns();
    /** Releases the column rows and unloads the loop pads and/or drum pads (the library keeps them).
        Message thread. */
    void unloadAll (bool pads, bool drumPads);
    /** Places dropped media files from (column, row) on: a folder's files in walk order, each imported
        through a request of its own and loaded on the next pad (by row with a modifier key held, else by
        column); positions outside the grid place nothing. The import job's thread or the message thread. */
    void placeImportedFiles (const juce::StringArray& paths, int gridKind, int column, int row,
                             juce::ThreadPoolJob* job);
    /** The position after (column, row) in a grid of that size: by row to the next column, else to the
        next row, wrapping to the next row or column. */
    static juce::Point<int> nextDropPosition (juce::Point<int> position, int columns, int rows, bool byRow);
    /** Adds the full path to the missing files (once) and asks the main thread to show them. Any thread. */
    void reportMissingFile (const juce::String& fullPath);
    /** Shows the missing files in their window and returns at once, without a modal loop of its own (the
        host of a plug-in may delete the Session while the window is up), then forgets them; files reported
        while it is open are shown once it is closed. Message thread. */
    void showMissingFiles();
    /** Holds the missing-files window back, or lets it show what was reported meanwhile. A plug-in holds
        it until the host asks for the editor: before that nothing goes on the desktop (a host may have no
        window manager or no display). Each file reported while held is said in the log. Message thread. */
    void holdMissingFiles (bool held);
    /** How many times the missing-files window was shown, and the text it showed last. Message thread. */
    int getMissingFilesShownCount() const noexcept { return missingFilesShownCount; }
    const juce::String& getMissingFilesShownText() const noexcept { return missingFilesShownText; }

    /** The current pack's values (empty, 0 or -1 without one). Message thread. */
    juce::String getPackName() const;
    juce::int64 getPackKeyId() const override;
    juce::int64 getPackRowId() const noexcept { return currentPackId.load (std::memory_order_acquire); }
    juce::int64 getSessionRowId() const;
    juce::int64 getLoopGridRowId() const { return getLoopGridId(); }
    juce::int64 getDrumGridRowId() const { return getDrumGridId(); }

    //==============================================================================
    // Reactions and recording (SessionTimers.cpp)

    /** Starts the launch animation the first time in the process a pack becomes current. Message thread. */
    void startLaunchAnimation();
    /** The metronome's bar (quantize type 7 or 5) and sound the settings chose last. Any thread. */
    int getMetronomeBarQuantize() const noexcept { return metronomeBarQuantize.load(); }
    int getMetronomeSound() const noexcept { return metronomeSound.load(); }
    /** Whether a meter at that level moved far enough from the value posted last to be posted again. */
    static bool meterMoved (double level, double last) noexcept;
    /** The settings the Session follows. */
    struct SettingIds
    {
        static constexpr int exclusiveColumnMode = (int)0xff020014u, oneShotRetrigger = (int)0xff020015u,
                             midiVelocity = (int)0xff020016u, masterClockNumBeats = (int)0xff020017u,
                             syncWithHost = (int)0xff020029u, adsrEditSnap = (int)0xff02002au,
                             reactToAudioInput = (int)0xff02002eu, metronomeSound = (int)0xff020030u,
                             focusPadOnPlay = (int)0xff020031u;
    };
    /** While the recorder neither records nor waits for its signal, closes its output files: every one
        for -1, else that stem slot's; nothing otherwise. Message thread (the device wrapper as it goes). */
    void resetRecorderChannel (int index);
    /** The rate and block size the last recording start prepared the recorder with. Message thread. */
    double getRecordingPreparedRate() const noexcept { return recordingPreparedRate; }
    int getRecordingPreparedBlock() const noexcept { return recordingPreparedBlock; }

    /** Replaces how message boxes are shown (empty: JUCE's asynchronous box). Main thread. */
    static void setMessageBoxHook (MessageBoxHook hook);

    /** Whether a loop pad starting at (column, row) stops the pad at (c, r) in the exclusive mode: 0 every
        other pad, 1 the rest of the column, 2 the rest of the row, any other mode none. Any thread. */
    static bool isExcludedBy (int mode, int column, int row, int c, int r) noexcept;
    /** Stops every pad: at once for quantize type 9, else on that grid; drum pads included. Any thread. */
    void stopAllPads (int quantizeType);
    /** How many times the preferences were shown or hidden on the main thread. Message thread. */
    int getPreferencesRequestCount() const noexcept { return preferencesRequests; }

    //==============================================================================
    // Launch animations (message thread)

    /** Starts the animation of that index, or a random one for -1; nothing while one runs. */
    void startAnimation (int index = -1);
    /** Whether a launch animation runs. */
    bool isAnimationRunning() const { return isTimerRunning (kAnimationTimer); }
    int getRowCount() const noexcept override { return rowCount.load (std::memory_order_acquire); }
    int getColumnCount() const noexcept override { return columnCount.load (std::memory_order_acquire); }
    void updateGridPadStateOutput (int column, int row, bool lit) override;
    void endAnimation() override;

    /** Sets the size of the grid in use, each at most the grid maximum. Message thread. */
    void setGridSize (int columns, int rows);

    //==============================================================================
    // Engine context
    BeatClock* getSessionClock() noexcept override { return getBeatClock(); }
    bool isPluginHostSyncActive() const noexcept override;
    juce::CriticalSection& getAudioLock() noexcept override;
    juce::CriticalSection* getOwnAudioLock() noexcept override;
    bool isDrumPadActive (const PadAudioProcessor* processor) noexcept override;
    int getPadRecordingMode() noexcept override { return getDrumPadRecordingMode(); }
    bool isFocusedPadBusy() noexcept override { return !canPlayFromUser(); }
    bool isPadRecording() noexcept override;
    void startClockOnPlay() noexcept override;
    /** A finished pad recording goes into the library through the grid's focused pad, which loads it. */
    juce::int64 insertRecordedTrack (bool drumGrid) override;
    /** Ends the focused pad's recording when nothing is inserted. */
    void finishSampleRecording (bool drumGrid) override;
    void stopRecording() override;
    /** Hands on to `resetRecorderChannel`: the device wrapper closes the recorder's files this way. */
    void closeRecordingOutputs (int index) override { resetRecorderChannel (index); }
    int getPlayingRow (int column) noexcept override;
    void stopAllPadsNow() noexcept override;
    /** Hands the three handles to the video object, which starts from their values; kept here, as the
        caller's array may go. */
    void setVideoHostParameters (juce::AudioProcessorParameter* const* handles) override;
    void syncVideoHostParameters() noexcept override;

    //==============================================================================
    // Pad services
    EngineServices& getServices() const override { return services; }
    bool isFeatureEnabled (const juce::String& name) const override { return features.isEnabled (name); }
    juce::int64 getLoopGridId() const override;
    juce::int64 getDrumGridId() const override;
    double getPackBpm() const override { return packTempo.load (std::memory_order_relaxed); }
    MediaReaderFactory& getReaderFactory() override;
    Pad* getGridPad (int gridKind, int displayColumn, int row) override;
    void requestPadSwap (int columnA, int rowA, int columnB, int rowB) override;
    void reportMissingMedia (const juce::File& file) override;
    void notifyPadChanged (Pad* pad, int column, int row) override;
    void cancelSampleRecording() override;
    bool isSampleRecordingInto (const PadAudioProcessor* processor) const override;
    bool isSampleTakeBeingWritten() const override;
    bool isRecordingOtherThan (const Pad& pad) const override;
    juce::File getUserDataFolder() const override;
    double getPackQuantize() const override;
    double getPackDrumQuantize() const override;
    bool isAutopilotRunning() const override;
    bool canPlayFromUser() const override;
    void stopOthersExclusive (int column, int row, int quantizeType) override;
    void setSequenceStep (int column, int row, bool play) override;
    void resetClockWhenIdle() override;

    /** With Link on, hands the clock's tempo to Link after each tempo change of the clock. The thread that
        set the tempo (the audio thread included): no lock, no allocation. */
    void pushTempoToLink() override;
    /** Tells the clock's controllable that the clock's phase moved. Message thread. */
    void refreshClockPosition() override;
    void focusPad (int column, int row) override;
    void focusPadLater (int column, int row) override;
    bool isPadFocused (int gridKind, int column, int row) const override;
    void setFocusLocked (int gridKind, bool locked) override;
    void recordDrumHit (int column, int row, bool pressed) override;
    int getDrumPadRecordingMode() const override { return drumPadRecordingMode.load(); }
    void setDrumPadRecordingMode (int mode) override { drumPadRecordingMode.store (mode); }
    int getIntSetting (int settingId, int defaultValue) const override;
    bool prepareSampleRecording (PadAudioProcessor* processor, std::unique_ptr<juce::OutputStream> stream,
                                 int beats, bool overdub) override;
    void setSampleRecording (bool on) override;
    void markRecordingChanged() override;
    Pad* getPad (int column, int row) override;
    /** The loop pad at the column and row, null off the loop grid. Any thread. */
    Pad* getLoopPad (int column, int row) const noexcept;
    int getPadMixerChannelIndex (const Pad& pad) const override;
    std::optional<int> getMixerChannelColorId (int channel) const override;
    void setMixerChannelColorId (int channel, int colorId, bool save) override;
    void routeDrumPad (Pad& pad, int channel) override;
    void addSessionListener (SessionListener* listener) override;
    void removeSessionListener (SessionListener* listener) override;
    void setClockStartHold (bool hold) override;
    void setPreviewPlayState (bool playing, bool freePlay) override;

    /** Tells every session listener the grid's new size, then sends the usage event "SESSION" / "Grid
        Size" / columns "x" rows. Message thread. */
    void notifyGridSizeChanged (int columns, int rows);
    /** Sends the usage events to this tracker instead of the program's (tests; null: the program's).
        Message thread. */
    void setTracker (google_analytics::TrackerBase* tracker) noexcept { trackerOverride = tracker; }
    /** The number of session listeners. Message thread. */
    int getNumSessionListeners() const noexcept { return (int)sessionListeners.size(); }

    /** The window that lists the missing files ("Missing files:", one button "OK" answering 0 to Escape
        and Return), made on first use. Message thread. */
    juce::AlertWindow& getMissingFilesWindow();

    /** The names of the files that were missing while pads loaded. Message thread. */
    const juce::StringArray& getMissingFileNames() const noexcept { return missingFileNames; }

    //==============================================================================
    // Import services
    void setSamplePackId (juce::int64 packId) override;
    void loadImportedFiles (const ImportRequest& request, int gridKind, int column, int row,
                            juce::ThreadPoolJob* job) override;
    void markGridsChanged() override { gridsChanged.store (true); }
    double getPackBpm() override { return packTempo.load (std::memory_order_relaxed); }

    //==============================================================================
    // The loop grid as the autopilot sees it
    bool hasPad (int column, int row) const noexcept override;
    bool hasMedia (int column, int row) const noexcept override;
    int getQuantizeIndex (int column, int row) const noexcept override;
    int getPlayModeId (int column, int row) const noexcept override;
    void autopilotPlayRequest (int column, int row, bool play, int quantizeType) override;
    /** The autopilot, null without a settings manager. */
    Autopilot* getAutopilot() const noexcept { return autopilot.get(); }

    //==============================================================================
    // Drum grid host
    int getNumColumns() const override { return getColumnCount(); }
    bool hasMixerChannel (int column) const override { return getMixerChannel (column) != nullptr; }
    void addChannelGroup (int column, GroupAudioProcessor* group) override;
    std::unique_ptr<Pad> createDrumPad (int sessionColumn, int row, PadAudioProcessor& processor) override;
    void addRoutedPad (int column, Pad& pad) override;
    void removeRoutedPad (int column, Pad& pad) override;
    void sendChannelStates (int column) override;

    //==============================================================================
    // Clock and recorder services
    void setClockStopRequested (bool stop) override;
    bool isClockStopped() const override;
    void setBeatBlink (bool on) override;
    void publishTempo (double bpm) override;
    void stopPreviewPad() override;
    BeatDeviceController::Listener* getVideoListener() override;
    bool startRecording() override;
    void addRecording (const juce::String& path, bool video, double durationMs) override;
    bool isVideoRecordingEnabled() const override;
    brio::RecorderListener* getVideoRecorderListener() override;

    //==============================================================================
    // The network tempo session (SessionClock.cpp)
    void linkPeersChanged (std::size_t peers) override;
    bool isLiveBpmActive() noexcept override;

    //==============================================================================
    void timerCallback (int timerId) override;
    void handleMessage (const juce::Message& message) override;
    void liveBpmDetected (double bpm) override;
    void elementChanged (samples::CollectionGenericElement* element) override;
    void elementDeleted (samples::CollectionGenericElement* element) override;
    void settingChanged (const settings::SettingsManager* manager, int id) override;
    void audioProcessorParameterChanged (juce::AudioProcessor* processor, int parameterIndex,
                                         float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void handleAsyncUpdate() override;

    /** The pack the asynchronous update loads next (the library's last pack at start-up), -1 for none.
        Message thread. */
    juce::int64 getPackIdToLoad() const noexcept { return packIdToLoad; }

    /** Called with the pack id when the asynchronous update asks for a pack (the pack loading hooks in
        here). Message thread. */
    std::function<void (juce::int64)> onPackRequested;

private:
    static void applyFocusLock (void* session, int gridKindAndLock) noexcept;
    void createMixerChannels();
    void createFocusedPads();
    void createPadLines();
    void createFxSlots();
    std::unique_ptr<ChannelPad> createLoopPad (int column, int row);
    void registerControls();
    void postControl (uint32_t id, const control::ControlValue& value) const;
    void postToSelf (int type, int argument);
    void showBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text);
    void missingFilesClosed();
    static MessageBoxHook& messageBoxHook();
    void openLibrary();
    void destroyVideo();
    void leaveControlCentre();
    bool handlePackMessage (const juce::Message& message);
    void handleReactionMessage (int type, int argument);
    void reloadForPackChange();
    void reloadForSessionChange();
    void forgetDeletedPack();
    void forgetDeletedSession();
    void loadDefaultSession();
    void postPackStrings();
    void postGridSize();
    void applyPackTempo();
    void storePackQuantize (std::atomic<double>& mirror, double beats,
                            void (samples::SamplePack::*set) (double, bool),
                            double (samples::SamplePack::*get)() const noexcept);
    void writePackRow();
    void applyDrumQuantize (double beats);
    void applyDrumQuantizeWrites();
    bool insertUserPackRows (const juce::String& json, juce::int64& packId);
    void postMeter (uint32_t id, double level, double& last);
    void stepMeters();
    void sendUsageEvent (const juce::String& action, const juce::String& label, int value);

    static std::atomic<Session*> instance;

    const ProductFeatures features;
    const int gridMaximum;
    const int drumColumnsMaximum;
    settings::SettingsManager* const settingsManager;
    EngineServices& services;

    // Declared first so that it is built before and destroyed after every engine object.
    DeviceMapper deviceMapper;
    std::unique_ptr<MixerSessionLink> mixerLink;

    std::unique_ptr<SessionAudioProcessor> audioProcessor;
    std::unique_ptr<DrummingGrid> drummingGrid;
    std::unique_ptr<Autopilot> autopilot;
    std::unique_ptr<VirtualAudioIO> virtualAudio;
    control::Controllable* const parent;
    std::vector<std::unique_ptr<MixerChannel>> mixerChannels;
    std::vector<std::unique_ptr<PadLine>> padLines;
    std::vector<std::unique_ptr<FocusedPad>> focusedPads;
    std::unique_ptr<PreviewPad> previewPad;
    std::vector<std::unique_ptr<Fx>> fxSlots;
    std::unique_ptr<FocusedFx> focusedFx;
    std::unique_ptr<BeatDeviceController> beatController;
    std::unique_ptr<CollectionInterface> collection;
    std::atomic<bool> collectionGone{false};
    std::unique_ptr<Video> video;
    std::array<juce::AudioProcessorParameter*, 3> videoHostHandles{};
    Video* videoHostExchange = nullptr; // set and cleared under the audio lock; the block's reads pass it
    std::unique_ptr<VstMidi> vstMidi;
    std::unique_ptr<RecorderControllable> recorder;
    std::unique_ptr<ControlLearning> controlLearning;

    // Ordered by pointer; changed only on the message thread while the engine is built or torn down.
    std::set<SessionListener*> sessionListeners;

    // The routed drum pads' wrappers, listed (and owned) by their channel.
    std::map<const Pad*, ChannelPad*> routedWrappers;

    std::atomic<int> columnCount{0}, rowCount{0};
    std::atomic<int> gridViewIndex{0};
    // The clock start hold (bit 0) and a start held back (bit 1), changed together.
    std::atomic<int> clockStartState{0};
    std::atomic<bool> gridsChanged{false};
    bool databaseLocked = false;
    juce::String databaseLockReason;
    std::atomic<int> drumPadRecordingMode{2};
    juce::StringArray missingFileNames;
    std::unique_ptr<samples::SamplePack> currentPack;
    std::unique_ptr<samples::SampleSession> currentSession;
    std::unique_ptr<samples::SampleGrid> loopGridRow, drumGridRow;
    std::unique_ptr<samples::DBInfo> dbInfo;
    juce::int64 packIdToLoad = -1;
    std::atomic<double> packTempo{0.0};
    std::atomic<juce::int64> currentPackId{-1};
    std::atomic<double> packQuantize{-1.0}, packDrumQuantize{-1.0}; // below 0: no pack
    std::atomic<bool> packQuantizeOnItsWay{false}; // a control thread's quantize the pack row has yet to get
    std::atomic<int> exclusiveMode{1};
    std::atomic<bool> reactToAudioInput{false}, storeShown{false};
    std::atomic<int> abletonLinkPeers{0};
    std::map<juce::uint16, juce::String> stringControls;
    mutable std::mutex stringLock;
    bool constructed = false;
    google_analytics::TrackerBase* trackerOverride = nullptr;
    int preferencesRequests = 0;
    int currentAnimation = 0;
    std::vector<std::unique_ptr<SessionAnimation>> animations;
    juce::Random animationChoice;
    std::unique_ptr<juce::AlertWindow> missingFilesWindow;
    std::mutex missingFilesLock; // the list is added to from the pads' loading threads
    bool showingMissingFiles = false;
    bool missingFilesHeld = false;
    int missingFilesLogged = 0;
    int missingFilesShownCount = 0;
    juce::String missingFilesShownText;
    double lastInputLevel = 0.0, lastMasterLeft = 0.0, lastMasterRight = 0.0;
    std::atomic<int> metronomeBarQuantize{5}, metronomeSound{0};
    double recordingPreparedRate = 0.0;
    int recordingPreparedBlock = 0;
    static std::atomic<bool> launchAnimationStarted;
    bool settingsListening = false;
    bool processorListening = false;
    juce::CriticalSection fallbackLock;
    // What the missing-files window's callback holds: the window may close after the Session is gone.
    JUCE_DECLARE_WEAK_REFERENCEABLE (Session)
    // Drum quantize writes of control threads, each with the pack current when it was written, for the
    // message thread.
    struct DrumQuantizeWrite
    {
        juce::int64 packId = -1;
        double beats = 0.0;
    };
    static constexpr size_t kDrumQuantizeWritesPerTurn = 64;
    core::BoundedMpscQueue<DrumQuantizeWrite, kDrumQuantizeWritesPerTurn> drumQuantizeWrites;
    // The writes that found the queue full, and each write after them until the message thread has taken
    // them (so that they are handled after everything queued before them): the newest for each pack, so
    // that a pack switched away from keeps its last value. One slot per pack the session has opened (and
    // one for no pack), made on the message thread when the pack is made current and kept while the
    // session lives, so that no pack's held write ever gives way to another's. A slot's state: kHeldWrite
    // while it holds a write, kWriting while a control thread writes it, a count of changes above them;
    // `order` ranks the writes of all slots.
    struct HeldDrumQuantizeWrite
    {
        explicit HeldDrumQuantizeWrite (juce::int64 pack) : packId (pack) {}
        static constexpr std::uint64_t kWriting = 1, kHeldWrite = 2, kChange = 4;
        const juce::int64 packId;
        std::atomic<std::uint64_t> state{0}, order{0};
        std::atomic<double> beats{0.0};
    };
    HeldDrumQuantizeWrite heldDrumQuantizeWithoutPack{-1};
    std::map<juce::int64, HeldDrumQuantizeWrite> heldDrumQuantizeWrites; // the message thread's
    std::atomic<HeldDrumQuantizeWrite*> currentHeldDrumQuantize{&heldDrumQuantizeWithoutPack};
    std::atomic<int> heldDrumQuantizeSlots{0}; // slots holding a write
    std::atomic<std::uint64_t> heldDrumQuantizeOrder{0};
    HeldDrumQuantizeWrite& heldDrumQuantizeSlotOf (juce::int64 packId);
    void holdDrumQuantizeWrite (HeldDrumQuantizeWrite& slot, double beats) noexcept;
    std::vector<DrumQuantizeWrite> takeHeldDrumQuantizeWrites();
    // Last, so that they go first: the pack row writes that control threads leave to the message thread.
    task::MessageThreadFlag packRowFlag{[this] { writePackRow(); }};
    task::MessageThreadFlag drumQuantizeFlag{[this] { applyDrumQuantizeWrites(); }};

    JUCE_LEAK_DETECTOR (Session)
};

} // namespace torvane_engine
