/*
 * Runs the render thread, which sets up Ogre and the scene, waits for the output, then draws
 * frames when something changed, and tears everything down at the end. Other threads reach it by
 * two routes: control messages, queued under messageMutex and handled in batches by the passes,
 * and slot loads, serialised by loadMutex and held back until set-up is complete. The draining
 * flag decides whether a synchronous message may be queued, so that its poster is not left waiting
 * when no pass will come. The frame lock from getResizeMutex covers a whole pass.
 */
#include "video/core/Core.h"

#include "video/core/OutputViewX11.h"
#include "video/recording/Recorder.h"
#include "video/core/SamplerSlots.h"
#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRoot.h>

#include <cmath>
#include <iostream>

namespace video
{

namespace
{

    void logProblem (const juce::String& text)
    {
        juce::Logger::writeToLog ("video::Core: " + text);
    }

    // Ogre reports failures by throwing; none of them may end the render thread.
    template <typename Call> bool guarded (const char* what, Call&& call)
    {
        try
        {
            return call();
        }
        catch (const Ogre::Exception& e)
        {
            logProblem (juce::String (what) + " failed: " + e.getFullDescription());
        }
        catch (const std::exception& e)
        {
            logProblem (juce::String (what) + " failed: " + e.what());
        }
        catch (...)
        {
            logProblem (juce::String (what) + " failed");
        }
        // A throw looks to the caller like a plain false: runStep ends the start-up on either, and
        // processMessages counts no change.
        return false;
    }

    constexpr int kOutputWaitMs = 200;
    // With steps of 200 ms counted from 0 to 60000 inclusive, run() makes at most 301 waits. A
    // notify ends a step early but still counts as 200 ms, so the real time can be shorter.
    constexpr int kOutputWaitLimitMs = 60000;
    constexpr int kWarmUpFrames = 60;
    constexpr int kStopLogIntervalMs = 10000;

} // namespace

std::atomic<Core*> Core::current{nullptr};

Core::Core (int count)
    : juce::Thread ("video::Core"), slotCount (std::clamp (count, 0, SamplerCoreRenderTree::kMaxSlots))
{
    OutputViewX11::initialiseThreads();
    // Made before the render tree, which receives its raw pointer; the destructor therefore
    // releases the tree first.
    registrar = std::make_unique<SamplerDataSourceRegistrar> (*this);
    renderTree = std::make_unique<SamplerCoreRenderTree> (*this, slotCount, registrar.get());
    shaderResources = std::make_unique<ShaderResources>();
    // Published last, so whoever finds the core through this pointer finds its members built.
    current.store (this);
}

Core::~Core()
{
    renderTree->getSlots().cancelOpens();
    stopThreadAndWait();
    // Must come before the tree is released, because dropping a message goes through the tree's
    // slots.
    dropQueuedMessages (false);
    renderTree.reset();
    shaderResources.reset();
    registrar.reset();
    auto* self = this;
    // Clears the pointer only while it still names this core: if a second core was made meanwhile,
    // destroying the first leaves the second registered.
    current.compare_exchange_strong (self, nullptr);
    // The thread object must be joined before it is destroyed, or the C++ runtime terminates the
    // process.
    finishCacheFile();
}

void Core::finishCacheFile()
{
    const std::lock_guard<std::mutex> hold (cacheFileMakerMutex);
    if (cacheFileMaker.joinable())
        cacheFileMaker.join();
}

void Core::setRecorderListener (RecorderListener* listener) noexcept
{
    renderTree->setRecorderListener (listener);
}

void Core::addListener (CoreListener* listener)
{
    // Null and repeated listeners are ignored. The order of adding matters, since outputReady()
    // calls the last one added first.
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void Core::removeListener (CoreListener* listener)
{
    const auto found = std::find (listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase (found);
}

void Core::setOption (const juce::String& key, const juce::String& value)
{
    // The tree is asked first; only keys it declines are looked at here. The VSync and
    // RenderSystem values are read by setUp(), so a change made while the thread runs counts from
    // its next start. An unknown RenderSystem value leaves the old choice, whereas any VSync value
    // but "Yes" means off.
    if (renderTree->setOption (key, value))
        return;
    if (key == "VSync")
        vsync = value == "Yes";
    else if (key == "RenderSystem")
    {
        if (value == "Automatic Rendering Subsystem")
            renderSystem = -1;
        else if (value == "OpenGL Rendering Subsystem")
            renderSystem = 0;
        else if (value == "Direct3D9 Rendering Subsystem")
            renderSystem = 1;
    }
    else if (key == "VideoRecordingMode")
        renderTree->setRecordResolutionMode (value.getIntValue());
    else if (key == "VideoRecordingKeepAudio")
        renderTree->setKeepAudio (value.getIntValue() != 0);
    else if (key == "VideoCaptureMode")
        renderTree->setCaptureMode (value.getIntValue());
}

bool Core::setOutputWindows (const std::vector<void*>& views)
{
    return renderTree->setWindowViews (views);
}

void Core::start()
{
    // The first take would otherwise write the 100 MiB frame cache on the render thread.
    {
        const std::lock_guard<std::mutex> hold (cacheFileMakerMutex);
        // The flag stays set after finishCacheFile() has joined the thread, so one core starts
        // this work once, however often it is restarted.
        if (!cacheFileMaker.joinable() && !cacheFileStarted)
        {
            cacheFileStarted = true;
            cacheFileMaker = std::thread ([] { Recorder::createCacheFile(); });
        }
    }
    // Lifts the refusal that checkOpenGl() leaves after finding too old a version.
    startAllowed.store (true);
    if (!isThreadRunning())
        startThread (juce::Thread::Priority::high);
}

void Core::stop()
{
    renderTree->stopSources();
    renderTree->getSlots().cancelOpens();
    stopThreadAndWait();
    // With the thread gone, both queues are emptied, messages without a waiting poster included,
    // so nothing queued earlier reaches the next run.
    dropQueuedMessages (false);
}

void Core::stopThreadAndWait()
{
    // On the render thread itself the wait below could never end.
    if (juce::Thread::getCurrentThreadId() == getThreadId())
        return;
    signalThreadShouldExit();
    // Ends a wait the thread may be sitting in, so that it sees the exit flag at once.
    notify();
    // Killing the thread could leave it inside Ogre or holding the frame lock: wait however long it takes.
    while (!waitForThreadToExit (kStopLogIntervalMs))
        logProblem ("the render thread has not ended after 10 s; still waiting");
}

void Core::postMessage (const ControlMessage& message)
{
    {
        const std::lock_guard<std::mutex> hold (messageMutex);
        // Tested under the lock that run() holds when it ends draining. A synchronous message is
        // thus either refused here, its reply untouched, or already queued and woken by run()'s
        // final drop. Messages without an event are queued at any time and wait for the first
        // pass.
        if (message.hasWaitEvent() && !draining)
        {
            // Nothing would handle it: the poster must not wait for ever.
            message.signalWaitEvent();
            return;
        }
        // The queue owns this copy through a raw pointer until processMessages() or
        // dropQueuedMessages() deletes it.
        writeQueue->push_back (new ControlMessage (message));
    }
    notify();
}

void Core::dropQueuedMessages (bool synchronousOnly)
{
    std::deque<ControlMessage*> dropped;
    {
        const std::lock_guard<std::mutex> hold (messageMutex);
        for (auto* queue : {readQueue, writeQueue})
        {
            std::deque<ControlMessage*> kept;
            // Order is preserved among those kept. With A and B asynchronous and S synchronous,
            // the queue A, S, B becomes A, B when synchronousOnly is true and empty when it is
            // false.
            for (auto* message : *queue)
                (synchronousOnly && !message->hasWaitEvent() ? kept : dropped).push_back (message);
            queue->swap (kept);
        }
    }
    // Woken and released outside the lock: a dropped load's source may take a while to go.
    for (auto* message : dropped)
    {
        message->signalWaitEvent();
        renderTree->getSlots().discardMessage (*message);
        delete message;
    }
}

bool Core::loadSlot (int slot, const juce::String& path, void* identity, juce::uint8 flagA, juce::uint8 flagB)
{
    if (slot < 0 || slot >= slotCount)
        return false;
    const std::lock_guard<std::mutex> hold (loadMutex);
    const auto index = static_cast<size_t> (slot);
    if (!running.load())
    {
        // Before set-up is complete the latest request per slot replaces the earlier one, and true
        // means accepted, not loaded. replayPendingLoads() carries it out.
        pendingLoads[index] = {true, path, identity, flagA, flagB};
        return true;
    }
    // A shader path skips the repeat check, so asking for the same one again loads it again.
    if (!path.endsWith (".glsl"))
    {
        const auto& last = lastLoads[slot];
        // Path and identity must both match to count as a repeat; the two flags are not compared.
        // False here means that nothing was done, not that the slot is empty.
        if (last.first == path && last.second == identity)
            return false;
    }
    // An empty path empties the slot though no source is made: it is the slot's last load all the same, or
    // the clip it showed before would be refused as loaded already.
    const auto loaded = renderTree->loadSlot (slot, path, flagA, flagB);
    if (loaded || path.isEmpty())
        lastLoads[slot] = {path, identity};
    return loaded;
}

double Core::getOutputFrameRate() const
{
    return running.load() ? renderTree->getOutputFrameRate() : 0.0;
}

void Core::outputReady()
{
    {
        // From the moment the output counts as ready (isRunning), a synchronous poster must be answered: the
        // passes that follow take the queue. A render thread told to end, or already past its loop, keeps the
        // old rule and its final drop wakes what was queued.
        const std::lock_guard<std::mutex> hold (messageMutex);
        // Before the frame loop is reached the flag stays as it is, and run() sets it itself after
        // its wait.
        if (inFrameLoop.load() && !threadShouldExit())
            draining = true;
    }
    outputReadyFlag.store (true);
    notify();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        (*it)->coreOutputReady();
}

void Core::setContinuousPolling()
{
    // Needed passes now get as far as updating the sources even without a message, resize or
    // redraw request; a frame is still drawn only if something turns out to have changed.
    continuousPolling.store (true);
    renderTree->stopTimer (0);
}

void Core::nativeBoundsChanged (void* view, int x, int y, int width, int height)
{
    renderTree->setWindowFrame (view, x, y, width, height);
}

void Core::nativeVisibilityChanged (void* view, bool visible)
{
    if (visible)
        setResizePending();
    renderTree->setWindowVisible (view, visible);
}

void Core::heavyWeightBoundsChanged (void* view, int x, int y, int width, int height)
{
    nativeBoundsChanged (view, x, y, width, height);
}

void Core::heavyWeightVisibilityChanged (void* view, bool visible)
{
    nativeVisibilityChanged (view, visible);
}

bool Core::installRenderSystem (bool shouldSync)
{
    // The plug-ins must be loaded first: the look-up by name below finds only render systems that
    // a plug-in has registered.
    root->loadPlugin (SELKIRT_OGRE_PLUGIN_DIR "/RenderSystem_GL");
    root->loadPlugin (SELKIRT_OGRE_PLUGIN_DIR "/Codec_STBI"); // the picture sources' decoder
    auto* system = root->getRenderSystemByName ("OpenGL Rendering Subsystem");
    if (system == nullptr)
        return false;
    root->setRenderSystem (system);
    system->setConfigOption ("Full Screen", "No");
    system->setConfigOption ("VSync", shouldSync ? "Yes" : "No");
    return true;
}

bool Core::frameStarted (const Ogre::FrameEvent& event)
{
    guarded ("the start-of-frame step",
             [this, &event]
             {
                 renderTree->advanceOverlays (event.timeSinceLastFrame);
                 return true;
             });
    // True even when the step failed, since false would make Ogre abandon the frame before drawing
    // it.
    return true;
}

bool Core::frameRenderingQueued (const Ogre::FrameEvent&)
{
    return true;
}

bool Core::frameEnded (const Ogre::FrameEvent&)
{
    guarded ("the end-of-frame step",
             [this]
             {
                 renderTree->frameEnded();
                 return true;
             });
    return true;
}

bool Core::runStep (const char* name, const std::function<bool()>& step)
{
    if (guarded (name, step))
        return true;
    logProblem (juce::String ("start-up stopped at ") + name);
    return false;
}

bool Core::loadShaderCache()
{
    shaderResources->loadCache();
    return shaderResources->initialise();
}

bool Core::setUp()
{
    const auto ogre = [this]
    {
        // Ogre's Root uses a log manager that already exists, so this one comes first and, in
        // tearDown(), goes after the root. The log is the default one, without debugger output and
        // without a file.
        logManager = std::make_unique<Ogre::LogManager>();
        logManager->createLog ("", true, false, true);
        root = std::make_unique<Ogre::Root> ("", "", "");
        renderTree->setRoot (root.get());
        if (!renderTree->selectRenderSystem (renderSystem, vsync))
            return false;
        root->addFrameListener (this);
        // False keeps Ogre from opening a window of its own; the output windows are a later step.
        root->initialise (false, "OGRE Render Window");
        return true;
    };
    const auto scene = [this]
    {
        renderTree->createDefaultSources();
        const auto ok = renderTree->setUpScene();
        clearResized();
        renderTree->layoutPlanes();
        return ok;
    };
    const auto cameras = [this]
    {
        renderTree->setUpCameras();
        return true;
    };
    // The steps build on each other, and the short-circuit stops at the first failure. run() still
    // calls tearDown() then, which copes with a partly finished set-up.
    if (!runStep ("the Ogre set-up", ogre) ||
        !runStep ("the output windows", [this] { return renderTree->createOutputWindows(); }) ||
        !runStep ("the scenes", [this] { return renderTree->createScenes(); }) ||
        !runStep ("the shader resources", [this] { return loadShaderCache(); }) ||
        !runStep ("the scene set-up", scene) || !runStep ("the cameras", cameras))
        return false;
    replayPendingLoads();
    registrar->publish();
    return true;
}

void Core::replayPendingLoads()
{
    std::array<PendingLoad, SamplerCoreRenderTree::kMaxSlots> toReplay;
    {
        const std::lock_guard<std::mutex> hold (loadMutex);
        // The flag is raised and the pending loads are taken under one lock, so a concurrent
        // loadSlot() is either in the copy or loads directly; none falls between. The replay runs
        // after the lock is released because loadSlot() takes the same non-recursive mutex.
        running.store (true);
        toReplay = pendingLoads;
        for (auto& load : pendingLoads)
            load = {};
    }
    for (int slot = 0; slot < slotCount; ++slot)
    {
        const auto& load = toReplay[static_cast<size_t> (slot)];
        if (load.pending)
            guarded ("a pending load",
                     [&] { return loadSlot (slot, load.path, load.identity, load.flagA, load.flagB); });
    }
}

bool Core::checkOpenGl()
{
    return runStep ("the OpenGL check",
                    [this]
                    {
                        const juce::ScopedLock frame (getResizeMutex());
                        applyPendingResize();
                        std::pair<int, int> version;
                        if (versionProbe)
                            version = versionProbe();
                        else
                        {
                            const auto& driver = root->getRenderSystem()->getDriverVersion();
                            version = {driver.major, driver.minor};
                        }
                        // Only the major number decides: 1.5 is refused, 2.0 and 4.6 pass. On
                        // success the first frame is drawn at once, still under the frame lock.
                        if (version.first >= 2)
                        {
                            renderFrame();
                            return true;
                        }
                        std::cerr << "Unsupported OpenGL Version (" << version.first << "." << version.second
                                  << ")." << std::endl
                                  << "At least OpenGL 2.0 is required." << std::endl;
                        startAllowed.store (false);
                        return false;
                    });
}

void Core::run()
{
    // Reset for a restart on the same core: until setUp() raises the flag again, loads are kept as
    // pending.
    running.store (false);
    inFrameLoop.store (false);
    outputReadyFlag.store (false);

    if (setUp() && checkOpenGl())
    {
        // Set before the wait, so that outputReady() can already turn draining on while this
        // thread is still waiting.
        inFrameLoop.store (true);
        renderTree->startWindowTimer();
        for (int waited = 0; !threadShouldExit() && !outputReadyFlag.load() && waited <= kOutputWaitLimitMs;
             waited += kOutputWaitMs)
            wait (kOutputWaitMs);
        {
            // Only from here on does a pass take the queue: a synchronous poster is answered from now.
            const std::lock_guard<std::mutex> hold (messageMutex);
            draining = !threadShouldExit();
        }
        renderFrames (kWarmUpFrames);
        if (!threadShouldExit())
            renderLoop();
    }
    // Reached after a failed start-up too, not only after the loop.
    tearDown();

    {
        const std::lock_guard<std::mutex> hold (messageMutex);
        // Cleared before the drop, so a synchronous message posted from here on is refused at
        // once. Asynchronous ones stay queued for the next run unless stop() or the destructor
        // drops them.
        draining = false;
    }
    dropQueuedMessages (true);
}

void Core::tearDown()
{
    // The steps are guarded one by one, so a failure in one does not skip the next. What depends
    // on Ogre goes while the root still exists.
    guarded ("the texture removals",
             []
             {
                 VideoTextureManager::getInstance().processPendingRemovals();
                 return true;
             });
    guarded ("the render tree's tear-down",
             [this]
             {
                 renderTree->teardown();
                 return true;
             });
    guarded ("the shader resources' shut-down",
             [this]
             {
                 // The root is null when set-up failed before making it; there is then nothing to
                 // shut down or save.
                 if (root == nullptr)
                     return true;
                 shaderResources->shutdown();
                 shaderResources->saveCache();
                 return true;
             });
    guarded ("the Ogre root's shut-down",
             [this]
             {
                 if (root != nullptr)
                     root->removeFrameListener (this);
                 root.reset();
                 return true;
             });
    logManager.reset();
    VideoTextureManager::getInstance().bindToThread (nullptr);
    {
        // The sources these loads made are gone: the same media must load again after a restart.
        const std::lock_guard<std::mutex> hold (loadMutex);
        lastLoads.clear();
        // Lowered under the load lock, so a load that comes later is kept as pending instead of
        // reaching the torn-down tree.
        running.store (false);
    }
    inFrameLoop.store (false);
}

void Core::applyPendingResize()
{
    if (!isResizePending())
        return;
    clearResized();
    renderTree->layoutPlanes();
    // Clears the flag again, so that one raised during the layout does not cause a second layout
    // in the next pass.
    clearResized();
}

void Core::renderFrame()
{
    root->renderOneFrame();
    // What the next pass makes (a shader's texture, an effect stage at a new size) belongs with the
    // first output's context, not with the window drawn last.
    renderTree->makeMainContextCurrent();
}

void Core::renderFrames (int count)
{
    // Draws without pacing and whether or not anything changed. Messages are handled after the
    // drawing, so their effect shows in the following frame; a failed frame is logged and still
    // counted.
    for (int i = 0; i < count && !threadShouldExit(); ++i)
        guarded ("a warm-up frame",
                 [this]
                 {
                     const juce::ScopedLock frame (getResizeMutex());
                     applyPendingResize();
                     renderTree->renderNeeded();
                     renderFrame();
                     processMessages();
                     return true;
                 });
}

bool Core::renderPass (bool& resized)
{
    const juce::ScopedLock frame (getResizeMutex());
    if (isResizePending())
    {
        applyPendingResize();
        // The flag belongs to renderLoop() and is cleared only after a frame was drawn. A resize
        // seen in a pass that draws nothing, or that throws, therefore still forces a frame in a
        // later one.
        resized = true;
    }
    VideoTextureManager::getInstance().processPendingRemovals();
    const auto needed = renderTree->renderNeeded();
    // Handled before the early return below, so synchronous posters are answered even while no
    // output needs drawing.
    const auto messages = processMessages();
    // The call stands left of the operator so that it runs even when messages already changed
    // something.
    const auto changed = renderTree->applyHandedOver() || messages;
    renderTree->runPassHook();
    if (!needed)
        return false;
    const auto redraw = renderTree->isRedrawRequested();
    if (!resized && !continuousPolling.load() && !changed && !redraw)
        return false;
    bool audio = false;
    if (auto* clock = syncClock.load())
        renderTree->syncClock (clock);
    if (auto* audioSource = syncAudio.load())
        audio = renderTree->syncAudio (audioSource);
    const auto sources = renderTree->update (redraw);
    if (!(resized || audio || sources || changed || redraw))
        return false;
    renderFrame();
    // Follows the drawing, so a frame that throws leaves the request standing for the next pass.
    renderTree->clearRedrawRequest();
    resized = false;
    return true;
}

void Core::renderLoop()
{
    bool resized = false;
    while (!threadShouldExit())
    {
        loopPasses.fetch_add (1);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        guarded ("a frame", [&] { return renderPass (resized); });
        // What is left of the frame period, rounded up to whole milliseconds. With a period of 20
        // ms, a pass of 12.4 ms leaves 7.6 and waits 8; one of 25 ms leaves -5 and does not wait.
        const auto remaining = start - juce::Time::getMillisecondCounterHiRes() + kFramePeriodMs;
        const auto waitMs = static_cast<int> (std::ceil (remaining));
        if (waitMs > 0)
        {
            const auto before = juce::Time::getMillisecondCounterHiRes();
            // True means notified early, usually by a post: the next pass starts without a forced
            // redraw, after a 1 ms pause if the period was not over, which keeps a burst of posts
            // from spinning the loop. A wait that runs out, or a pass that used up its period,
            // requests a redraw instead.
            if (wait (waitMs))
            {
                if (juce::Time::getMillisecondCounterHiRes() - before < remaining)
                    juce::Thread::sleep (1);
                continue;
            }
        }
        renderTree->requestRedraw();
    }
}

bool Core::processMessages()
{
    // The messages are taken under the lock and handled outside it, so a poster never waits for a handler
    // (and a handler may post).
    {
        const std::lock_guard<std::mutex> hold (messageMutex);
        std::swap (readQueue, writeQueue);
        // The batch left over from the last call is always empty, so this also leaves the read
        // queue empty. What a handler posts lands in the write queue and waits for the next pass.
        handling.swap (*readQueue);
    }
    bool changed = false;
    while (!handling.empty())
    {
        // Owns the message from here on, so it is deleted even when its handler fails.
        const std::unique_ptr<ControlMessage> message (handling.front());
        handling.pop_front();
        // The handler stands left of the operator, or it would be skipped once an earlier message
        // had reported a change.
        changed =
            guarded ("a control message", [&] { return renderTree->handleMessage (*message); }) || changed;
        // Reached after a handler that threw as well, since guarded() swallows the exception; the
        // poster is woken either way.
        message->signalWaitEvent();
    }
    return guarded ("the transition selection", [this] { return renderTree->selectPendingTransition(); }) ||
           changed;
}

} // namespace video
