#pragma once

#include "video/core/ControlMessage.h"
#include "video/core/ControlMessageId.h"
#include "video/core/Core.h"
#include "video/core/CoreListener.h"
#include "video/recording/RecorderListener.h"
#include "video/core/SyncAudio.h"
#include "video/core/SyncClock.h"
#include "video/core/SyncISF.h"

#include "audio/RecorderListener.h"
#include "engine/graph/HostParameterLink.h"
#include "engine/pads/SessionListener.h"
#include "engine/session/Video.h"
#include "engine/session/VideoSession.h"

#include "control/ControlValue.h"
#include "foundation/vice/HeavyWeightWindowComponent.h"
#include "control/Controlled.h"
#include "foundation/task/MessageThreadFlag.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsListener.h"
#include "datasources/DataSource.h"
#include "datasources/DataSourceListener.h"
#include "skin/layout/LayoutManagerListener.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace google_analytics
{
class TrackerBase;
} // namespace google_analytics

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_engine_video
{

/** The engine's video object: the one door between the audio engine, the skin, the settings and the video
    render core. It owns the render core, starts its thread 500 ms after the skin has laid out the output
    windows "videoMaster" and "videoMasterPreview", stops it before the skin takes them away and deletes it
    with itself; it carries the video controls (family 35 "Video"), follows the video settings, and answers
    the render thread's questions about pads, clock and audio.

    Threads: built, destroyed, started and stopped on the message thread, where the layout, settings and
    timer call-backs arrive. Control writes come on the thread that performs the command (message, MIDI,
    OSC); the values they share are atomics. The render thread calls the synchronisation operations, the
    audio thread `syncHostParameters`. */
class Video : public juce::MultiTimer,
              public torvane_engine::Video,
              public control::Controlled,
              public video::CoreListener,
              public maquillage::LayoutManagerListener,
              public video::SyncAudio,
              public video::SyncClock,
              public video::SyncISF,
              public settings::SettingsListener,
              public maquillage::DataSourceListener,
              public torvane_engine::SessionListener,
              public brio::RecorderListener,
              public video::RecorderListener,
              private juce::MessageListener
{
public:
    /** The control family and device of the object. */
    static constexpr juce::uint8 kFamily = 35, kDevice = 1;

    /** The ids of the controls. */
    struct Ids
    {
        static constexpr uint32_t engineStarting = 1, engineStarted = 2, connectExternalDisplay = 3,
                                  toggleExternalDisplay = 4, transitionType = 5, recordWarningMessage = 6,
                                  recordMuxProgress = 7, masterVolume = 8, masterHue = 9, masterContrast = 10,
                                  masterBrightness = 11, masterSaturation = 12, masterPerspectiveX0 = 13,
                                  videoFxIndex = 21, videoFxOnOff = 22, videoFxOnLock = 23,
                                  videoFxParamX = 24, videoFxParamY = 25, screenSharing = 26;
    };

    /** The timers. */
    enum TimerIds
    {
        startTimerId = 0,
        pollTimerId = 1,
        formatAlertTimerId = 2
    };

    /** The types of the messages the object posts to itself from the recorders' and the render core's
        threads. */
    enum SelfMessage
    {
        recorderStartedMessage = 0,
        recorderStoppedMessage = 1,
        missedFrameMessage = 2,
        muxStartedMessage = 3,
        muxProgressMessage = 4,
        muxStoppedMessage = 5,
        recorderSuccessMessage = 6,
        sharingFailedMessage = 7,
        sharingWarningMessage = 8,
        shaderInputsMessage = 9,
        recorderNotJoinedMessage = 10,
        recorderNotStartedMessage = 11
    };

    /** The longest wait for the render thread to prepare a recording, in milliseconds. */
    static constexpr int kPrepareTimeoutMs = 60000;

    /** What tests see of the render core's input: each message as it is posted, each option as it is set
        and each slot load as it is asked (only while a render core exists), and each alert shown. */
    struct CoreTap
    {
        std::function<void (const video::ControlMessage&)> message;
        std::function<void (const juce::String& key, const juce::String& value)> option;
        std::function<void (int slot, const juce::String& path)> load;
        std::function<void (const juce::String& title, const juce::String& text)> alert;
    };

    /** Builds the object on the session (not owned; it outlives the object) with the device mapper as
        parent: registers the controls, creates the render core (not started), joins the settings' listeners
        (not owned, may be null) and applies every video setting once. The tracker (may be null: the
        process-wide one) receives the usage events. Message thread. */
    Video (control::Controllable* parent, torvane_engine::VideoSession& session,
           settings::SettingsManager* settingsManager, google_analytics::TrackerBase* tracker = nullptr);

    /** The same on services the object owns. Message thread. */
    Video (control::Controllable* parent, std::unique_ptr<torvane_engine::VideoSession> ownedSession,
           settings::SettingsManager* settingsManager, google_analytics::TrackerBase* tracker = nullptr);

    /** Leaves the settings and the layout manager, stops and deletes the render core without posting.
        Message thread. */
    ~Video() override;

    //==============================================================================================
    // Life cycle of the render core (message thread).

    /** Creates and wires the render core when there is none. */
    void startVideoEngine();

    /** Stops the render thread, lets go of the output windows (when the layout is ready) and, with
        deleteCore, deletes the render core; unless quiet posts VideoEngineStarted false. */
    void stopVideoEngine (bool deleteCore, bool quiet);

    /** Hands the output windows to the render core and starts its thread and the start poll; nothing before
        the layout is ready or without a render core. */
    void startRendering();

    /** Stops (keeping the core), starts and renders again. */
    void restartVideoEngine();

    /** As restartVideoEngine, deleting the core when asked. */
    void restartVideoEngine (bool deleteCore);

    /** Schedules a restart (pending when either flag is set) for the start poll, 2000 ms on; true. */
    bool requestRestart (bool a, bool b);

    /** Puts the skin's "videoMasterWindow" on the desktop again with the same style flags and always-on-top
        flag; nothing when it is missing. */
    void recreateMasterWindow();

    /** With the layout ready and the external display connected, switches it off and on again. */
    void refreshExternalDisplay();

    /** The layout is built: the render core starts 500 ms later. */
    void layoutInitializationComplete (maquillage::LayoutManager*) override;

    /** The skin is about to be rebuilt: the render thread stops, the core is kept. */
    void layoutWillBeReInitialized (maquillage::LayoutManager*, maquillage::SkinSource* const&) override;
    /** The render thread draws into the skin's output windows: it stops before they go. */
    void layoutWillBeCleared (maquillage::LayoutManager*) override;

    /** The output windows exist: the engine is started, the slots forget their media and the loaded pads
        are announced again, so that each loads its media into its slot. */
    void coreOutputReady() override;

    /** Keeps the output sharing's failure text and tells the message thread. Any thread. */
    void coreOutputSharingFailed (const juce::String& text) override;

    /** Keeps the output sharing's warning text and tells the message thread. Any thread. */
    void coreOutputSharingWarning (const juce::String& text) override;

    /** Timer 0 starts rendering, timer 1 polls the start, timer 2 shows the format alert. */
    void timerCallback (int timerId) override;

    //==============================================================================================
    // torvane_engine::Video.

    double getOutputFrameRate() override;
    juce::Image extractImage (const juce::File& file, double position) override;
    /** The store hook's video pack list (the library's user interface registers its factory). */
    std::unique_ptr<juce::Component> createStorePackList (juce::Component& storePanel) override;
    /** The video settings' tabs and frame-rate footer; null without a settings manager. */
    std::unique_ptr<juce::Component> createVideoSettingsComponent() override;
    /** The record page with the video row on the current recording settings; null without a settings
        manager or recorder. */
    std::unique_ptr<juce::Component> createRecordSettingsComponent() override;
    bool isVideoRecordingEnabled() override;
    std::unique_ptr<settings::PropertyPage> createPropertyPage (const juce::String& group,
                                                                std::unique_ptr<settings::PropertyPage> page,
                                                                const juce::String& section) override;
    void setHostParameters (const HostParameters* parameters) override;
    void syncHostParameters() override;
    bool hasNativeVideoEncoder() override { return false; }

    //==============================================================================================
    // Synchronisation with the render thread (render thread unless said otherwise).

    double getPadMediaPosition (int slot) override;
    double getPadMediaSecondPosition (int slot) override;
    std::pair<clocks::BeatClock*, double> getBeatClock() override;
    double getAudioLevel (int index) override;
    int getAudioSpectrum (int index, float* out, int count, float smoothing) override;
    int getAudioWaveform (int index, float* out, int count) override;
    void setAudioSpectrumEnabled (int index, bool on) override;
    void setAudioWaveformEnabled (int index, bool on) override;
    float getDefaultFactor() override { return 1.0f; }
    bool isAvailable() override { return true; }
    /** The slot's pad declares the inputs as its controls; off the message thread (the render thread reads
        shader descriptions) they are handed to the message thread first. Any thread. */
    void declareShaderInputs (int slot, const std::vector<video::ShaderDescription::Input>& inputs) override;

    /** The loop grid's pad that sampler slot s addresses (column s / rows, row s mod rows), or null. Any
        thread. */
    torvane_engine::Pad* getPadForSlot (int slot);

    //==============================================================================================
    // Controls (the thread that performs the command, unless said otherwise).

    bool isEngineStarting() const;
    bool isEngineStarted() const;
    bool isExternalDisplayConnected() const;
    void setConnectExternalDisplay (bool connect);
    void toggleExternalDisplay();
    /** Posts control 3 and stores the combined state in "videoOutputIsFullscreen". */
    void updateExternalDisplay();
    bool isScreenSharing() const { return screenSharing.load(); }
    void setScreenSharing (bool on);
    int getTransitionType() const;
    void setTransitionType (int index);
    juce::String getRecordWarningMessage() const;
    double getMuxProgress() const { return muxProgress.load(); }
    double getMasterVolume() const { return masterVolume.load(); }
    void setMasterVolume (double value);
    double getMasterHue() const { return masterHue.load(); }
    void setMasterHue (double value);
    double getMasterContrast() const { return masterContrast.load(); }
    void setMasterContrast (double value);
    double getMasterBrightness() const { return masterBrightness.load(); }
    void setMasterBrightness (double value);
    double getMasterSaturation() const { return masterSaturation.load(); }
    void setMasterSaturation (double value);
    double getPerspectiveX (int corner) const;
    void setPerspectiveX (int corner, double x);
    double getPerspectiveY (int corner) const;
    void setPerspectiveY (int corner, double y);
    int getVideoFxIndex() const { return effectIndex.load(); }
    void setVideoFxIndex (int index);
    bool isVideoFxOn() const { return effectOn.load(); }
    void setVideoFxOn (bool on);
    bool isVideoFxLocked() const { return effectLocked.load(); }
    void setVideoFxLock (bool locked);
    double getVideoFxParamX() const { return effectX.load(); }
    void setVideoFxParamX (double x);
    double getVideoFxParamY() const { return effectY.load(); }
    void setVideoFxParamY (double y);

    /** Stores the text of a text output and posts it, unless it equals a stored non-empty text. */
    void setStringOutput (juce::uint16 id, const juce::String& text);

    /** Stores whether the user may choose the recording's audio format, and the forced format. Message
        thread. */
    void forceRecordAudioFormat (bool userMayChoose, const juce::String& formatName);

    /** Follows the video settings. Message thread. */
    void settingChanged (const settings::SettingsManager* manager, int id) override;

    /** Follows a list of ours that the registry replaced. Message thread. */
    void dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                             const maquillage::DataSourceBase* newSource) override;

    /** Forgets a list that goes. Message thread. */
    void dataSourceIsBeingDeleted (const maquillage::DataSourceBase* source) override;

    //==============================================================================================
    // Engine events into render messages (the thread that calls them unless said otherwise).

    /** A pad's media changed: loads the pad's media path into its slot when it differs from the slot's
        last one, then posts its video parameters and generator values. Message thread. */
    void mediaChanged (torvane_engine::Pad* pad) override;

    /** Posts the slot's active flag; for a playing pad then its video parameters. Message thread (the pad
        hands changes made elsewhere to the message thread). */
    void playStateChanged (torvane_engine::Pad* pad, bool playing) override;

    /** Posts the colour, key, placement and sound-source messages of a playing pad with a track. */
    void videoParametersChanged (torvane_engine::Pad* pad) override;

    /** Posts each stored generator value of the pad's row. */
    void shaderValuesChanged (torvane_engine::Pad* pad) override;

    /** Posts the channel's alpha. */
    void volumeChanged (torvane_engine::MixerChannel* channel, double volume) override;

    /** Posts the channel's muted flag. */
    void effectiveMuteChanged (torvane_engine::MixerChannel* channel, bool muted) override;

    /** Posts the effects' beat and four-bar timing. Message thread. */
    void beatProgressChanged (torvane_engine::BeatDeviceController* controller, double beatPhase,
                              double fourBarPhase) override;

    /** Nothing: the pads tell their own changes. Message thread. */
    void padChanged (torvane_engine::Pad* pad, unsigned int column, unsigned int row) override;

    /** Posts the grid's size. Message thread. */
    void gridSizeChanged (int columns, int rows) override;

    /** Lets the render thread prepare the video recorder and waits (at most kPrepareTimeoutMs) until it
        did. Any thread but the render thread. */
    void prepareNotification() override;

    /** Starts the video recording with the audio recording, or stops it. */
    void recorderNotification (brio::RecorderState state) override;

    /** Posts the recording folder. */
    void recorderBaseOutputPathChanged (const juce::String& path) override;

    /** Posts the recording's file-name pattern. */
    void recorderFilenamePatternChanged (const juce::String& pattern) override;

    /** Posts the recording's files text. */
    void recorderFilesPathChanged (const juce::String& text) override;

    /** Files the sound of a take whose picture could not start (the picture files every other take
        itself). Message thread. */
    void recorderEndOfRecording (const juce::String& paths) override;

    /** The video take's news, each handed to the message thread. Video recorder's threads. */
    void videoRecorderStarted (video::Recorder* recorder, const video::VideoRecordDetails& details) override;
    void videoRecorderStopped (video::Recorder* recorder) override;
    void videoRecorderMissedFrame (video::Recorder* recorder, int missedFrames) override;
    void videoRecorderMuxStarted (video::Recorder* recorder) override;
    void videoRecorderMuxProgress (video::Recorder* recorder, double progress) override;
    void videoRecorderMuxStopped (video::Recorder* recorder) override;
    /** Keeps the files and the value, then tells the message thread. */
    void videoRecorderSuccess (video::Recorder* recorder, const juce::String& files, double value) override;
    /** The same with the value -1. */
    void videoRecorderSuccess (video::Recorder* recorder, const juce::String& files);
    /** Keeps the files left by a take that could not be joined and its length, then tells the message thread,
        which files the sound (else the silent picture) as the take and warns the user, naming the files
        kept. */
    void videoRecorderNotJoined (video::Recorder* recorder, const juce::String& files, double value) override;
    /** Marks the take's picture as refused (the first refusal of a take only) and tells the message thread,
        which warns the user; the sound is filed when it ends. Render thread. */
    void videoRecorderNotStarted (video::Recorder* recorder, const juce::String& videoFile) override;

    /** A list of ours changed: as its selection changing. Message thread. */
    void dataSourceChanged (const maquillage::DataSourceBase* source) override;

    /** The effect list's selection sets the effect; both lists' selections are reported. Message thread. */
    void selectionChanged (const maquillage::DataSourceBase* source) override;

    /** Handles the messages the object posted to itself. Message thread. */
    void handleMessage (const juce::Message& message) override;

    /** Whether video is being recorded. Any thread. */
    bool isRecordingVideo() const noexcept { return recording.load(); }

    //==============================================================================================
    // Queries and test seams.

    /** The render core, or null. Message thread. */
    video::Core* getCore() const noexcept { return core.get(); }

    /** Whether the skin's layout is complete. Any thread. */
    bool isLayoutReady() const noexcept { return layoutReady.load(); }

    /** Whether a restart waits for the next successful start. Message thread. */
    bool isRestartPending() const noexcept { return restartPending; }

    /** The last applied generator resolution and video recording mode (-1 before any). Message thread. */
    int getGeneratorResolution() const noexcept { return generatorResolution; }
    int getVideoRecordingMode() const noexcept { return videoRecordingMode; }

    /** The texts of the last output-sharing failure and warning. Any thread. */
    juce::String getSharingErrorText() const;
    juce::String getSharingWarningText() const;

    /** Observes what reaches the render core. Message thread, while no other thread writes. */
    void setCoreTap (CoreTap tap) { coreTap = std::move (tap); }

    /** Objects alive in the process. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load (std::memory_order_relaxed); }

private:
    void registerControls();
    void post (uint32_t id, const control::ControlValue& value) const;
    void postLogic (uint32_t id, bool value) const;
    void postNormal (uint32_t id, double value) const;
    void postToCore (const video::ControlMessage& message);
    void setCoreOption (const juce::String& key, const juce::String& value);
    void storeSetting (int id, const settings::PropertyValue& value);
    void sendEvent (const juce::String& category, const juce::String& action, const juce::String& label);
    void setMaster (std::atomic<double>& field, video::MessageId messageId, uint32_t controlId, int settingId,
                    double value);
    void* attachOutput (const juce::String& id);
    void detachOutput (const juce::String& id);
    void pollStart();
    void subscribeToLists();
    void unsubscribeFromLists();
    void applyPerspectiveSetting (const juce::String& text);
    void deliverHostChanges();
    void postToSelf (int type, int value = 0);
    void setMuxProgress (double progress);
    void showAlert (const juce::String& title, const juce::String& text);
    void fileUnjoinedTake (const juce::String& files, double value);
    juce::String getPadMediaPath (const torvane_engine::Pad& pad) const;
    int getSlotOf (const torvane_engine::Pad& pad) const;
    static juce::ComponentPeer* getCurrentPeer();
    void construct();

    template <int corner> double getCornerX() const { return getPerspectiveX (corner); }
    template <int corner> void setCornerX (double x) { setPerspectiveX (corner, x); }
    template <int corner> double getCornerY() const { return getPerspectiveY (corner); }
    template <int corner> void setCornerY (double y) { setPerspectiveY (corner, y); }

    std::unique_ptr<torvane_engine::VideoSession> ownedSession;
    torvane_engine::VideoSession& session;
    settings::SettingsManager* const settingsManager;
    google_analytics::TrackerBase* const tracker;
    const bool selkirt;
    const bool screenSharingFeature;
    control::Controllable* const parent;

    mutable std::mutex textMutex;
    std::map<juce::uint16, juce::String> textOutputs; // guarded by textMutex
    std::unique_ptr<video::Core> core;
    std::atomic<bool> layoutReady{false};
    bool restartPending = false;
    std::atomic<bool> connectExternalDisplay{false};
    int generatorResolution = -1;
    int videoRecordingMode = -1;
    std::atomic<double> muxProgress{-1.0};
    std::atomic<double> masterVolume{1.0}, masterHue{0.5}, masterContrast{0.5}, masterBrightness{0.5},
        masterSaturation{0.5};
    std::array<std::atomic<double>, 4> perspectiveX{}, perspectiveY{};
    std::atomic<maquillage::DataSourceBase*> effectList{nullptr};
    std::atomic<maquillage::DataSourceBase*> transitionList{nullptr};
    std::array<juce::Component::SafePointer<vice::HeavyWeightWindowComponent>, 2> attached;
    std::atomic<int> effectIndex{0};
    std::atomic<bool> effectLocked{false}, effectOn{false};
    std::atomic<double> effectX{0.5}, effectY{0.5};
    std::atomic<bool> screenSharing{false};
    juce::String sharingErrorText, sharingWarningText; // guarded by textMutex

    // The bridge: the slots' last media paths (message thread), the video recording's state and the
    // successful take's files and value (written before its message is posted, read after it arrives).
    std::map<int, juce::String> slotMedia;
    std::atomic<bool> recording{false};
    std::atomic<juce::int64> recordTimeMs{0};
    std::mutex recordedMutex;
    /** What a video recorder told of a finished take: its files and its value. */
    struct RecordedTake
    {
        juce::String files;
        double value = -1.0;
    };
    RecordedTake recorded; // guarded by recordedMutex
    RecordedTake unjoined; // guarded by recordedMutex
    RecordedTake refused;  // the picture file of a take that could not start; guarded by recordedMutex
    // What the render thread answered to the current take's start: asked at the take's start, then
    // started or refused (render thread), none again at the sound's end. And the take's times (the
    // sound's start and stop, for the length of a sound filed alone).
    enum class PictureStart
    {
        none,
        asked,
        started,
        refused
    };
    std::atomic<PictureStart> pictureStart{PictureStart::none};
    std::atomic<juce::int64> takeStartedMs{0}, takeEndedMs{0};
    // The sound of a take that ended before its picture's start was answered: filed if the answer is a
    // refusal, dropped if the picture started (it is then filed with its sound). Message thread.
    std::optional<RecordedTake> unansweredSound;

    /** Files the sound of a take whose picture could not start, as a take without picture. Message
        thread. */
    void fileSoundAlone (const RecordedTake& sound);

    /** Stores a take's news in the slot and posts the message type. A video recorder's thread. */
    void keepTake (RecordedTake& slot, const juce::String& files, double value, int type);
    /** A copy of the slot. Message thread. */
    RecordedTake takenTake (const RecordedTake& slot);

    // Shader inputs read on the render thread wait here for the message thread, which gives them to the
    // pads.
    std::mutex shaderInputsMutex;
    std::vector<std::pair<int, std::vector<video::ShaderDescription::Input>>> pendingShaderInputs;
    void applyShaderInputs (int slot, const std::vector<video::ShaderDescription::Input>& inputs);

    // The host exchange: what the audio thread read from the host waits in the requests for the message
    // thread, which applies it through the setters; what the controls changed waits in the links for the
    // message thread, which hands it to the host. The block only stores and raises the flag.
    std::atomic<const HostParameters*> hostParameters{nullptr};
    std::array<torvane_engine::HostParameterLink, 3> hostLinks; // on/off, X, Y
    std::atomic<bool> hostOnRequest{false};
    std::atomic<float> hostXRequest{0.5f}, hostYRequest{0.5f};
    std::atomic<int> hostRequests{0}; // bits: 1 on/off, 2 X, 4 Y
    std::unique_ptr<task::MessageThreadFlag> hostChanges;

    CoreTap coreTap;

    static std::atomic<int> instanceCount;
};

} // namespace torvane_engine_video
