#pragma once

#include "video/core/ControlMessage.h"
#include "video/core/ControlMessageId.h"
#include "video/core/DrawableViewportGuard.h"
#include "video/core/OutputViewX11.h"
#include "video/fx/ShaderDescription.h"

#include "foundation/vice/DisplayChangeListener.h"
#include "foundation/vice/DisplayChangeWatcher.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Ogre
{
class Camera;
class OverlaySystem;
class RenderWindow;
class Root;
class SceneManager;
class Viewport;
} // namespace Ogre

namespace video
{

class Core;
class FxBox;
class MixerPlane;
class Plane;
class SamplerDataSourceRegistrar;
class SamplerSlots;
class Source;
class TitlerImageLayer;
class TitlerTextLayer;
class RecorderListener;
class TreeRecording;
class SyncAudio;
class SyncClock;

/** The scene the render thread draws: one Ogre scene per output window over a shared background scene,
    the stored master picture values, the frame decision and the window timers. Created and destroyed on
    the message thread; everything else on the render thread unless marked. */
class SamplerCoreRenderTree : public juce::MultiTimer, public vice::DisplayChangeListener
{
public:
    /** The capacity of every per-slot table. */
    static constexpr int kMaxSlots = 80;

    /** One record of the fixed slot table: every slot draws into output 0 at its column. */
    struct SlotRecord
    {
        int slot = 0;
        int output = 0;
        int column = 0;
    };

    /** Loads media into a slot; answers whether a source was made. */
    using SlotLoader =
        std::function<bool (int slot, const juce::String& path, juce::uint8 flagA, juce::uint8 flagB)>;

    /** The master values, in the order the engine reads them back. */
    struct MasterValues
    {
        double alpha = 1.0, hue = 0.5, contrast = 0.5, brightness = 0.5, saturation = 0.5;
        std::array<double, 4> perspectiveX{-1.0, 1.0, 1.0, -1.0};
        std::array<double, 4> perspectiveY{-1.0, -1.0, 1.0, 1.0};
    };

    /** A tree for the core with slotCount slots (capped at 80), selecting transitions through the core's
        registrar (none: index selections are ignored). Message thread. */
    SamplerCoreRenderTree (Core& core, int slotCount, SamplerDataSourceRegistrar* registrar = nullptr);

    /** Stops the timers and the display watch. Message thread. */
    ~SamplerCoreRenderTree() override;

    /** Keeps the Ogre root and creates the overlay system. Render thread. */
    void setRoot (Ogre::Root* root);

    /** Stores vsync and installs the GL render system for id 0 or -1; false without a root. Render thread. */
    bool selectRenderSystem (int renderSystemId, bool vsync);

    /** One Ogre window per output view (a hidden 1 x 1 one without views); starts timer 0. Render thread. */
    bool createOutputWindows();

    /** The background scene and one scene per window, with cameras and viewports. Render thread. */
    bool createScenes();

    /** The slots' empty sources and the texture manager's binding. Render thread. */
    void createDefaultSources();

    /** The mixer plane on output 0 (aimed at by the effect box) and the preview plane on output 1, given
        what earlier messages set on a mixer plane; false without the background scene. Render thread. */
    bool setUpScene();

    /** Places the cameras and clears every viewport to opaque black. Render thread. */
    void setUpCameras();

    /** Takes the first two views (master, preview); false and no change with fewer. Message thread. */
    bool setWindowViews (const std::vector<void*>& views);

    /** Stores whether the output on this view shows. Message thread. */
    void setWindowVisible (void* view, bool visible);

    /** Stores the frame of the output on this view; a 0 side stores 4 x 2. Message thread. */
    void setWindowFrame (void* view, int x, int y, int width, int height);

    /** The stored frame of output 0 or 1. Any thread. */
    juce::Rectangle<int> getWindowFrame (int index) const;

    /** Starts timer 2 (100 ms), which places the views and tells the core its output is ready. Any thread. */
    void startWindowTimer();

    /** Puts the planes over their windows, tells the windows they moved or resized, fits the planes'
        viewports to the mix's aspect, then updates with force. Render thread. */
    void layoutPlanes();

    /** Applies what the other threads handed over (a ratio mode, a rewritten shader file, a take's frame
        cache) and deletes the recorders that finished their takes; whether a frame must show it. Render
        thread, once each pass. */
    bool applyHandedOver();

    /** Advances everything that changes by itself; answers whether anything changed. Render thread. */
    bool update (bool force);

    /** Whether an output is to be drawn this pass: a window is visible, a take runs, or the output is
        shared with clients. Render thread. */
    bool renderNeeded();

    /** Makes the first output's GL context current again (the hidden window's without outputs). A frame
        leaves current the context of the window it drew last; what is made between frames (render
        textures, their framebuffers) must be made in the context they are drawn with. Render thread. */
    void makeMainContextCurrent();

    /** Whether the product offers screen sharing (the session's feature "VideoScreenSharing"); off until
        set. Message thread, before a start. */
    void setScreenSharingFeature (bool offered) noexcept { screenSharingFeature.store (offered); }

    /** Whether sharing the output was asked for and not stopped since. Any thread. */
    bool isScreenSharingRequested() const noexcept { return sharingRequested.load(); }

    /** Takes the engine's media positions for the slots. Render thread. */
    void syncClock (SyncClock* clock);

    /** Takes the engine's audio data; answers whether the audio-reactive state changed. Render thread. */
    bool syncAudio (SyncAudio* audio);

    /** Handles "RatioMode" (applied by the render thread's next pass) and "VideoGeneratorResolutionMode";
        false for other keys. Message thread. */
    bool setOption (const juce::String& key, const juce::String& value);

    /** Sets the largest camera capture size from its mode. Message thread. */
    void setCaptureMode (int mode);

    /** Stores the record resolution mode (-1: not configured). Message thread. */
    void setRecordResolutionMode (int mode);

    /** Stores whether recordings keep the audio. Message thread. */
    void setKeepAudio (bool keep);

    /** The listener every later recorder gets (not owned). Any thread. */
    void setRecorderListener (RecorderListener* listener) noexcept;

    /** The recording of the preview output. Render thread (its settings on the message thread). */
    TreeRecording& getRecording() noexcept { return *recording; }

    /** Makes every pass poll the engine. Render thread. */
    void setContinuousPolling();

    /** Has the render thread stop every slot source that is not a slot's empty or standby source. Message
        thread. */
    void stopSources();

    /** Applies one control message; answers whether a frame must be drawn. A transition given by its
        index is kept for `selectPendingTransition`. Render thread. */
    bool handleMessage (const ControlMessage& message);

    /** Selects the transition whose index the last messages carried, once the queue is no longer held
        (the registrar answers with a message of its own); false when none was waiting. Render thread. */
    bool selectPendingTransition();

    /** Releases every Ogre object of the run, before the root is deleted. Render thread. */
    void teardown();

    /** The end-of-frame step: counts the frame and runs the frame hook. Render thread. */
    void frameEnded();

    /** Loads media into a slot through the slot loader, or the slots' own load without one; false out of
        range. Engine thread. */
    bool loadSlot (int slot, const juce::String& path, juce::uint8 flagA, juce::uint8 flagB);

    /** Installs the slot loader. Before a start. */
    void setSlotLoader (SlotLoader loader) { slotLoader = std::move (loader); }

    /** Keeps an object alive until the next message is handled, then frees it there. Any thread. */
    void deferDeletion (std::shared_ptr<void> object);

    /** Whether the next pass must draw. Any thread. */
    bool isRedrawRequested() const noexcept { return forceRedraw.load(); }

    /** Asks the next pass to draw. Any thread. */
    void requestRedraw() noexcept { forceRedraw.store (true); }

    /** Clears the redraw request after a frame was drawn. Render thread. */
    void clearRedrawRequest() noexcept { forceRedraw.store (false); }

    /** Advances the titler layers by the time since the last frame, at the largest viewport size of the
        frame (the image layer at twice the height wide while output 0 is hidden). Render thread, when a
        frame starts. */
    void advanceOverlays (float secondsSinceLastFrame);

    /** Hands the shader inputs of a slot's current source to the engine, with the slot; nothing for a
        source no slot shows. Render thread. */
    void declareShaderInputs (Source* source, const juce::Array<ShaderDescription::Input>& inputs);

    /** Count the users of the spectrum and the waveform. Render thread. */
    void addSpectrumUser();
    void removeSpectrumUser();
    void addWaveformUser();
    void removeWaveformUser();

    /** The audio level of the last pass. Render thread. */
    float getAudioLevel() const;

    /** The last 512 levels, oldest first (zeros before the first). Render thread. */
    void copyLevelHistory (float* out) const;

    /** The 512-value spectrum and waveform of the last pass that had users. Render thread. */
    const std::array<float, 512>& getSpectrum() const;
    const std::array<float, 512>& getWaveform() const;

    /** The titler layers, null until their first path or text. Render thread. */
    TitlerImageLayer* getTitlerImageLayer() const noexcept { return imageLayer.get(); }
    TitlerTextLayer* getTitlerTextLayer() const noexcept { return textLayer.get(); }

    /** The text layer's colours as eight hex digits, "ffffffff" without a text layer. Render thread. */
    juce::String getTitlerTextColour() const;
    juce::String getTitlerOutlineColour() const;

    /** The overlay system, made with the root. Render thread. */
    Ogre::OverlaySystem* getOverlaySystem() const noexcept { return overlaySystem.get(); }

    /** The stored master values. Any thread (a copy under the values' lock). */
    MasterValues getMasterValues() const;

    /** The stored beat phase and four-bar phase. Any thread. */
    std::pair<double, double> getFxTiming() const;

    /** The mixer plane, null without output 0's scene. Render thread. */
    MixerPlane* getMixerPlane() const noexcept { return mixerPlane.get(); }

    /** The preview plane, null without output 1's scene. Render thread. */
    Plane* getPreviewPlane() const noexcept { return previewPlane.get(); }

    /** The sampler slots, made with the tree. Render thread (their load from any thread). */
    SamplerSlots& getSlots() noexcept { return *slots; }

    /** Whether the mixer plane's scene was set up. Any thread. */
    bool hasMixerScene() const noexcept { return mixerScene.load(); }

    /** The camera of output 0 or 1, or null. Render thread. */
    Ogre::Camera* getCamera (int index) const noexcept;

    /** The effect box, made with the tree. Render thread. */
    FxBox& getFxBox() noexcept { return *fxBox; }

    /** The stored ratio mode. Any thread. */
    int getRatioMode() const noexcept { return ratioMode.load(); }

    /** The average frame rate of the first active window, master before preview; 0 when none. Any thread. */
    double getOutputFrameRate() const noexcept { return frameRate.load(); }

    /** The name of the selected render system, empty when none. Render thread. */
    juce::String getRenderSystemName() const;

    /** The fixed slot table. Any thread. */
    const std::array<SlotRecord, kMaxSlots>& getSlotTable() const noexcept { return slotTable; }

    /** The number of slots. Any thread. */
    int getSlotCount() const noexcept { return slotCount; }

    /** The Ogre window of output 0 or 1 (the hidden window as 0 without views), or null. Render thread. */
    Ogre::RenderWindow* getWindow (int index) const noexcept;

    /** The OpenGL context of the first window (Ogre's GL context object), or null before the windows.
        Render thread. */
    void* getRenderContext() const;

    /** Frames ended since construction. Any thread. */
    int getFramesEnded() const noexcept { return framesEnded.load(); }

    /** Runs after each frame's end, on the render thread (for frame captures). Before a start. */
    void setFrameHook (std::function<void (SamplerCoreRenderTree&)> hook) { frameHook = std::move (hook); }

    /** Runs once in every pass of the render loop, after the messages, whether or not a frame is drawn.
        Before a start. */
    void setPassHook (std::function<void (SamplerCoreRenderTree&)> hook) { passHook = std::move (hook); }

    /** Runs the pass hook, if any. Render thread. */
    void runPassHook()
    {
        if (passHook)
            passHook (*this);
    }

    /** The pixels of output window index as just rendered (row 0 at the top). Render thread. */
    juce::Image captureWindow (int index);

    /** The display areas the frame decision tests against. Message thread. */
    void displayChanged() override;

    /** Trees alive in the process. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load (std::memory_order_relaxed); }

private:
    struct Output
    {
        void* view = nullptr;
        std::atomic<bool> visible{false};
        juce::Rectangle<int> frame; // guarded by frameMutex
        bool frameKnown = false;    // guarded by frameMutex
        Ogre::RenderWindow* window = nullptr;
        Ogre::SceneManager* scene = nullptr;
        Ogre::Camera* camera = nullptr;
        Ogre::Viewport* backgroundViewport = nullptr;
        Ogre::Viewport* mainViewport = nullptr;
        uint64_t ogreChild = 0;
    };

    void timerCallback (int timerId) override;
    void placeViews();
    bool isWindowVisible (Output& output);
    void refreshWindow (Output& output);
    Output* findOutput (void* view) noexcept;
    void destroyOutput (Output& output);
    void destroyScene (Ogre::SceneManager*& scene);
    void storeMasterValue (const ControlMessage& message);
    bool applyPictureMessage (const ControlMessage& message);
    bool applyFxMessage (const ControlMessage& message);
    bool applyRecordingMessage (const ControlMessage& message);
    bool applyTitlerMessage (const ControlMessage& message);
    bool applySharingMessage (MessageId id);
    bool isSharingToClients() const;
    void stopSharingServer();
    bool titlerChanged();
    void setMixerValue (const juce::String& uniformName, float value);
    void setMixerMuted (int input, bool muted);
    void handMixerStateOver();
    void applyTransitionUri (const juce::String& uri);
    void applyRatioMode (int mode);
    void deleteDeferred();

    Core& core;
    SamplerDataSourceRegistrar* const registrar;
    int pendingTransition = -1;
    bool transitionPending = false;
    const int slotCount;
    std::array<SlotRecord, kMaxSlots> slotTable{};
    Ogre::Root* root = nullptr;
    std::unique_ptr<Ogre::OverlaySystem> overlaySystem;
    std::array<Output, 2> outputs;
    Ogre::RenderWindow* hiddenWindow = nullptr;
    Ogre::SceneManager* backgroundScene = nullptr;
    Ogre::Camera* backgroundCamera = nullptr;
    std::unique_ptr<FxBox> fxBox;
    std::unique_ptr<SamplerSlots> slots;
    std::unique_ptr<TreeRecording> recording;
    std::atomic<bool> mixerScene{false};
    std::unique_ptr<MixerPlane> mixerPlane;
    std::unique_ptr<Plane> previewPlane;
    // What messages set on the mixer plane, by uniform name in the order first set, and the inputs' mutes:
    // a new plane (a restart) is given them at its set-up. Render thread.
    std::vector<std::pair<juce::String, float>> keptMixerValues;
    std::array<bool, 8> keptMutes{};
    OutputViewX11 x11;
    mutable std::mutex frameMutex;
    DrawableViewportGuard viewportGuard;

    mutable std::mutex valuesMutex;
    MasterValues masterValues;
    double beatPhase = 0.0, fourBarPhase = 0.0;

    std::atomic<int> ratioMode{0};
    std::atomic<bool> ratioModePending{false};
    std::atomic<double> ratioRedrawAskedMs{0.0}; // when the last ratio mode change asked for a redraw
    bool vsync = true;
    std::atomic<bool> forceRedraw{false};
    std::atomic<bool> screenSharingFeature{false};
    std::atomic<bool> sharingRequested{false};
    juce::Point<int> largestViewport;
    bool masterVisible = false;
    std::unique_ptr<TitlerImageLayer> imageLayer;
    std::unique_ptr<TitlerTextLayer> textLayer;

    std::mutex displayMutex;
    juce::Array<juce::Rectangle<int>> displayAreas;
    std::unique_ptr<vice::DisplayChangeWatcher> displayWatcher;

    std::mutex deferredMutex;
    std::vector<std::shared_ptr<void>> deferred;

    SlotLoader slotLoader;
    std::function<void (SamplerCoreRenderTree&)> frameHook;
    std::function<void (SamplerCoreRenderTree&)> passHook;
    std::atomic<int> framesEnded{0};
    std::atomic<float> frameRate{0.0f};

    static std::atomic<int> instanceCount;
};

} // namespace video
