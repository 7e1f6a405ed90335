#pragma once

#include "video/Core.h"
#include "video/CoreListener.h"
#include "video/SyncAudio.h"
#include "video/SyncClock.h"
#include "video/SyncISF.h"

#include "engine/session/Video.h"
#include "engine/session/VideoSession.h"

#include "control/ControlValue.h"
#include "foundation/vice/HeavyWeightWindowComponent.h"
#include "control/Controlled.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsListener.h"
#include "skin/data/DataSource.h"
#include "skin/data/DataSourceListener.h"
#include "skin/layout/LayoutManagerListener.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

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
              private juce::AsyncUpdater,
              public torvane_engine::Video,
              public control::Controlled,
              public video::CoreListener,
              public maquillage::LayoutManagerListener,
              public video::SyncAudio,
              public video::SyncClock,
              public video::SyncISF,
              public settings::SettingsListener,
              public maquillage::DataSourceListener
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

    /** What tests see of the render core's input: each message as it is posted and each option as it is
        set (only while a render core exists). */
    struct CoreTap
    {
        std::function<void (const video::ControlMessage&)> message;
        std::function<void (const juce::String& key, const juce::String& value)> option;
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

    /** The output windows exist: the engine is started, the loaded pads are announced again. */
    void coreOutputReady() override;

    /** Keeps the output sharing's failure text. */
    void coreOutputSharingFailed (const juce::String& text) override;

    /** Keeps the output sharing's warning text. */
    void coreOutputSharingWarning (const juce::String& text) override;

    /** Timer 0 starts rendering, timer 1 polls the start, timer 2 shows the format alert. */
    void timerCallback (int timerId) override;

    //==============================================================================================
    // torvane_engine::Video.

    double getOutputFrameRate() override;
    juce::Image extractImage (const juce::File& file, double position) override;
    /** The store hook's video pack list (the library's user interface registers its factory). */
    std::unique_ptr<juce::Component> createStorePackList (juce::Component& storePanel) override;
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
    void dataSourceReplaced (maquillage::DataSourceBase* oldSource,
                             maquillage::DataSourceBase* newSource) override;

    /** Forgets a list that goes. Message thread. */
    void dataSourceIsBeingDeleted (maquillage::DataSourceBase* source) override;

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

    /** The texts of the last output-sharing failure and warning. Message thread. */
    const juce::String& getSharingErrorText() const noexcept { return sharingErrorText; }
    const juce::String& getSharingWarningText() const noexcept { return sharingWarningText; }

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
    void setMaster (std::atomic<double>& field, int messageId, uint32_t controlId, int settingId,
                    double value);
    void* attachOutput (const juce::String& id);
    void detachOutput (const juce::String& id);
    void pollStart();
    void subscribeToLists();
    void unsubscribeFromLists();
    void applyPerspectiveSetting (const juce::String& text);
    void handleAsyncUpdate() override;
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
    std::atomic<maquillage::DataSource*> effectList{nullptr};
    std::atomic<maquillage::DataSource*> transitionList{nullptr};
    std::array<juce::Component::SafePointer<vice::HeavyWeightWindowComponent>, 2> attached;
    std::atomic<int> effectIndex{0};
    std::atomic<bool> effectLocked{false}, effectOn{false};
    std::atomic<double> effectX{0.5}, effectY{0.5};
    std::atomic<bool> screenSharing{false};
    juce::String sharingErrorText, sharingWarningText;

    // The host exchange: what the audio thread read from the host waits in the requests for the message
    // thread, which applies it through the setters.
    std::atomic<const HostParameters*> hostParameters{nullptr};
    bool hostEffectOn = false;        // audio thread
    float hostX = 0.5f, hostY = 0.5f; // audio thread
    std::atomic<bool> hostOnRequest{false};
    std::atomic<float> hostXRequest{0.5f}, hostYRequest{0.5f};
    std::atomic<int> hostRequests{0}; // bits: 1 on/off, 2 X, 4 Y

    CoreTap coreTap;

    static std::atomic<int> instanceCount;
};

} // namespace torvane_engine_video
