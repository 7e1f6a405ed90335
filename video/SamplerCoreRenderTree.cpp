/*
 * Holds the Ogre side of the video output: a window, a scene and a camera for each output view,
 * plus one background scene that they share. Set-up runs in order: the root, the render system,
 * the views, then windows, scenes and cameras, since each step skips or refuses what the one
 * before did not provide. While running, renderNeeded() decides whether there is anything to draw
 * and handleMessage() stores control values and says whether a frame is wanted. Frames, display
 * areas and control values cross threads and have a mutex each. teardown() undoes the set-up in
 * reverse while the root is still there.
 */
#include "video/SamplerCoreRenderTree.h"

#include "video/Core.h"
#include "video/SamplerDataSourceRegistrar.h"
#include "video/VideoResolution.h"
#include "video/VideoTextureManager.h"

#include "foundation/vice/NativeChildWindow.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreViewport.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>

#include <algorithm>

namespace video
{

namespace
{

    // The redraw timer repeats until it is stopped. The ratio and window timers fire once, because
    // timerCallback() stops them on their first tick.
    enum TimerId
    {
        redrawTimer = 0,
        ratioTimer = 1,
        windowTimer = 2
    };

    // Identifiers inside 1..170 that no message uses.
    constexpr std::array<int, 22> unassignedIds{27, 28, 37, 38, 47, 48,  57,  58,  67,  68,  77,
                                                78, 87, 88, 97, 98, 107, 108, 134, 154, 165, 170};

    bool isUnassigned (int id)
    {
        return std::find (unassignedIds.begin(), unassignedIds.end(), id) != unassignedIds.end();
    }

    // The messages that never ask for a frame: slot and loop events, timing, recording settings, extraction.
    bool answersNoFrame (int id)
    {
        return (id >= 79 && id <= 86) || (id >= 89 && id <= 96) || (id >= 99 && id <= 106) ||
               (id >= 125 && id <= 132) || id == 135 || (id >= 141 && id <= 143) || id == 169;
    }

} // namespace

std::atomic<int> SamplerCoreRenderTree::instanceCount{0};

SamplerCoreRenderTree::SamplerCoreRenderTree (Core& c, int count, SamplerDataSourceRegistrar* r)
    : core (c), registrar (r), slotCount (std::clamp (count, 0, kMaxSlots))
{
    // The whole table is filled whatever the slot count is. The last value groups slots by eight:
    // slots 0 to 7 get 0, slot 8 gets 1.
    for (int i = 0; i < kMaxSlots; ++i)
        slotTable[static_cast<size_t> (i)] = {i, 0, i / 8};
    // Reads the display areas once up front. With an empty list isWindowVisible() would take each
    // window to be off screen.
    displayChanged();
    displayWatcher = std::make_unique<DisplayChangeWatcher> (*this);
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

SamplerCoreRenderTree::~SamplerCoreRenderTree()
{
    // The watcher goes first because it holds a reference to this object, and the timers stop
    // before the members their callback uses are gone. Windows and scenes are given back by
    // teardown(), which needs the root.
    displayWatcher.reset();
    stopTimer (redrawTimer);
    stopTimer (ratioTimer);
    stopTimer (windowTimer);
    instanceCount.fetch_sub (1, std::memory_order_relaxed);
}

void SamplerCoreRenderTree::setRoot (Ogre::Root* newRoot)
{
    root = newRoot;
    // Ogre's overlay system can only be built once a root exists. It is kept if another root is
    // set, and teardown() drops it so that the next root gets a new one. The root itself is not
    // owned here.
    if (root != nullptr && overlaySystem == nullptr)
        overlaySystem = std::make_unique<Ogre::OverlaySystem>();
}

bool SamplerCoreRenderTree::selectRenderSystem (int renderSystemId, bool shouldSync)
{
    // Stored before the root is checked, because createOutputWindows() reads it later. Only the
    // ids 0 and -1 install a render system; other ids report success without installing one.
    vsync = shouldSync;
    if (root == nullptr)
        return false;
    if (renderSystemId == 0 || renderSystemId == -1)
        return core.installRenderSystem (vsync);
    return true;
}

bool SamplerCoreRenderTree::createOutputWindows()
{
    if (root == nullptr)
        return false;
    // Opened first, since the queries about the views below and the clean-up in destroyOutput() go
    // through this connection.
    x11.open();
    bool anyView = false;
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        auto& output = outputs[i];
        if (output.view == nullptr)
            continue;
        anyView = true;
        Ogre::NameValuePairList params;
        params["vsync"] = vsync ? "Yes" : "No";
        params["FSAA"] = "0";
        // Ogre takes the parent window as decimal text and makes its own GL window inside it.
        params["parentWindowHandle"] = std::to_string (reinterpret_cast<uintptr_t> (output.view));
        output.visible.store (x11.isShown (output.view));
        auto frame = x11.getFrame (output.view);
        // Ogre gets at least 4 x 2 pixels, even for a view that has no size yet: 1 x 1 becomes 4 x
        // 2.
        frame.setSize (std::max (4, frame.getWidth()), std::max (2, frame.getHeight()));
        output.window = root->createRenderWindow (
            "Window" + std::to_string (i), static_cast<unsigned int> (frame.getWidth()),
            static_cast<unsigned int> (frame.getHeight()), false, &params);
        output.window->setDeactivateOnFocusChange (false);
        // The X id of the window Ogre made inside the view, kept because destroyOutput() has to
        // remove that window itself.
        unsigned long child = 0;
        output.window->getCustomAttribute ("WINDOW", &child);
        output.ogreChild = child;
        {
            // The lock covers only the assignment, not the creation of the window. What X reports
            // replaces a frame given earlier through setWindowFrame().
            const std::lock_guard<std::mutex> hold (frameMutex);
            output.frame = frame;
            output.frameKnown = true;
        }
        output.window->windowMovedOrResized();
    }
    if (!anyView)
    {
        // Without a view the GL context still needs a drawable: a hidden window of one pixel.
        Ogre::NameValuePairList params;
        params["hidden"] = "true";
        hiddenWindow = root->createRenderWindow ("HiddenWindow", 1, 1, false, &params);
        hiddenWindow->setDeactivateOnFocusChange (false);
    }
    // A steady request every half second, so the output is refreshed even when no message asks for
    // a frame.
    startTimer (redrawTimer, 500);
    return true;
}

bool SamplerCoreRenderTree::createScenes()
{
    if (root == nullptr)
        return false;
    // Made even when no output has a window; setUpScene() takes its presence as the sign that the
    // scenes exist.
    backgroundScene = root->createSceneManager ("DefaultSceneManager", "sceneManagerBackground");
    backgroundCamera = backgroundScene->createCamera ("CameraBackground");
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        auto& output = outputs[i];
        if (output.window == nullptr)
            continue;
        output.scene = root->createSceneManager ("DefaultSceneManager", "sceneManager" + std::to_string (i));
        output.camera = output.scene->createCamera ("Camera" + std::to_string (i));
        // The lower z-order puts the shared background under the output's own scene, which gets 1.
        // Overlays are switched off for it so that they are drawn once, with the main viewport.
        output.backgroundViewport = output.window->addViewport (backgroundCamera, 0);
        output.backgroundViewport->setOverlaysEnabled (false);
        output.mainViewport = output.window->addViewport (output.camera, 1);
        if (overlaySystem != nullptr)
            output.scene->addRenderQueueListener (overlaySystem.get());
    }
    return true;
}

void SamplerCoreRenderTree::createDefaultSources()
{
    // Binds the textures to whichever thread makes this call, so it has to be the render thread.
    VideoTextureManager::getInstance().bindToThread (juce::Thread::getCurrentThreadId());
}

bool SamplerCoreRenderTree::setUpScene()
{
    return backgroundScene != nullptr;
}

void SamplerCoreRenderTree::setUpCameras()
{
    const auto place =
        [] (Ogre::SceneManager* scene, Ogre::Camera* camera, const Ogre::Vector3& target, Ogre::Real nearClip)
    {
        // The camera is placed through a node of its own. Ogre refuses to attach an object twice,
        // so setUpCameras() can run only once for a set of scenes.
        auto* node = scene->getRootSceneNode()->createChildSceneNode();
        node->attachObject (camera);
        node->setPosition (0, 0, 50);
        node->lookAt (target, Ogre::Node::TS_WORLD);
        camera->setNearClipDistance (nearClip);
    };
    if (backgroundScene != nullptr)
        place (backgroundScene, backgroundCamera, Ogre::Vector3 (0, 0, -1), 1);
    for (auto& output : outputs)
    {
        if (output.scene == nullptr)
            continue;
        place (output.scene, output.camera, Ogre::Vector3::ZERO, 5);
        // The aspect ratio follows the viewport, so a resized window does not stretch the picture.
        output.camera->setAutoAspectRatio (true);
        for (auto* viewport : {output.backgroundViewport, output.mainViewport})
        {
            viewport->setBackgroundColour (Ogre::ColourValue (0, 0, 0, 1));
            viewport->setClearEveryFrame (true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
        }
    }
}

bool SamplerCoreRenderTree::setWindowViews (const std::vector<void*>& views)
{
    // Fewer than two views are refused as a whole and the earlier ones stay. A null entry is
    // accepted and means an output without a window.
    if (views.size() < 2)
        return false;
    for (size_t i = 0; i < outputs.size(); ++i)
        outputs[i].view = views[i];
    return true;
}

SamplerCoreRenderTree::Output* SamplerCoreRenderTree::findOutput (void* view) noexcept
{
    // Outputs without a view hold null, so a null argument would otherwise match one of them.
    if (view == nullptr)
        return nullptr;
    for (auto& output : outputs)
        if (output.view == view)
            return &output;
    return nullptr;
}

void SamplerCoreRenderTree::setWindowVisible (void* view, bool visible)
{
    // Only notes the state. The X window is mapped or unmapped later by placeViews(), while
    // isWindowVisible() reads the flag on the next pass.
    if (auto* output = findOutput (view))
        output->visible.store (visible);
}

void SamplerCoreRenderTree::setWindowFrame (void* view, int x, int y, int width, int height)
{
    auto* output = findOutput (view);
    if (output == nullptr)
        return;
    if (width == 0 || height == 0)
    {
        // One missing side replaces both: 0 x 300 becomes 4 x 2. X does not allow windows of zero
        // size, and a height of 2 still counts as not visible in isWindowVisible().
        width = 4;
        height = 2;
    }
    const std::lock_guard<std::mutex> hold (frameMutex);
    output->frame = {x, y, width, height};
    output->frameKnown = true;
}

juce::Rectangle<int> SamplerCoreRenderTree::getWindowFrame (int index) const
{
    if (index < 0 || index >= static_cast<int> (outputs.size()))
        return {};
    const std::lock_guard<std::mutex> hold (frameMutex);
    return outputs[static_cast<size_t> (index)].frame;
}

void SamplerCoreRenderTree::startWindowTimer()
{
    // Starting a running timer begins its wait again, so a burst of changes leads to one
    // placement, 100 ms after the last of them.
    startTimer (windowTimer, 100);
}

void SamplerCoreRenderTree::layoutPlanes()
{
    for (auto& output : outputs)
        if (output.window != nullptr)
            output.window->windowMovedOrResized();
    update (true);
}

bool SamplerCoreRenderTree::update (bool)
{
    // Nothing in the scene changes by itself until slots, planes and layers exist.
    return false;
}

bool SamplerCoreRenderTree::isWindowVisible (Output& output)
{
    // The cheap checks come first, so a hidden or tiny output costs no query to X.
    if (!output.visible.load())
        return false;
    {
        const std::lock_guard<std::mutex> hold (frameMutex);
        if (output.frame.getWidth() <= 2 || output.frame.getHeight() <= 2)
            return false;
    }
    // Asked without holding a lock, so a slow answer from X does not block setWindowFrame() or
    // displayChanged().
    const auto onScreen = x11.getScreenRect (output.view);
    bool onADisplay = false;
    {
        const std::lock_guard<std::mutex> hold (displayMutex);
        // Touching one display is enough. With a single display 1920 wide, a view at x = 1900
        // counts as visible and one at x = 2000 does not.
        for (const auto& area : displayAreas)
            onADisplay = onADisplay || area.intersects (onScreen);
    }
    if (!onADisplay)
        output.window->windowMovedOrResized();
    return onADisplay;
}

bool SamplerCoreRenderTree::renderNeeded()
{
    // Starts from zero on each pass, so an output that has been hidden no longer counts.
    largestViewport = {};
    bool anyVisible = false;
    for (auto& output : outputs)
    {
        if (output.window == nullptr)
            continue;
        if (isWindowVisible (output))
        {
            if (!output.window->isActive())
                output.window->setActive (true);
            // Width and height grow separately: 1920 x 1080 and 1280 x 1200 give 1920 x 1200, a
            // size that neither viewport has.
            if (output.backgroundViewport != nullptr)
                largestViewport = {
                    std::max (largestViewport.x, output.backgroundViewport->getActualWidth()),
                    std::max (largestViewport.y, output.backgroundViewport->getActualHeight())};
            anyVisible = true;
        }
        else if (output.window->isActive())
        {
            // Ogre skips inactive windows when it renders, and frameEnded() ignores them when it
            // looks for a frame rate.
            output.window->setActive (false);
        }
    }
    return anyVisible;
}

void SamplerCoreRenderTree::syncClock (SyncClock*) {}

bool SamplerCoreRenderTree::syncAudio (SyncAudio*)
{
    return false;
}

bool SamplerCoreRenderTree::setOption (const juce::String& key, const juce::String& value)
{
    if (key == "RatioMode")
    {
        {
            // The mode changes only while the resize mutex is free, so work done under that mutex
            // sees one mode throughout. The lock ends before the timer starts.
            const juce::ScopedLock frame (core.getResizeMutex());
            ratioMode.store (value.getIntValue());
        }
        // Asks for one more redraw a second after the last change of the mode.
        startTimer (ratioTimer, 1000);
        return true;
    }
    if (key == "VideoGeneratorResolutionMode")
    {
        VideoResolution::setGeneratorResolutionMode (value.getIntValue());
        return true;
    }
    return false;
}

void SamplerCoreRenderTree::setCaptureMode (int mode)
{
    VideoResolution::setCaptureMode (mode);
}

void SamplerCoreRenderTree::deferDeletion (std::shared_ptr<void> object)
{
    const std::lock_guard<std::mutex> hold (deferredMutex);
    // Keeps the object alive until the next handleMessage() or teardown(), so its destructor runs
    // there and not on the thread that let go of it.
    deferred.push_back (std::move (object));
}

void SamplerCoreRenderTree::deleteDeferred()
{
    std::vector<std::shared_ptr<void>> doomed;
    {
        const std::lock_guard<std::mutex> hold (deferredMutex);
        // The swap empties the list under the lock, and the objects are released when doomed goes
        // out of scope, after the lock is gone. A destructor that calls deferDeletion() therefore
        // does not deadlock.
        doomed.swap (deferred);
    }
}

void SamplerCoreRenderTree::storeMasterValue (const ControlMessage& message)
{
    // Only messages with the target -1 address the master; those for other targets leave these
    // values alone.
    if (message.getTarget() != -1)
        return;
    const auto id = message.getId();
    const auto value = static_cast<double> (message.getValue0());
    const std::lock_guard<std::mutex> hold (valuesMutex);
    switch (id)
    {
    case 3:
        masterValues.alpha = value;
        break;
    case 5:
        masterValues.hue = value;
        break;
    case 6:
        masterValues.contrast = value;
        break;
    case 7:
        masterValues.brightness = value;
        break;
    case 8:
        masterValues.saturation = value;
        break;
    default:
        // Four corner values per axis: id 12 goes to perspectiveX[2] and id 17 to perspectiveY[3].
        if (id >= 10 && id <= 13)
            masterValues.perspectiveX[static_cast<size_t> (id - 10)] = value;
        else if (id >= 14 && id <= 17)
            masterValues.perspectiveY[static_cast<size_t> (id - 14)] = value;
        break;
    }
}

// Returns whether the message calls for a new frame; ids that are out of range or unassigned give
// false.
bool SamplerCoreRenderTree::handleMessage (const ControlMessage& message)
{
    // Runs before the id is checked, so even a refused message releases the deferred objects.
    deleteDeferred();
    const auto id = message.getId();
    if (id < 1 || id > 170 || isUnassigned (id))
        return false;
    if (id == 3 || (id >= 5 && id <= 8) || (id >= 10 && id <= 17))
        storeMasterValue (message);
    if (id == 1 && !message.getValue0().isString() && !message.getValue0().isVoid())
    {
        // Text and empty values are ignored. A later request overwrites an earlier one, so
        // selectPendingTransition() sees only the last. Neither field is locked: both methods have
        // to run on the same thread.
        pendingTransition = static_cast<int> (message.getValue0());
        transitionPending = true;
    }
    if (id == 135)
    {
        // Both phases change under one lock, so getFxTiming() returns a pair that came from the
        // same message.
        const std::lock_guard<std::mutex> hold (valuesMutex);
        beatPhase = static_cast<double> (message.getValue0());
        fourBarPhase = static_cast<double> (message.getValue1());
    }
    return !answersNoFrame (id);
}

bool SamplerCoreRenderTree::selectPendingTransition()
{
    // The exchange comes first, so the request is used up even when there is no registrar to pass
    // it to.
    if (!std::exchange (transitionPending, false) || registrar == nullptr)
        return false;
    registrar->selectTransition (pendingTransition);
    return true;
}

SamplerCoreRenderTree::MasterValues SamplerCoreRenderTree::getMasterValues() const
{
    const std::lock_guard<std::mutex> hold (valuesMutex);
    return masterValues;
}

std::pair<double, double> SamplerCoreRenderTree::getFxTiming() const
{
    const std::lock_guard<std::mutex> hold (valuesMutex);
    return {beatPhase, fourBarPhase};
}

void SamplerCoreRenderTree::destroyScene (Ogre::SceneManager*& scene)
{
    // Takes the pointer by reference and clears it at the end, so a second call does nothing.
    // Without a root the scene cannot be destroyed and the pointer stays.
    if (scene == nullptr || root == nullptr)
        return;
    // The overlay system is a listener of the scene and outlives it, so the link is cut before the
    // scene goes.
    if (overlaySystem != nullptr)
        scene->removeRenderQueueListener (overlaySystem.get());
    scene->clearScene();
    scene->destroyAllCameras();
    root->destroySceneManager (scene);
    scene = nullptr;
}

void SamplerCoreRenderTree::destroyOutput (Output& output)
{
    if (output.window != nullptr && root != nullptr)
    {
        root->destroyRenderTarget (output.window);
        // Ogre leaves the GL child it made inside the view; the view may be shown again without us.
        x11.destroyChild (output.view, output.ogreChild);
    }
    // The viewports went with the window, so their pointers are cleared with it. The view, its
    // frame and its visibility stay, and windows can be created for it again.
    output.window = nullptr;
    output.ogreChild = 0;
    output.backgroundViewport = nullptr;
    output.mainViewport = nullptr;
    output.camera = nullptr;
    destroyScene (output.scene);
}

void SamplerCoreRenderTree::teardown()
{
    // Stopped first, so that no later tick asks for a redraw or places views during the clean-up.
    stopTimer (windowTimer);
    stopTimer (redrawTimer);
    stopTimer (ratioTimer);
    // Released while the windows and their GL context still exist, in case an object holds GL
    // resources.
    deleteDeferred();
    // The first window holds Ogre's main GL context: the others must go before it.
    for (auto it = outputs.rbegin(); it != outputs.rend(); ++it)
        destroyOutput (*it);
    if (hiddenWindow != nullptr && root != nullptr)
        root->destroyRenderTarget (hiddenWindow);
    hiddenWindow = nullptr;
    backgroundCamera = nullptr;
    // Goes after the windows, because each output's background viewport draws through this scene's
    // camera.
    destroyScene (backgroundScene);
    // Cleared only now, since destroyScene() needs it. The root is forgotten, not deleted. The
    // overlay system follows once no scene lists it as a listener.
    root = nullptr;
    overlaySystem.reset();
    // Closed after the outputs, which use the connection to remove their GL children.
    x11.close();
    frameRate.store (0.0f);
}

void SamplerCoreRenderTree::frameEnded()
{
    float fps = 0.0f;
    for (const auto& output : outputs)
        if (output.window != nullptr && output.window->isActive())
        {
            // The first active window speaks for all outputs; with none active the rate is 0.
            fps = output.window->getStatistics().avgFPS;
            break;
        }
    frameRate.store (fps);
    framesEnded.fetch_add (1);
    // Called last, so the hook already sees the new frame rate and frame count.
    if (frameHook)
        frameHook (*this);
}

bool SamplerCoreRenderTree::loadSlot (int slot, const juce::String& path, juce::uint8 flagA,
                                      juce::uint8 flagB)
{
    // Slots are checked against the count given at construction, not against the full table.
    // Without a loader the answer is false as well.
    if (slot < 0 || slot >= slotCount || !slotLoader)
        return false;
    return slotLoader (slot, path, flagA, flagB);
}

Ogre::RenderWindow* SamplerCoreRenderTree::getWindow (int index) const noexcept
{
    if (index < 0 || index >= static_cast<int> (outputs.size()))
        return nullptr;
    return outputs[static_cast<size_t> (index)].window;
}

void* SamplerCoreRenderTree::getRenderContext() const
{
    // The hidden window stands in when the first output has no window. With neither, the result is
    // null.
    auto* window = outputs[0].window != nullptr ? outputs[0].window : hiddenWindow;
    void* context = nullptr;
    if (window != nullptr)
        window->getCustomAttribute ("GLCONTEXT", &context);
    return context;
}

juce::String SamplerCoreRenderTree::getRenderSystemName() const
{
    if (root == nullptr || root->getRenderSystem() == nullptr)
        return {};
    return root->getRenderSystem()->getName();
}

juce::Image SamplerCoreRenderTree::captureWindow (int index)
{
    auto* window = getWindow (index);
    if (window == nullptr)
        return {};
    // Renders without swapping, so the new picture is still in the back buffer when it is copied
    // below. The swap after the copy then shows it.
    window->update (false);
    const auto width = static_cast<int> (window->getWidth());
    const auto height = static_cast<int> (window->getHeight());
    juce::Image image (juce::Image::ARGB, width, height, false);
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        Ogre::PixelBox box (static_cast<Ogre::uint32> (width), static_cast<Ogre::uint32> (height), 1,
                            Ogre::PF_BYTE_BGRA, pixels.data);
        // Ogre counts the row pitch in pixels while JUCE's stride is in bytes: 3200 bytes at 4
        // bytes per pixel give 800.
        box.rowPitch = static_cast<size_t> (pixels.lineStride / pixels.pixelStride);
        window->copyContentsToMemory (
            Ogre::Box (0, 0, static_cast<Ogre::uint32> (width), static_cast<Ogre::uint32> (height)), box,
            Ogre::RenderTarget::FB_BACK);
    }
    window->swapBuffers();
    return image;
}

void SamplerCoreRenderTree::displayChanged()
{
    // Fetched before the lock is taken, so the render thread waits only for the move.
    auto areas = DisplayChangeWatcher::currentAreas();
    const std::lock_guard<std::mutex> hold (displayMutex);
    displayAreas = std::move (areas);
}

void SamplerCoreRenderTree::placeViews()
{
    for (auto& output : outputs)
    {
        if (output.view == nullptr)
            continue;
        juce::Rectangle<int> frame;
        {
            const std::lock_guard<std::mutex> hold (frameMutex);
            // Skips a view whose frame was neither set nor read yet; its empty rectangle would
            // otherwise be applied to the window.
            if (!output.frameKnown)
                continue;
            frame = output.frame;
        }
        const auto window = static_cast<uint64_t> (reinterpret_cast<uintptr_t> (output.view));
        // The frame is applied before mapping, so a view that appears does so at its final place.
        // Both calls work on the copy, outside the lock.
        vice::NativeChildWindow::setFrame (window, frame);
        vice::NativeChildWindow::setMapped (window, output.visible.load());
    }
}

void SamplerCoreRenderTree::timerCallback (int timerId)
{
    switch (timerId)
    {
    case redrawTimer:
        requestRedraw();
        break;
    case ratioTimer:
        // One tick is enough; without the stop the timer would ask for a redraw every second.
        stopTimer (ratioTimer);
        requestRedraw();
        break;
    case windowTimer:
        stopTimer (windowTimer);
        placeViews();
        // Ogre belongs to the render thread: the next pass tells the windows through the resize flag.
        core.setResizePending();
        requestRedraw();
        // Comes last, after the views are placed and the resize is flagged, so that whoever hears
        // of it finds the output in position.
        core.outputReady();
        break;
    default:
        break;
    }
}

} // namespace video
