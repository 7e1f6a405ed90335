/*
 * Drives the sampler's video output: makes the windows, scenes and planes, applies control
 * messages to them and decides whether a pass has to draw. A run starts with setRoot, then
 * createOutputWindows, createScenes and setUpScene, each building on the one before; teardown
 * takes it all down again. handleMessage sorts messages to the slots, recording, titler, sharing,
 * mixer plane and effect box. A ratio mode change waits in atomics until applyHandedOver takes it,
 * and window frames sit behind a mutex until the window timer places the views. Mixer values and
 * mutes are remembered, so a new plane or transition program gets them again.
 */
#include "video/core/SamplerCoreRenderTree.h"

#include "video/sources/ArtworkRequest.h"
#include "video/core/Core.h"
#include "video/fx/FxBox.h"
#include "video/core/MixerPlane.h"
#include "video/core/SamplerDataSourceRegistrar.h"
#include "video/core/SamplerSlots.h"
#include "video/core/SyncISF.h"
#include "video/titler/TitlerImageLayer.h"
#include "video/titler/TitlerSettings.h"
#include "video/titler/TitlerTextLayer.h"
#include "video/recording/TreeRecording.h"
#include "video/core/VideoResolution.h"
#include "video/core/VideoTextureManager.h"

#include "foundation/vice/NativeChildWindow.h"
#include "foundation/vice/TimerDelay.h"

#include "program/video/VideoOutputSharingInterface.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreViewport.h>
#include <OGRE/Overlay/OgreOverlayManager.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>

#include <algorithm>
#include <cmath>

namespace video
{

namespace
{

    // redrawTimer repeats until something stops it; the other two are stopped by their own
    // callback once their work is done.
    enum TimerId
    {
        redrawTimer = 0,
        ratioTimer = 1,
        windowTimer = 2
    };

    // Identifiers inside 1..170 that no message uses.
    constexpr std::array<int, 22> unassignedIds{27, 28, 37, 38, 47, 48,  57,  58,  67,  68,  77,
                                                78, 87, 88, 97, 98, 107, 108, 134, 154, 165, 170};

    bool isUnassigned (MessageId id)
    {
        return std::find (unassignedIds.begin(), unassignedIds.end(), toNumber (id)) != unassignedIds.end();
    }

    // This is also the number of letters suffixOf gives out, so the uniforms of the columns end in
    // A to H.
    constexpr int kMixerInputs = 8;
    constexpr int kPictureControlModel = 1;
    constexpr const char* kPictureControl = "halvorn_fx_picturecontrol";
    constexpr int kBorderAddressing = 3;
    constexpr int kRatioRedrawDelayMs = 1000; // a ratio mode change redraws once after this delay

    // The parameter suffix of a channel target: "M" for the master, the column's letter for 0 to 7, empty
    // for anything else.
    juce::String suffixOf (int channel)
    {
        if (channel == -1)
            return "M";
        // Column 2 gives C and column 7 gives H. A channel of 8 or -2 gives an empty suffix, which
        // applyPictureMessage takes as a sign to send nothing.
        if (channel >= 0 && channel < kMixerInputs)
            return juce::String::charToString ((juce::juce_wchar) ('A' + channel));
        return {};
    }

    // The colour knobs' shader range: hue -1 to 1 around 0.5, the others -1 to 3 around 0.5.
    float hueOf (const juce::var& value)
    {
        // The middle position 0.5 gives 0, 0.75 gives 0.5 and 1 gives 1. Nothing is clamped, so a
        // value outside 0 to 1 leaves the range.
        return (static_cast<float> (value) - 0.5f) * 2.0f;
    }

    float gainOf (const juce::var& value)
    {
        // A value of 0.25 gives 0, the middle position 0.5 gives 1 and 1 gives 3; this is not
        // clamped either.
        return static_cast<float> (value) * 4.0f - 1.0f;
    }

    // The messages that never ask for a frame: slot and loop events, timing, recording settings, extraction.
    bool answersNoFrame (MessageId id)
    {
        return columnOf (id, MessageId::RowLoopStarted) >= 0 ||
               columnOf (id, MessageId::RowLoopStopped) >= 0 ||
               columnOf (id, MessageId::RowLoopChanged) >= 0 ||
               isWithin (id, MessageId::LoadSlotMedia, MessageId::SetFxRouteEvent) ||
               id == MessageId::SetFxTiming ||
               isWithin (id, MessageId::SetRecordFolder, MessageId::SetRecordTags) ||
               id == MessageId::ExtractImage;
    }

} // namespace

std::atomic<int> SamplerCoreRenderTree::instanceCount{0};

SamplerCoreRenderTree::SamplerCoreRenderTree (Core& c, int count, SamplerDataSourceRegistrar* r)
    : core (c), registrar (r), slotCount (std::clamp (count, 0, kMaxSlots)), fxBox (std::make_unique<FxBox>())
{
    // The table is filled for all kMaxSlots, not just for the slotCount in use. The last entry is
    // the slot's row of eight: slot 17 gets 2.
    for (int i = 0; i < kMaxSlots; ++i)
        slotTable[static_cast<size_t> (i)] = {i, 0, i / 8};
    slots = std::make_unique<SamplerSlots> (*this, core, slotCount);
    recording = std::make_unique<TreeRecording> (*this);
    // The display areas are read once before the watcher exists: while the list is empty,
    // isWindowVisible finds every window off screen.
    displayChanged();
    displayWatcher = std::make_unique<vice::DisplayChangeWatcher> (*this);
    // This is a plain count that orders no other memory, so relaxed access is enough.
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

SamplerCoreRenderTree::~SamplerCoreRenderTree()
{
    // The watcher and the timers call back into this object, so they are stopped here, before its
    // members begin to go.
    displayWatcher.reset();
    stopTimer (redrawTimer);
    stopTimer (ratioTimer);
    stopTimer (windowTimer);
    instanceCount.fetch_sub (1, std::memory_order_relaxed);
}

void SamplerCoreRenderTree::setRoot (Ogre::Root* newRoot)
{
    root = newRoot;
    // Ogre's overlay system needs an existing Root, so it is made with the first one given and
    // kept until teardown resets it.
    if (root != nullptr && overlaySystem == nullptr)
        overlaySystem = std::make_unique<Ogre::OverlaySystem>();
}

bool SamplerCoreRenderTree::selectRenderSystem (int renderSystemId, bool shouldSync)
{
    // Stored even when there is no root, because createOutputWindows reads it later for each
    // window it makes.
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
    // Declared before the locks and windows so that it is destroyed last, and puts the handler
    // back on every way out, including the early return in the loop.
    const OutputViewX11::ErrorHandlerKeeper errorHandler;
    // The result is not tested: without a connection getFrame returns an empty rectangle, so the
    // first view that is set ends the step.
    x11.open();
    // The views' components destroy and remake their native windows only under the resize lock: held
    // here, a view found alive stays alive while Ogre makes its child in it and sizes it. A view already
    // gone ends the step before Ogre is asked: Ogre's failure with a dead parent leaves its half-made
    // window behind, and sizing a window that is gone frees memory it never had (see refreshWindow).
    const juce::ScopedLock viewsKept (core.getResizeMutex());
    // The views also die with the window that holds them, which JUCE destroys under its connection's lock.
    const vice::NativeChildWindow::ConnectionLock peersKept;
    bool anyView = false;
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        auto& output = outputs[i];
        if (output.view == nullptr)
            continue;
        anyView = true;
        auto frame = x11.getFrame (output.view);
        if (frame.isEmpty())
        {
            juce::Logger::writeToLog ("video::SamplerCoreRenderTree: output view " + juce::String (i) +
                                      " is gone; no window is made in it");
            return false;
        }
        const Ogre::NameValuePairList params{
            {"vsync", vsync ? "Yes" : "No"},
            {"FSAA", "0"},
            {"parentWindowHandle", std::to_string (reinterpret_cast<uintptr_t> (output.view))}};
        output.visible.store (x11.isShown (output.view));
        // Ogre is never asked for less than 4 by 2 pixels: a view of 1 by 1 still gets a window of
        // 4 by 2.
        frame.setSize (std::max (4, frame.getWidth()), std::max (2, frame.getHeight()));
        output.window = root->createRenderWindow (
            "Window" + std::to_string (i), static_cast<unsigned int> (frame.getWidth()),
            static_cast<unsigned int> (frame.getHeight()), false, &params);
        output.window->setDeactivateOnFocusChange (false);
        unsigned long child = 0;
        // This is the X window Ogre made inside the view. Its number is kept because refreshWindow
        // checks that it still exists and destroyOutput removes it after Ogre has let go of it.
        output.window->getCustomAttribute ("WINDOW", &child);
        output.ogreChild = child;
        {
            // setWindowFrame writes the same two fields, so they change together under the mutex
            // and placeViews never sees a frame marked as known before it is filled in.
            const std::lock_guard<std::mutex> hold (frameMutex);
            output.frame = frame;
            output.frameKnown = true;
        }
        refreshWindow (output);
    }
    if (!anyView)
    {
        // Without a view the GL context still needs a drawable: a hidden window of one pixel.
        Ogre::NameValuePairList params;
        params["hidden"] = "true";
        hiddenWindow = root->createRenderWindow ("HiddenWindow", 1, 1, false, &params);
        hiddenWindow->setDeactivateOnFocusChange (false);
    }
    startTimer (redrawTimer, 500);
    return true;
}

void SamplerCoreRenderTree::makeMainContextCurrent()
{
    if (root == nullptr || root->getRenderSystem() == nullptr)
        return;
    // The hidden window is used only when no output has a window; otherwise the loop replaces it
    // with the first one that does. Setting a render target makes its GL context current on the
    // calling thread.
    Ogre::RenderTarget* first = hiddenWindow;
    for (const auto& output : outputs)
        if (output.window != nullptr)
        {
            first = output.window;
            break;
        }
    if (first != nullptr)
        root->getRenderSystem()->_setRenderTarget (first);
}

bool SamplerCoreRenderTree::createScenes()
{
    if (root == nullptr)
        return false;
    backgroundScene = root->createSceneManager ("DefaultSceneManager", "sceneManagerBackground");
    backgroundCamera = backgroundScene->createCamera ("CameraBackground");
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        auto& output = outputs[i];
        if (output.window == nullptr)
            continue;
        output.scene = root->createSceneManager ("DefaultSceneManager", "sceneManager" + std::to_string (i));
        output.camera = output.scene->createCamera ("Camera" + std::to_string (i));
        // Both outputs look at the one background scene through the same camera. Z-order 0 is
        // drawn first and the main viewport, at 1, after it.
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
    // The texture manager is tied to the calling thread before the slots make their sources, so
    // this method has to run on the thread that will go on using the textures.
    VideoTextureManager::getInstance().bindToThread (juce::Thread::getCurrentThreadId());
    slots->createDefaultSources();
}

void SamplerCoreRenderTree::setRecordResolutionMode (int mode)
{
    recording->setRecordResolutionMode (mode);
}

void SamplerCoreRenderTree::setKeepAudio (bool keep)
{
    recording->setKeepAudio (keep);
}

void SamplerCoreRenderTree::setRecorderListener (RecorderListener* listener) noexcept
{
    recording->setRecorderListener (listener);
}

void SamplerCoreRenderTree::setContinuousPolling()
{
    core.setContinuousPolling();
}

void SamplerCoreRenderTree::stopSources()
{
    slots->stopSources();
}

Ogre::Camera* SamplerCoreRenderTree::getCamera (int index) const noexcept
{
    if (index < 0 || index >= static_cast<int> (outputs.size()))
        return nullptr;
    return outputs[static_cast<size_t> (index)].camera;
}

bool SamplerCoreRenderTree::setUpScene()
{
    if (backgroundScene == nullptr)
        return false;
    auto& master = outputs[0];
    // A missing master window is not a failure: there is simply no mixer plane, and the methods
    // that use it test for null.
    if (master.scene == nullptr)
        return true;
    mixerPlane = std::make_unique<MixerPlane> ("MixerPlane", master.scene, master.mainViewport,
                                               master.backgroundViewport, &core, true);
    mixerPlane->setFullViewport (true);
    // Made here, small and switched off, so that the pass of the first picture after a start makes only
    // the stages that draw it.
    mixerPlane->makeStagesAhead();
    if (registrar != nullptr)
        applyTransitionUri (registrar->getTransitionUri());
    for (int input = 0; input < kMixerInputs; ++input)
        mixerPlane->setFitMode (ratioMode.load(), input);
    // No viewport is passed, so only the texture ratios follow the fit modes just set and no
    // resolution is sent.
    mixerPlane->updateAspect (nullptr);

    // Models 0 and 1 both act on target 0, the mixer plane. Model 1 holds the picture control, to
    // which applyPictureMessage sends hue, contrast, brightness, saturation and perspective.
    fxBox->registerTarget (mixerPlane.get(), 0);
    fxBox->setTarget (0, 0);
    fxBox->setTarget (kPictureControlModel, 0);
    fxBox->setShaderUri (kPictureControlModel, kPictureControl);
    fxBox->setEnabled (kPictureControlModel, true);
    mixerPlane->setStageAddressing (1, kBorderAddressing);
    // A plane of a restart: the box's models have not changed, so they must be applied again in full.
    fxBox->refreshTarget (0);

    auto& preview = outputs[1];
    if (preview.mainViewport != nullptr)
    {
        previewPlane = std::make_unique<Plane> ("PreviewPlane", preview.scene, preview.mainViewport,
                                                preview.backgroundViewport, &core, true);
        // The preview has no mixer of its own: the master's camera is rendered into its unit 0, so
        // it shows what the master shows.
        previewPlane->setRenderTexture (master.camera, 0, -1, -1, false);
    }
    for (int input = 0; input < kMixerInputs; ++input)
        mixerPlane->setAlphaEnabled (input, false);
    handMixerStateOver();
    // Raised last, when the planes and the kept state are in place; teardown lowers it before it
    // takes the planes away.
    mixerScene.store (true);
    return true;
}

void SamplerCoreRenderTree::handMixerStateOver()
{
    // Only mutes that are on are sent. The mixer plane must exist: applyTransitionUri tests for it
    // and setUpScene has just made it.
    for (int input = 0; input < kMixerInputs; ++input)
        if (keptMutes[static_cast<size_t> (input)])
            mixerPlane->setAlphaMuted (input, true);
    for (const auto& [uniformName, value] : keptMixerValues)
        mixerPlane->setUniform (uniformName, true, true, value);
}

void SamplerCoreRenderTree::applyTransitionUri (const juce::String& uri)
{
    if (mixerPlane == nullptr || uri.isEmpty())
        return;
    // The program is compared by name. A URI that names the same program again just applies its
    // description, and the kept values are not written over it.
    const auto before = mixerPlane->getProgramName();
    mixerPlane->applyDescription (juce::URL (uri));
    // A new program starts from its own defaults: the values messages gave the old one are sent again.
    if (mixerPlane->getProgramName() != before)
        handMixerStateOver();
}

void SamplerCoreRenderTree::setMixerValue (const juce::String& uniformName, float value)
{
    if (mixerPlane == nullptr)
        return;
    // There is one entry for each uniform name, and a later value replaces the earlier one: alphaA
    // set to 0.2 and then 0.8 is handed over once, as 0.8.
    const auto kept = std::find_if (keptMixerValues.begin(), keptMixerValues.end(),
                                    [&] (const auto& entry) { return entry.first == uniformName; });
    if (kept != keptMixerValues.end())
        kept->second = value;
    else
        keptMixerValues.emplace_back (uniformName, value);
    mixerPlane->setUniform (uniformName, true, true, value);
}

void SamplerCoreRenderTree::setMixerMuted (int input, bool muted)
{
    // The range is tested before the cast to an unsigned index, where the master's -1 would become
    // a huge number.
    if (mixerPlane == nullptr || input < 0 || input >= kMixerInputs)
        return;
    keptMutes[static_cast<size_t> (input)] = muted;
    mixerPlane->setAlphaMuted (input, muted);
}

void SamplerCoreRenderTree::applyRatioMode (int mode)
{
    if (mixerPlane == nullptr)
        return;
    for (int input = 0; input < kMixerInputs; ++input)
        mixerPlane->setFitMode (mode, input);
    mixerPlane->updateAspect (nullptr);
}

bool SamplerCoreRenderTree::applyHandedOver()
{
    bool changed = recording->takeMadeCaches();
    recording->deleteFinished();
    changed = slots->installParked() || changed;
    slots->applyStopRequest();
    // The flag is lowered before the mode is read. A mode stored in between is either read here
    // already or raises the flag again for the next pass, so the last choice is not lost.
    if (ratioModePending.exchange (false))
    {
        applyRatioMode (ratioMode.load());
        changed = mixerPlane != nullptr;
    }
    if (mixerPlane != nullptr && mixerPlane->isReloadPending())
    {
        mixerPlane->applyPendingReload();
        changed = true;
    }
    return changed;
}

void SamplerCoreRenderTree::setUpCameras()
{
    // The cameras all stand 50 units along the z axis and look towards negative z. Only the near
    // clip tells them apart in practice: the background keeps what is at least 1 unit away, the
    // outputs what is at least 5.
    const auto place =
        [] (Ogre::SceneManager* scene, Ogre::Camera* camera, const Ogre::Vector3& target, Ogre::Real nearClip)
    {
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
        output.camera->setAutoAspectRatio (true);
        for (auto* viewport : {output.backgroundViewport, output.mainViewport})
        {
            viewport->setBackgroundColour (Ogre::ColourValue (0, 0, 0, 1));
            viewport->setClearEveryFrame (true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
            // destroyOutput takes the viewports off the guard again before the window that owns
            // them is destroyed.
            viewportGuard.watch (viewport);
        }
    }
}

bool SamplerCoreRenderTree::setWindowViews (const std::vector<void*>& views)
{
    // A list that is too short is refused before any view is replaced, so the old set stays whole.
    // A null entry is allowed: createOutputWindows passes that output over.
    if (views.size() < 2)
        return false;
    for (size_t i = 0; i < outputs.size(); ++i)
        outputs[i].view = views[i];
    return true;
}

SamplerCoreRenderTree::Output* SamplerCoreRenderTree::findOutput (void* view) noexcept
{
    // An output without a view holds null as well, so a null argument would otherwise match it.
    if (view == nullptr)
        return nullptr;
    for (auto& output : outputs)
        if (output.view == view)
            return &output;
    return nullptr;
}

void SamplerCoreRenderTree::setWindowVisible (void* view, bool visible)
{
    if (auto* output = findOutput (view))
        output->visible.store (visible);
}

void SamplerCoreRenderTree::setWindowFrame (void* view, int x, int y, int width, int height)
{
    auto* output = findOutput (view);
    if (output == nullptr)
        return;
    // Both sides are replaced even when just one is zero: 0 by 300 becomes 4 by 2, and the height
    // of 2 makes isWindowVisible treat the window as hidden.
    if (width == 0 || height == 0)
    {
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
    // The frame is copied out under the lock, so the caller never holds one that setWindowFrame is
    // halfway through changing.
    const std::lock_guard<std::mutex> hold (frameMutex);
    return outputs[static_cast<size_t> (index)].frame;
}

void SamplerCoreRenderTree::startWindowTimer()
{
    startTimer (windowTimer, 100);
}

void SamplerCoreRenderTree::layoutPlanes()
{
    // The order matters. The viewports first cover their whole windows and the windows then take
    // their new size, so that the aspects read below are those of the windows and not what the
    // last fit left behind.
    if (mixerPlane != nullptr)
        mixerPlane->resetViewports();
    if (previewPlane != nullptr)
        previewPlane->resetViewports();
    for (auto& output : outputs)
        refreshWindow (output);
    // The preview's texture holds the master's picture, so it is fitted by the master's aspect:
    // about 1.78 for a master of 1920 by 1080, whatever the size of the texture.
    if (mixerPlane != nullptr && previewPlane != nullptr)
        previewPlane->setSourceAspect (true, mixerPlane->getOutputAspectRatio());
    if (mixerPlane != nullptr)
        mixerPlane->fitViewports();
    if (previewPlane != nullptr)
        previewPlane->fitViewports();
    // The result is dropped: the call is made for the step it runs in the planes, slots and effect
    // box, not to learn whether to draw.
    update (true);
    if (imageLayer != nullptr)
        imageLayer->layout();
    if (textLayer != nullptr)
        textLayer->layout();
}

bool SamplerCoreRenderTree::titlerChanged()
{
    bool changed = false;
    if (imageLayer != nullptr)
        changed = imageLayer->takeChanged();
    if (textLayer != nullptr)
        changed = textLayer->needsRedraw() || changed;
    return changed;
}

void SamplerCoreRenderTree::advanceOverlays (float seconds)
{
    // Before the first visible frame there is no size to lay out for.
    if (largestViewport.x <= 0 || largestViewport.y <= 0)
        return;
    // The sizes come from the last renderNeeded call. With the master hidden, its width is
    // replaced by twice the height: a preview of 640 by 360 gives the image layer 720 by 360.
    if (imageLayer != nullptr)
        imageLayer->setOutputSize (masterVisible ? largestViewport.x : 2 * largestViewport.y,
                                   largestViewport.y);
    if (textLayer != nullptr)
        textLayer->update (largestViewport.x, largestViewport.y, seconds);
}

void SamplerCoreRenderTree::declareShaderInputs (Source* source,
                                                 const juce::Array<ShaderDescription::Input>& inputs)
{
    if (source == nullptr)
        return;
    // The slot number is what the inputs are declared under, so the source is looked up among the
    // current ones. The first match takes them; a source that is in no slot any more is passed
    // over.
    for (int slot = 0; slot < slotCount; ++slot)
        if (slots->getCurrent (slot) == source)
        {
            if (auto* isf = core.getSyncISF())
                isf->declareShaderInputs (
                    slot, std::vector<ShaderDescription::Input> (inputs.begin(), inputs.end()));
            return;
        }
}

void SamplerCoreRenderTree::addSpectrumUser()
{
    slots->addSpectrumUser();
}

void SamplerCoreRenderTree::removeSpectrumUser()
{
    slots->removeSpectrumUser();
}

void SamplerCoreRenderTree::addWaveformUser()
{
    slots->addWaveformUser();
}

void SamplerCoreRenderTree::removeWaveformUser()
{
    slots->removeWaveformUser();
}

float SamplerCoreRenderTree::getAudioLevel() const
{
    return slots->getLevel();
}

void SamplerCoreRenderTree::copyLevelHistory (float* out) const
{
    slots->copyLevelHistory (out);
}

const std::array<float, 512>& SamplerCoreRenderTree::getSpectrum() const
{
    return slots->getSpectrum();
}

const std::array<float, 512>& SamplerCoreRenderTree::getWaveform() const
{
    return slots->getWaveform();
}

juce::String SamplerCoreRenderTree::getTitlerTextColour() const
{
    // Without a text layer the answer is opaque white, written as alpha, red, green and blue,
    // whatever the settings hold.
    return textLayer != nullptr ? TitlerSettings::get().textColour.toString() : juce::String ("ffffffff");
}

juce::String SamplerCoreRenderTree::getTitlerOutlineColour() const
{
    return textLayer != nullptr ? TitlerSettings::get().outlineColour.toString() : juce::String ("ffffffff");
}

bool SamplerCoreRenderTree::applyTitlerMessage (const ControlMessage& message)
{
    auto& settings = TitlerSettings::get();
    const auto& value = message.getValue0();
    // Worked out for every titler message, but used just by those that carry a number; the text,
    // colour and font cases read the value itself.
    const auto number = static_cast<float> (static_cast<double> (value));
    // The overlay manager exists as long as the overlay system does, so the pointer is asked for
    // only then; otherwise new layers are given null.
    auto* manager = overlaySystem != nullptr ? Ogre::OverlayManager::getSingletonPtr() : nullptr;
    switch (message.getId())
    {
    case MessageId::SetTitlerImageVisible:
    case MessageId::SetTitlerTextVisible:
    {
        const bool visible = static_cast<bool> (value);
        if (message.getId() == MessageId::SetTitlerImageVisible && imageLayer != nullptr)
            imageLayer->setVisible (visible);
        if (message.getId() == MessageId::SetTitlerTextVisible && textLayer != nullptr)
            textLayer->setVisible (visible);
        // Once a layer shows, continuous polling takes over from the redraw timer. Hiding the
        // layer again reverses neither.
        if (visible)
        {
            core.setContinuousPolling();
            stopTimer (redrawTimer);
        }
        break;
    }
    case MessageId::LoadTitlerImage:
    {
        // The new layer takes over the old one's visibility. The reset destroys the old layer
        // first; assignment alone would build the new one while the old one still lived.
        const bool keep = imageLayer != nullptr && imageLayer->isVisible();
        imageLayer.reset();
        imageLayer = std::make_unique<TitlerImageLayer> (manager);
        imageLayer->setVisible (keep);
        imageLayer->setImage (value.toString());
        // Before the first visible frame there is no size to give; advanceOverlays supplies it
        // later.
        if (largestViewport.x > 0 && largestViewport.y > 0)
            imageLayer->setOutputSize (masterVisible ? largestViewport.x : 2 * largestViewport.y,
                                       largestViewport.y);
        break;
    }
    case MessageId::SetTitlerImageScale:
        settings.imageScale = number;
        if (imageLayer != nullptr)
            imageLayer->layout();
        break;
    case MessageId::SetTitlerImageOpacity:
        settings.imageOpacity = number;
        if (imageLayer != nullptr)
            imageLayer->layout();
        break;
    case MessageId::SetTitlerImageJustification:
        settings.imageJustification = static_cast<int> (value);
        if (imageLayer != nullptr)
            imageLayer->layout();
        break;
    case MessageId::LoadTitlerText:
    {
        const bool keep = textLayer != nullptr && textLayer->isVisible();
        textLayer.reset();
        textLayer = std::make_unique<TitlerTextLayer> (manager);
        textLayer->setVisible (keep);
        // The layer learns the output size before it gets its text, with no time passing for it.
        if (largestViewport.x > 0 && largestViewport.y > 0)
            textLayer->update (largestViewport.x, largestViewport.y, 0.0f);
        textLayer->setText (value.toString());
        break;
    }
    case MessageId::SetTitlerTextValue3:
        settings.textOpacity = number;
        if (textLayer != nullptr)
            textLayer->layout();
        break;
    case MessageId::SetTitlerTextMargin1:
        // The scroll speeds are just stored, with no new layout, unlike the scale, opacity and
        // justification of the image.
        settings.scrollSpeedX = number;
        break;
    case MessageId::SetTitlerTextMargin2:
        settings.scrollSpeedY = number;
        break;
    default:
        // The remaining messages change the text layer itself, so without one they have nothing to
        // act on and are dropped, though the method still returns true.
        if (textLayer == nullptr)
            break;
        switch (message.getId())
        {
        case MessageId::SetTitlerTextValue1:
            textLayer->setTextScale (number);
            break;
        case MessageId::SetTitlerTextValue2:
            textLayer->setOutlineThickness (number);
            break;
        case MessageId::SetTitlerTextJustification:
            textLayer->setJustification (static_cast<int> (value));
            break;
        case MessageId::SetTitlerTextColour2:
            textLayer->setOutlineColour (value.toString());
            break;
        case MessageId::SetTitlerTextFont:
            textLayer->setFontName (value.toString());
            break;
        case MessageId::SetTitlerTextColour1:
            textLayer->setTextColour (value.toString());
            break;
        case MessageId::SetTitlerTextStyle:
            textLayer->setFontStyle (static_cast<int> (value));
            break;
        default:
            break;
        }
        break;
    }
    return true;
}

bool SamplerCoreRenderTree::update (bool)
{
    // Each part is called to the left of the ||, because the calls also advance or collect
    // something. The other way round, a change found early would keep the later parts from being
    // asked in this pass.
    bool changed = false;
    if (mixerPlane != nullptr)
        changed = mixerPlane->tickBehaviour() || changed;
    if (previewPlane != nullptr)
        changed = previewPlane->tickBehaviour() || changed;
    changed = slots->update() || changed;
    changed = titlerChanged() || changed;
    changed = recording->isFrameDue() || changed;
    // A transition that reads the time changes every frame.
    if (registrar != nullptr && registrar->transitionUsesTime())
        changed = true;
    // An effect that follows the clock needs a new frame in each pass, even when no source,
    // message or model has changed.
    const bool timed = fxBox->hasTimedEffect();
    if (changed || timed)
        fxBox->stopRefresh(); // frames are drawn anyway
    const bool models = fxBox->update (juce::Time::getMillisecondCounterHiRes());
    return models || changed || timed;
}

bool SamplerCoreRenderTree::isWindowVisible (Output& output)
{
    // The cheap tests come first, so the X server is asked only about a window that is meant to
    // show and is more than 2 pixels wide and high. The two mutexes are taken one after the other,
    // never together.
    if (!output.visible.load())
        return false;
    {
        const std::lock_guard<std::mutex> hold (frameMutex);
        if (output.frame.getWidth() <= 2 || output.frame.getHeight() <= 2)
            return false;
    }
    // The rectangle is empty when the view is gone, and an empty rectangle meets no display, so
    // such a view counts as not visible.
    const auto onScreen = x11.getScreenRect (output.view);
    bool onADisplay = false;
    {
        const std::lock_guard<std::mutex> hold (displayMutex);
        for (const auto& area : displayAreas)
            onADisplay = onADisplay || area.intersects (onScreen);
    }
    if (!onADisplay)
        refreshWindow (output);
    return onADisplay;
}

void SamplerCoreRenderTree::refreshWindow (Output& output)
{
    if (output.window == nullptr)
        return;
    // Ogre's window reads its size through an X query whose results it uses unchecked: for a window that
    // is gone (its view died with the window that held it) it frees a pointer X never gave it. It is
    // asked only while no view can die, and only for a window that is still there.
    const vice::NativeChildWindow::ConnectionLock peersKept;
    // The test is about the child Ogre made, not the view around it, since that child is what
    // Ogre's size query asks for. When its number is unknown, 0, the test is passed over.
    const auto child = reinterpret_cast<void*> (static_cast<uintptr_t> (output.ogreChild));
    if (output.ogreChild != 0 && x11.getFrame (child).isEmpty())
        return;
    output.window->windowMovedOrResized();
}

bool SamplerCoreRenderTree::renderNeeded()
{
    // Both are worked out afresh in each call. advanceOverlays and applyTitlerMessage read them
    // later, so they see the state of the latest call.
    largestViewport = {};
    masterVisible = false;
    bool anyVisible = false;
    for (auto& output : outputs)
    {
        if (output.window == nullptr)
            continue;
        if (isWindowVisible (output))
        {
            masterVisible = masterVisible || &output == &outputs[0];
            if (!output.window->isActive())
                output.window->setActive (true);
            // The maximum is taken for width and height apart: viewports of 1920 by 1080 and 640
            // by 1200 give 1920 by 1200, a size neither of them has.
            if (output.backgroundViewport != nullptr)
                largestViewport = {
                    std::max (largestViewport.x, output.backgroundViewport->getActualWidth()),
                    std::max (largestViewport.y, output.backgroundViewport->getActualHeight())};
            anyVisible = true;
        }
        else if (output.window->isActive())
        {
            // Ogre leaves inactive windows out of its automatic updates, and frameEnded passes
            // over them when it looks for a frame rate.
            output.window->setActive (false);
        }
    }
    // A take goes on with no window showing, and so does an output shared with other programs.
    return anyVisible || recording->isRunning() || isSharingToClients();
}

void SamplerCoreRenderTree::syncClock (SyncClock* clock)
{
    // The caller may have no clock; the slots take a reference, so null has to end here.
    if (clock != nullptr)
        slots->syncClock (*clock);
}

bool SamplerCoreRenderTree::syncAudio (SyncAudio* audio)
{
    return audio != nullptr && slots->syncAudio (*audio);
}

bool SamplerCoreRenderTree::setOption (const juce::String& key, const juce::String& value)
{
    if (key == "RatioMode")
    {
        // Ogre belongs to the render thread: its next pass gives the mode to the mixer's inputs.
        ratioMode.store (value.getIntValue());
        // Raised after the mode is stored, since applyHandedOver reads them the other way round:
        // once it sees the flag, the mode is there.
        ratioModePending.store (true);
        // Noted before the timer starts, because the callback works out the remaining delay from
        // it. A further change moves it on, so several quick ones end in one redraw.
        ratioRedrawAskedMs.store (juce::Time::getMillisecondCounterHiRes());
        startTimer (ratioTimer, kRatioRedrawDelayMs);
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
    deferred.push_back (std::move (object));
}

void SamplerCoreRenderTree::deleteDeferred()
{
    // Declared outside the inner block, so the objects are destroyed after the mutex is free. A
    // destructor that calls deferDeletion then does not lock a mutex its own thread already holds.
    std::vector<std::shared_ptr<void>> doomed;
    {
        const std::lock_guard<std::mutex> hold (deferredMutex);
        doomed.swap (deferred);
    }
}

void SamplerCoreRenderTree::storeMasterValue (const ControlMessage& message)
{
    // Only values for the master, target -1, are stored; those for a single column go on to the
    // mixer or effect box without a copy here.
    if (message.getTarget() != -1)
        return;
    const auto id = message.getId();
    const auto value = static_cast<double> (message.getValue0());
    const std::lock_guard<std::mutex> hold (valuesMutex);
    switch (id)
    {
    case MessageId::SetAlpha:
        masterValues.alpha = value;
        break;
    case MessageId::SetHue:
        masterValues.hue = value;
        break;
    case MessageId::SetContrast:
        masterValues.contrast = value;
        break;
    case MessageId::SetBrightness:
        masterValues.brightness = value;
        break;
    case MessageId::SetSaturation:
        masterValues.saturation = value;
        break;
    default:
        // The ids of the corners follow one another, so the offset from the first is the index of
        // the corner; a negative offset means the id lies outside the run.
        if (const auto x = offsetIn (id, MessageId::SetPerspectiveX, kMessageCorners); x >= 0)
            masterValues.perspectiveX[static_cast<size_t> (x)] = value;
        else if (const auto y = offsetIn (id, MessageId::SetPerspectiveY, kMessageCorners); y >= 0)
            masterValues.perspectiveY[static_cast<size_t> (y)] = value;
        break;
    }
}

bool SamplerCoreRenderTree::handleMessage (const ControlMessage& message)
{
    // Each message, even one that is then turned away, first frees what has been handed in for
    // deletion.
    deleteDeferred();
    const auto id = message.getId();
    if (!isWithin (id, kFirstMessageId, kLastMessageId) || isUnassigned (id))
        return false;
    // The groups tested from here to the sharing messages are complete in themselves: their
    // handler decides whether a frame is needed, and nothing below runs for them.
    if (SamplerSlots::handles (id))
        return slots->handleMessage (message);
    if (isWithin (id, MessageId::SetRecordFolder, MessageId::StopRecording))
        return applyRecordingMessage (message);
    if (isWithin (id, MessageId::SetTitlerImageVisible, MessageId::SetTitlerTextMargin2))
        return applyTitlerMessage (message);
    if (id == MessageId::StartScreenSharing || id == MessageId::StopScreenSharing)
        return applySharingMessage (id);
    if (id == MessageId::ExtractImage)
    {
        // The request is shared with its caller, who may have given up: it skips itself then.
        if (auto* request = dynamic_cast<ArtworkRequest*> (message.getValue2().getObject()))
            request->fulfil();
        return false;
    }
    // The master's values are stored before they are applied, so getMasterValues gives them even
    // while there is no mixer plane.
    if (id == MessageId::SetAlpha || isWithin (id, MessageId::SetHue, MessageId::SetSaturation) ||
        offsetIn (id, MessageId::SetPerspectiveX, 2 * kMessageCorners) >= 0)
        storeMasterValue (message);
    if (id == MessageId::SetTransition)
    {
        // Text is a transition URI and is applied at once. A number waits for
        // selectPendingTransition, where a later one replaces an earlier one, and a void value
        // does nothing.
        const auto& value = message.getValue0();
        if (value.isString())
            applyTransitionUri (value.toString());
        else if (!value.isVoid())
        {
            pendingTransition = static_cast<int> (value);
            transitionPending = true;
        }
    }
    else if (isWithin (id, MessageId::SetAlpha, MessageId::SetBlendMode) ||
             columnOf (id, MessageId::SetColumnColour) >= 0)
        applyPictureMessage (message);
    else if (isWithin (id, MessageId::SetFxTiming, MessageId::SetFxValue2))
        applyFxMessage (message);
    // The answer depends on the id alone: the results of the picture and effect handlers are not
    // used, so a message that found no mixer plane can still ask for a frame.
    return !answersNoFrame (id);
}

namespace
{
    /** The moment a recording message carries (milliseconds since 1970), or a null time. */
    juce::Time momentOf (const ControlMessage& message)
    {
        // A void value gives the null time, while 1000 gives the moment one second into 1970.
        const auto& ms = message.getValue0();
        return ms.isVoid() ? juce::Time() : juce::Time (static_cast<juce::int64> (ms));
    }
} // namespace

bool SamplerCoreRenderTree::applyRecordingMessage (const ControlMessage& message)
{
    // The three settings return false because they change nothing that is drawn; preparing,
    // starting and stopping ask for a frame.
    switch (message.getId())
    {
    case MessageId::SetRecordFolder:
        recording->setFolder (message.getValue0().toString());
        return false;
    case MessageId::SetRecordFileName:
        recording->setFileNamePattern (message.getValue0().toString());
        return false;
    case MessageId::SetRecordTags:
        recording->setAudioFiles (message.getValue0().toString());
        return false;
    case MessageId::PrepareRecording:
        recording->prepare (1);
        return true;
    case MessageId::StartRecording:
        recording->start (1, momentOf (message));
        return true;
    // handleMessage passes on ids from SetRecordFolder to StopRecording, so one in that range
    // without its own case ends the recording.
    default:
        recording->stop (momentOf (message));
        return true;
    }
}

bool SamplerCoreRenderTree::applySharingMessage (MessageId id)
{
    if (id == MessageId::StartScreenSharing)
    {
        // Just the wish is noted here and no server is started. With the feature switched off the
        // message has no effect.
        if (screenSharingFeature.load())
            sharingRequested.store (true);
        return true;
    }
    // The request goes even where no sharing service was set up, so that none set up later publishes.
    if (sharingRequested.exchange (false))
        stopSharingServer();
    return true;
}

bool SamplerCoreRenderTree::isSharingToClients() const
{
    // The request is tested first, so the service is not looked up without one. All four
    // conditions on the service must hold as well: a server that nobody reads from does not keep
    // the passes drawing.
    if (!sharingRequested.load())
        return false;
    const auto* sharing = VideoOutputSharingInterface::getCurrent();
    return sharing != nullptr && sharing->isInitialised() && sharing->hasServer() && sharing->hasClients();
}

void SamplerCoreRenderTree::stopSharingServer()
{
    // The request flag is left alone here: applySharingMessage has already lowered it, while
    // teardown needs it to stay up.
    auto* sharing = VideoOutputSharingInterface::getCurrent();
    if (sharing != nullptr && sharing->isInitialised())
        sharing->stopServer();
}

bool SamplerCoreRenderTree::applyPictureMessage (const ControlMessage& message)
{
    if (mixerPlane == nullptr)
        return false;
    const auto id = message.getId();
    const auto suffix = suffixOf (message.getTarget());
    const std::array<const juce::var*, 4> values{&message.getValue0(), &message.getValue1(),
                                                 &message.getValue2(), &message.getValue3()};
    // Returns a copy of the message's value; the index is not tested and must be 0 to 3.
    const auto value = [&values] (int index) { return *values[static_cast<size_t> (index)]; };
    if (const auto column = columnOf (id, MessageId::SetColumnColour); column >= 0)
    {
        // The message holds contrast, brightness, saturation and hue in that order, which is why
        // the hue is read from the last value. They go to the mixer's own uniforms, not to the
        // picture control.
        const auto letter = suffixOf (column);
        setMixerValue ("hue" + letter, hueOf (value (3)));
        setMixerValue ("contrast" + letter, gainOf (value (0)));
        setMixerValue ("brightness" + letter, gainOf (value (1)));
        setMixerValue ("saturation" + letter, gainOf (value (2)));
        return true;
    }
    if (const auto corner = offsetIn (id, MessageId::SetPerspectiveX, 2 * kMessageCorners); corner >= 0)
    {
        // The ids run through the X corners and then the Y corners: offset 0 gives perspectiveX0
        // and offset kMessageCorners gives perspectiveY0.
        const auto axis = corner < kMessageCorners ? "perspectiveX" : "perspectiveY";
        fxBox->setNamedParameter (kPictureControlModel, axis + juce::String (corner % kMessageCorners),
                                  static_cast<float> (value (0)));
        return true;
    }
    switch (id)
    {
    // Alpha goes through setMixerValue, so it is remembered for the next transition program. The
    // colour messages below go to the effect box instead, which a change of program does not
    // replace.
    case MessageId::SetAlpha:
        if (suffix.isNotEmpty())
            setMixerValue ("alpha" + suffix, static_cast<float> (value (0)));
        break;
    case MessageId::SetChannelMuted:
        setMixerMuted (message.getTarget(), static_cast<bool> (value (0)));
        break;
    case MessageId::SetHue:
        if (suffix.isNotEmpty())
            fxBox->setNamedParameter (kPictureControlModel, "hue" + suffix, hueOf (value (0)));
        break;
    case MessageId::SetContrast:
    case MessageId::SetBrightness:
    case MessageId::SetSaturation:
        if (suffix.isNotEmpty())
        {
            // The index is the distance of the id from SetContrast, so the names must stay in the
            // same order as those three ids.
            const char* stems[] = {"contrast", "brightness", "saturation"};
            fxBox->setNamedParameter (kPictureControlModel,
                                      stems[offsetIn (id, MessageId::SetContrast, 3)] + suffix,
                                      gainOf (value (0)));
        }
        break;
    case MessageId::SetGridSize:
        setMixerValue ("inputXCount", static_cast<float> (value (0)));
        setMixerValue ("inputYCount", static_cast<float> (value (1)));
        break;
    case MessageId::SetBlendMode:
    {
        // The channel comes from the first value and not from the target, with -1 for the master.
        // The mode loses its fraction on the way: 2.7 is sent as 2.
        const auto channel = suffixOf (static_cast<int> (value (0)));
        if (channel.isNotEmpty())
            setMixerValue ("blendMode" + channel, static_cast<float> (static_cast<int> (value (1))));
        break;
    }
    default:
        return false;
    }
    return true;
}

bool SamplerCoreRenderTree::applyFxMessage (const ControlMessage& message)
{
    const auto model = message.getTarget();
    const auto& value = message.getValue0();
    switch (message.getId())
    {
    case MessageId::SetFxTiming:
    {
        const auto bar = static_cast<double> (value), cycle = static_cast<double> (message.getValue1());
        {
            // One lock covers both phases, so getFxTiming returns a pair from the same message. It
            // is released before the effect box is called.
            const std::lock_guard<std::mutex> hold (valuesMutex);
            beatPhase = bar;
            fourBarPhase = cycle;
        }
        fxBox->setClocks (bar, cycle);
        break;
    }
    case MessageId::SetFxEnabled:
        fxBox->setEnabled (model, static_cast<bool> (value));
        break;
    case MessageId::SelectFx:
        fxBox->selectFx (model, static_cast<int> (value));
        break;
    case MessageId::SetFxRoute:
    {
        const auto target = static_cast<int> (value);
        // A route of -1 is taken as target 0, under which setUpScene registered the mixer plane.
        fxBox->setTarget (model, target == -1 ? 0 : target);
        break;
    }
    case MessageId::SetFxValue1:
        fxBox->setIntensity (model, static_cast<double> (value));
        break;
    case MessageId::SetFxValue2:
        fxBox->setParameter (model, static_cast<double> (value));
        break;
    default:
        return false;
    }
    return true;
}

bool SamplerCoreRenderTree::selectPendingTransition()
{
    // The exchange comes first, so the flag is lowered even without a registrar, and that choice
    // is then dropped instead of waiting for one.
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
    // The pointer is taken by reference and set to null at the end, so a second call does nothing.
    if (scene == nullptr || root == nullptr)
        return;
    // The listener is removed while both the scene and the overlay system still exist; teardown
    // resets the overlay system after the last scene.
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
        // The viewports die with their window, so the guard must let go of them before the window
        // is destroyed.
        for (auto* viewport : {output.backgroundViewport, output.mainViewport})
            viewportGuard.unwatch (viewport);
        root->destroyRenderTarget (output.window);
        // Ogre leaves the GL child it made inside the view; the view may be shown again without us.
        x11.destroyChild (output.view, output.ogreChild);
    }
    // The view itself is not cleared, so createOutputWindows can make a window in it again after a
    // restart.
    output.window = nullptr;
    output.ogreChild = 0;
    output.backgroundViewport = nullptr;
    output.mainViewport = nullptr;
    output.camera = nullptr;
    destroyScene (output.scene);
}

void SamplerCoreRenderTree::teardown()
{
    // With the timers stopped first, none of them is left to ask for a redraw while the parts
    // below are taken away.
    stopTimer (windowTimer);
    stopTimer (redrawTimer);
    stopTimer (ratioTimer);
    // The titler layers go while the overlay system they were built on still exists.
    imageLayer.reset();
    textLayer.reset();
    fxBox->clearTargets();
    mixerScene.store (false);
    recording->releaseAll();
    slots->releaseAll();
    // Runs after both releases, so anything they handed in for deletion goes now, while the
    // windows and their GL contexts still exist.
    deleteDeferred();
    // A plane takes itself off its viewports and destroys its node in the scene, so the planes
    // must go before destroyOutput removes both.
    mixerPlane.reset();
    previewPlane.reset();
    // The sharing server lives on this run's GL context; the request stays for the next run.
    if (sharingRequested.load())
        stopSharingServer();
    // The first window holds Ogre's main GL context: the others must go before it.
    for (auto it = outputs.rbegin(); it != outputs.rend(); ++it)
        destroyOutput (*it);
    if (hiddenWindow != nullptr && root != nullptr)
        root->destroyRenderTarget (hiddenWindow);
    hiddenWindow = nullptr;
    backgroundCamera = nullptr;
    destroyScene (backgroundScene);
    root = nullptr;
    overlaySystem.reset();
    // destroyOutput removes Ogre's child windows over this connection, so it is closed only after
    // the last output.
    x11.close();
    frameRate.store (0.0f);
}

void SamplerCoreRenderTree::frameEnded()
{
    // The rate is that of the first active window, and stays 0 when none is active.
    float fps = 0.0f;
    for (const auto& output : outputs)
        if (output.window != nullptr && output.window->isActive())
        {
            fps = output.window->getStatistics().avgFPS;
            break;
        }
    frameRate.store (fps);
    framesEnded.fetch_add (1);
    // The recording takes its turn before the hook, so the hook meets a tree whose recorder has
    // already dealt with this frame.
    recording->afterRender();
    if (frameHook)
        frameHook (*this);
}

bool SamplerCoreRenderTree::loadSlot (int slot, const juce::String& path, juce::uint8 flagA,
                                      juce::uint8 flagB)
{
    if (slot < 0 || slot >= slotCount)
        return false;
    // A loader that has been set replaces the usual way and receives both flags; without one, only
    // the first flag reaches the slots.
    if (!slotLoader)
        return slots->loadSlotMedia (slot, path, flagA != 0);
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
    // Without a master window the hidden one is asked, and with neither the context is null.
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
    // Drawn without a swap, so the finished picture is still in the back buffer when it is copied;
    // the swap comes after the copy.
    window->update (false);
    const auto width = static_cast<int> (window->getWidth());
    const auto height = static_cast<int> (window->getHeight());
    juce::Image image (juce::Image::ARGB, width, height, false);
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        Ogre::PixelBox box (static_cast<Ogre::uint32> (width), static_cast<Ogre::uint32> (height), 1,
                            Ogre::PF_BYTE_BGRA, pixels.data);
        // Ogre counts the row pitch in pixels and JUCE the line stride in bytes: 2560 bytes at 4
        // bytes a pixel make 640.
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
    // The areas are fetched before the lock is taken, so isWindowVisible waits only for the move
    // into the list.
    auto areas = vice::DisplayChangeWatcher::currentAreas();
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
            // The frame is copied under the lock and the window calls are made without it. A view
            // whose frame was never given is left where it is.
            const std::lock_guard<std::mutex> hold (frameMutex);
            if (!output.frameKnown)
                continue;
            frame = output.frame;
        }
        const auto window = static_cast<uint64_t> (reinterpret_cast<uintptr_t> (output.view));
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
    {
        // The first call may come early: the redraw waits for the rest of its delay.
        if (const auto left = vice::millisecondsLeftOfDelay (ratioRedrawAskedMs.load(), kRatioRedrawDelayMs);
            left > 0)
        {
            // Only the rest of the delay is set: when 400 of the 1000 milliseconds have passed,
            // the timer runs again for 600.
            startTimer (ratioTimer, left);
            break;
        }
        stopTimer (ratioTimer);
        requestRedraw();
        break;
    }
    case windowTimer:
        stopTimer (windowTimer);
        // The views are moved before the resize flag is raised, so a pass that sees the flag finds
        // them in their new places.
        placeViews();
        // Ogre belongs to the render thread: the next pass tells the windows through the resize flag.
        core.setResizePending();
        requestRedraw();
        core.outputReady();
        break;
    default:
        break;
    }
}

} // namespace video
