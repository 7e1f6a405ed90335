#pragma once

#include "video/core/ControlMessage.h"
#include "video/core/CoreBase.h"
#include "video/core/CoreListener.h"
#include "video/core/SamplerCoreRenderTree.h"
#include "video/core/SamplerDataSourceRegistrar.h"
#include "video/resources/ShaderResources.h"

#include "foundation/vice/HeavyWeightWindowComponentResizeLocker.h"

#include <OGRE/OgreFrameListener.h>

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Ogre
{
class LogManager;
class Root;
} // namespace Ogre

namespace video
{

class RecorderListener;
class SyncAudio;
class SyncClock;
class SyncISF;

/** The video engine's render thread and its only door: it owns the Ogre root of each run and the render
    tree, takes control messages and slot loads from any thread, and shares the frame lock with the
    output views' heavy-weight components. One per process. */
class Core : public CoreBase,
             public Ogre::FrameListener,
             public juce::Thread,
             public vice::HeavyWeightWindowComponentResizeLocker
{
public:
    /** Frame pacing of the loop, in milliseconds. */
    static constexpr double kFramePeriodMs = 16.666666666666668;

    /** The render system's (major, minor) OpenGL version, asked for by the start-up check. */
    using VersionProbe = std::function<std::pair<int, int>()>;

    /** A core with slotCount sampler slots (at most 80 are used), published as the current core. Message
        thread. */
    explicit Core (int slotCount);

    /** Stops the thread (waiting for it, never killing it) and withdraws the current core. Message thread. */
    ~Core() override;

    /** The current core of the process, or null. Any thread. */
    static Core* getCurrent() noexcept { return current.load(); }

    /** Adds a listener unless present (null ignored). Message thread. */
    void addListener (CoreListener* listener);

    /** Removes the first match. Message thread. */
    void removeListener (CoreListener* listener);

    /** Stores the engine's media clock. Engine thread, before a start. */
    void setSyncClock (SyncClock* clock) noexcept { syncClock.store (clock); }

    /** Stores the engine's audio data interface. Engine thread, before a start. */
    void setSyncAudio (SyncAudio* audio) noexcept { syncAudio.store (audio); }

    /** Stores the engine's shader-input interface. Engine thread, before a start. */
    void setSyncISF (SyncISF* isf) noexcept { syncISF.store (isf); }

    /** Hands the engine's recorder listener (not owned) to the render tree, which gives it to every recorder
        it makes afterwards. Any thread. */
    void setRecorderListener (RecorderListener* listener) noexcept;

    /** The engine's shader-input interface, or null. Render thread. */
    SyncISF* getSyncISF() const noexcept { return syncISF.load(); }

    /** Offers the option to the render tree, then applies the core's own keys. Engine thread. */
    void setOption (const juce::String& key, const juce::String& value);

    /** Hands the output views (master, preview) to the render tree; false with fewer than two. Engine thread.
     */
    bool setOutputWindows (const std::vector<void*>& views);

    /** The render system chosen: -1 automatic, 0 OpenGL, 1 Direct3D 9. Engine thread. */
    int getRenderSystemChoice() const noexcept { return renderSystem; }

    /** Stores an owner pointer the core does not use. Engine thread. */
    void setOwner (void* newOwner) override { owner.store (newOwner); }

    /** The stored owner pointer. Any thread. */
    void* getOwner() const override { return owner.load(); }

    /** Starts the render thread; the first start also has the video recorder's frame cache file written
        on a thread of its own, when it is missing. Engine thread. */
    void start();

    /** Waits until the frame cache file that the first start has written is complete; at once when none
        is being written. Needs no X: the display-loss exit calls it from the thread that met the break,
        so that its immediate exit neither cuts the file short nor leaves the writing thread unjoined. Any
        thread. */
    void finishCacheFile();

    /** Stops the slot sources and the thread (waiting for its end), then drops the queued messages,
        waking every poster that waits for one. Engine thread. */
    void stop();

    /** Whether the scene is built and the output is ready. Any thread. */
    bool isRunning() const noexcept { return running.load() && outputReadyFlag.load(); }

    /** Queues a copy of the message and wakes the render thread; a synchronous message is woken and
        dropped at once while no render pass takes the queue (before the output is ready, and after the
        loop ended). Never waits for a message being handled. Any thread. */
    void postMessage (const ControlMessage& message) override;

    /** Loads media into a slot now (running) or at the next start (pending). Engine thread. */
    bool loadSlot (int slot, const juce::String& path, void* mediaIdentity, juce::uint8 flagA,
                   juce::uint8 flagB);

    /** The stored master values. Engine thread. */
    SamplerCoreRenderTree::MasterValues getMasterValues() const { return renderTree->getMasterValues(); }

    /** The selected transition's index, the first being selected silently when none is. Message thread.
     */
    int getTransitionIndex() { return registrar->getSelectedTransition(); }

    /** The average frame rate of the first active output; 0 unless running. Message thread. */
    double getOutputFrameRate() const;

    /** The audio format the video recorder needs: its FFmpeg joiner muxes Ogg takes. Any thread. */
    static juce::String getRecordAudioFormat() { return "OGG"; }

    /** Called by the render tree once the views are placed: wakes the thread, tells the listeners (last
        added first). Message thread. */
    void outputReady();

    /** Makes every pass poll the engine, for good. Render thread. */
    void setContinuousPolling();

    /** The resize flag, then the tree: the view was shown or hidden. Message thread. */
    void nativeVisibilityChanged (void* view, bool visible);

    /** The tree records the view's bounds. Message thread. */
    void nativeBoundsChanged (void* view, int x, int y, int width, int height);

    /** Forwards to nativeBoundsChanged. Message thread. */
    void heavyWeightBoundsChanged (void* view, int x, int y, int width, int height) override;

    /** Forwards to nativeVisibilityChanged. Message thread. */
    void heavyWeightVisibilityChanged (void* view, bool visible) override;

    /** Whether views may change now: running with the output ready. Message thread. */
    bool isReadyForResize() override { return isRunning(); }

    /** Installs the GL render system plug-in and selects it; false when Ogre refuses. Render thread. */
    bool installRenderSystem (bool vsync);

    /** Loads the shader cache and sets up the shader resources. Render thread, during the set-up. */
    bool loadShaderCache();

    /** The render tree. Any thread (its own rules apply). */
    SamplerCoreRenderTree& getRenderTree() noexcept { return *renderTree; }

    /** Whether the start-up check passed and the thread has not ended. Any thread. */
    bool isInFrameLoop() const noexcept { return inFrameLoop.load(); }

    /** Whether starting is allowed (cleared by a failed OpenGL check). Any thread. */
    bool isStartAllowed() const noexcept { return startAllowed.load(); }

    /** Passes of the frame loop since construction. Any thread. */
    int getLoopPasses() const noexcept { return loopPasses.load(); }

    /** Replaces the OpenGL version reading (null restores the render system's). Before a start. */
    void setVersionProbe (VersionProbe probe) { versionProbe = std::move (probe); }

    /** Advances the render tree's titler layers by the frame's time; true. Render thread. */
    bool frameStarted (const Ogre::FrameEvent& event) override;

    /** Nothing to do while the frame is queued. Render thread. */
    bool frameRenderingQueued (const Ogre::FrameEvent& event) override;

    /** The tree's end-of-frame step. Render thread. */
    bool frameEnded (const Ogre::FrameEvent& event) override;

private:
    struct PendingLoad
    {
        bool pending = false;
        juce::String path;
        void* identity = nullptr;
        juce::uint8 flagA = 0;
        juce::uint8 flagB = 0;
    };

    void run() override;
    bool setUp();
    void tearDown();
    bool runStep (const char* name, const std::function<bool()>& step);
    void replayPendingLoads();
    bool checkOpenGl();
    void renderFrames (int count);
    void renderFrame();
    void renderLoop();
    bool renderPass (bool& resized);
    void applyPendingResize();
    bool processMessages();
    void dropQueuedMessages (bool synchronousOnly);
    void stopThreadAndWait();

    std::vector<CoreListener*> listeners;
    std::mutex loadMutex;
    std::map<int, std::pair<juce::String, void*>> lastLoads; // guarded by loadMutex
    std::atomic<bool> running{false};
    std::atomic<bool> outputReadyFlag{false};
    std::atomic<bool> inFrameLoop{false};
    std::atomic<bool> startAllowed{true};
    std::atomic<bool> continuousPolling{false};
    const int slotCount;
    std::unique_ptr<SamplerDataSourceRegistrar> registrar;
    std::unique_ptr<SamplerCoreRenderTree> renderTree;
    std::unique_ptr<ShaderResources> shaderResources;
    std::unique_ptr<Ogre::LogManager> logManager;
    std::unique_ptr<Ogre::Root> root;
    std::array<PendingLoad, SamplerCoreRenderTree::kMaxSlots> pendingLoads; // guarded by loadMutex
    int renderSystem = -1;
    bool vsync = true;

    std::deque<ControlMessage*> queueA, queueB;
    std::deque<ControlMessage*>* readQueue = &queueA;
    std::deque<ControlMessage*>* writeQueue = &queueB;
    std::mutex messageMutex;
    bool draining = false;                // guarded by messageMutex: a render pass will drain the queue
    std::deque<ControlMessage*> handling; // render thread: the messages taken by the pass

    std::atomic<SyncClock*> syncClock{nullptr};
    std::atomic<SyncAudio*> syncAudio{nullptr};
    std::atomic<SyncISF*> syncISF{nullptr};
    std::atomic<void*> owner{nullptr};

    VersionProbe versionProbe;
    std::atomic<int> loopPasses{0};
    std::mutex cacheFileMakerMutex;
    std::thread cacheFileMaker;
    bool cacheFileStarted = false;

    static std::atomic<Core*> current;
};

} // namespace video
