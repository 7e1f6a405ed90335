// Built outside the unity build: it looks at the output views through Xlib on a connection of its own.
#include "video/core/Core.h"
#include "video/recording/Recorder.h"
#include "video/tests/support/TopWindow.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/HeavyWeightWindowComponent.h"

#include <OGRE/OgreException.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

namespace
{

using testing_support::waitUntil;
using testing_support::waitUntilWithoutMessageLoop;
using video::ControlMessage;
using video::Core;
using Rect = juce::Rectangle<int>;
using namespace std::chrono_literals;

// A connection of the test's own, for looking at the children Ogre makes in the views.
struct TestDisplay
{
    // A null name makes Xlib take the display from the DISPLAY environment variable. The
    // connection belongs to this object and is closed with it.
    TestDisplay() : display (XOpenDisplay (nullptr)) {}
    ~TestDisplay() { XCloseDisplay (display); }
    // Asks the X server for the windows directly inside the view. Xlib allocates the list, so it
    // is copied into the vector and then handed back with XFree. A query that fails gives the same
    // empty vector as a view without children.
    std::vector<::Window> children (void* view)
    {
        ::Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;
        std::vector<::Window> result;
        if (XQueryTree (display, static_cast<::Window> (reinterpret_cast<uintptr_t> (view)), &root, &parent,
                        &list, &count) != 0)
            result.assign (list, list + count);
        if (list != nullptr)
            XFree (list);
        return result;
    }
    // Gives an empty rectangle unless the view has exactly one child, so comparing the result with
    // an expected size also checks that Ogre made one window there and not two. The position is
    // relative to the view, hence the 0, 0 the tests look for.
    Rect childGeometry (void* view)
    {
        const auto list = children (view);
        XWindowAttributes a{};
        if (list.size() != 1 || XGetWindowAttributes (display, list[0], &a) == 0)
            return {};
        return {a.x, a.y, a.width, a.height};
    }
    ::Display* display;
};

/** What the render thread saw of Ogre after a frame, and the pixels of a capture asked for. */
struct FrameWatch
{
    std::mutex mutex;
    std::vector<std::string> objects;
    juce::Image capture;
    // Set by the test and taken back by the hook with exchange, so one request leads to one
    // capture attempt and later frames do not pay for another.
    std::atomic<bool> captureWanted{false};

    // The hook keeps a pointer to this watch, so the watch has to outlive the frames of the tree
    // it is installed in. Ogre is queried inside the hook, and the test's thread sees just the
    // copies kept under the mutex.
    void install (video::SamplerCoreRenderTree& tree)
    {
        tree.setFrameHook (
            [this] (video::SamplerCoreRenderTree& t)
            {
                auto& root = Ogre::Root::getSingleton();
                std::vector<std::string> seen;
                for (const auto* name : {"Window0", "Window1"})
                    if (root.getRenderTarget (name) != nullptr)
                        seen.push_back (name);
                for (const auto* name : {"sceneManagerBackground", "sceneManager0", "sceneManager1"})
                    if (root.hasSceneManager (name))
                        seen.push_back (name);
                if (root.hasSceneManager ("sceneManagerBackground") &&
                    root.getSceneManager ("sceneManagerBackground")->hasCamera ("CameraBackground"))
                    seen.push_back ("CameraBackground");
                // A camera is looked for in both scenes and its name is added once for each scene
                // that has it. A camera present in both would therefore appear twice and make the
                // list longer than the eight names expected.
                for (const auto* name : {"Camera0", "Camera1"})
                    for (const auto* scene : {"sceneManager0", "sceneManager1"})
                        if (root.hasSceneManager (scene) && root.getSceneManager (scene)->hasCamera (name))
                            seen.push_back (name);
                // The lookups and the capture are done before the mutex is taken, so a test
                // polling the results waits for no more than the two assignments below.
                auto image = captureWanted.exchange (false) ? t.captureWindow (0) : juce::Image();
                const std::lock_guard<std::mutex> hold (mutex);
                objects = std::move (seen);
                // A frame without a capture leaves the last valid image in place, so a test that
                // polls slowly does not miss it.
                if (image.isValid())
                    capture = image;
            });
    }
    std::vector<std::string> seenObjects()
    {
        const std::lock_guard<std::mutex> hold (mutex);
        return objects;
    }
    // The image stays in the watch after this call: a test can poll until it is valid and then
    // call again to get it. A juce::Image is a counted reference, so the copy is cheap.
    juce::Image takeCapture()
    {
        const std::lock_guard<std::mutex> hold (mutex);
        return capture;
    }
};

/** Two heavy-weight components in a window, as the master and preview views of a core. */
struct Stage
{
    // The core is made resize locker and listener of both views before their native views exist,
    // so it is already attached when those are created. The native handles go to the core last,
    // because createNativeView() has to succeed before there is a handle to pass on.
    Stage()
    {
        for (auto* view : {&master, &preview})
        {
            window.addAndMakeVisible (*view);
            view->setResizeLocker (&core);
            view->addHeavyWeightListener (&core);
        }
        master.setBounds (10, 10, 320, 180);
        preview.setBounds (360, 10, 240, 135);
        EXPECT_TRUE (waitUntil ([this] { return window.isShowing(); }));
        EXPECT_TRUE (master.createNativeView());
        EXPECT_TRUE (preview.createNativeView());
        EXPECT_TRUE (core.setOutputWindows ({master.getNativeView(), preview.getNativeView()}));
    }
    // The core is stopped first, so that its thread no longer renders into the views while they
    // are detached from it. The views then let go of the core they were given as listener and
    // resize locker.
    ~Stage()
    {
        core.stop();
        for (auto* view : {&master, &preview})
        {
            view->removeHeavyWeightListener (&core);
            view->setResizeLocker (nullptr);
        }
    }
    // This wait runs the message loop, which the start-up needs: the output becomes ready through
    // a timer that fires there. Calling it from a place that blocks the loop would run into the
    // deadline.
    bool startAndWait()
    {
        core.start();
        // A guard against a hang: the software GL driver compiles the core's shaders slowly on a busy
        // machine.
        return waitUntil ([this] { return core.isRunning(); }, 120s);
    }
    // Lets the loop run the given number of passes.
    bool passes (int count)
    {
        // The target is relative to the passes already made: at 7 passes, a count of 3 waits for
        // 10. The comparison is >= because the loop goes on between two polls and may step over
        // the exact number.
        const auto target = core.getLoopPasses() + count;
        return waitUntil ([&] { return core.getLoopPasses() >= target; }, 60s);
    }

    // Declared first and so destroyed last: the window and the views, which are given pointers to
    // the core, are gone before it.
    Core core{64};
    video_testing::TopWindow window;
    vice::HeavyWeightWindowComponent master, preview;
    TestDisplay x;
};

/** Records the loads the render tree is asked for. */
struct LoadJournal
{
    std::mutex mutex;
    std::vector<std::pair<int, juce::String>> loads;

    // Takes the place of the tree's own loader and reports success for whatever it is asked, so
    // the paths in a test need not name real files. The loader keeps a pointer to the journal.
    void install (video::SamplerCoreRenderTree& tree)
    {
        tree.setSlotLoader (
            [this] (int slot, const juce::String& path, juce::uint8, juce::uint8)
            {
                const std::lock_guard<std::mutex> hold (mutex);
                loads.emplace_back (slot, path);
                return true;
            });
    }
    // Empties the journal as it reads it, so each call gives the loads asked for since the one
    // before.
    std::vector<std::pair<int, juce::String>> take()
    {
        const std::lock_guard<std::mutex> hold (mutex);
        return std::exchange (loads, {});
    }
};

// Counts the notices instead of setting a flag, so that a test can tell one from several. The
// counter is atomic, so the notice and the check may happen on different threads.
struct OutputListener final : video::CoreListener
{
    void coreOutputReady() override { ++heard; }
    std::atomic<int> heard{0};
};

} // namespace

// Follows one core from start to stop, with the views checked from the outside over a second X
// connection and Ogre's objects checked from inside the frame hook.
TEST (Core, StartBuildsTheScenesFillsEachViewFollowsAResizeAndLeavesNothingBehind)
{
    // The core's hook and listener list hold these: they outlive it, however the test ends.
    FrameWatch watch;
    OutputListener listener;
    Stage stage;
    // Installed before the start, so the hook is there from the first frame on.
    watch.install (stage.core.getRenderTree());
    stage.core.addListener (&listener);
    ASSERT_TRUE (stage.startAndWait());
    EXPECT_TRUE (stage.core.isInFrameLoop());
    EXPECT_EQ (listener.heard.load(), 1);

    // Eight names: two windows, three scene managers, the background camera and one camera for
    // each of the two scenes. The wait comes first because the list is filled by a frame and may
    // still be empty here.
    ASSERT_TRUE (waitUntil ([&] { return watch.seenObjects().size() == 8; }));
    EXPECT_EQ (watch.seenObjects(),
               (std::vector<std::string>{"Window0", "Window1", "sceneManagerBackground", "sceneManager0",
                                         "sceneManager1", "CameraBackground", "Camera0", "Camera1"}));
    auto* masterView = stage.master.getNativeView();
    auto* previewView = stage.preview.getNativeView();
    EXPECT_EQ (stage.x.childGeometry (masterView), Rect (0, 0, 320, 180));
    EXPECT_EQ (stage.x.childGeometry (previewView), Rect (0, 0, 240, 135));

    stage.master.setSize (200, 100);
    EXPECT_TRUE (waitUntil ([&] { return stage.x.childGeometry (masterView) == Rect (0, 0, 200, 100); }));

    // The passes let the loop draw at the new size before the capture is asked for; an image from
    // an earlier frame would measure 320 by 180 and fail the bounds check.
    ASSERT_TRUE (stage.passes (3));
    watch.captureWanted = true;
    ASSERT_TRUE (waitUntil ([&] { return watch.takeCapture().isValid(); }));
    const auto image = watch.takeCapture();
    EXPECT_EQ (image.getBounds(), Rect (0, 0, 200, 100));
    // The mix of eight inactive inputs: black (its alpha is the mix's own, which the view does not show).
    EXPECT_EQ (image.getPixelAt (0, 0).withAlpha ((juce::uint8)255), juce::Colour (0xff000000));
    // The last pixel of a 200 by 100 image: together with the first one it shows that the mix
    // reaches both opposite corners.
    EXPECT_EQ (image.getPixelAt (199, 99).withAlpha ((juce::uint8)255), juce::Colour (0xff000000));

    stage.core.stop();
    EXPECT_FALSE (stage.core.isRunning());
    EXPECT_TRUE (stage.x.children (masterView).empty());
    EXPECT_TRUE (stage.x.children (previewView).empty());
    stage.core.removeListener (&listener);
}

TEST (Core, PostedMessagesAreTakenWithinAPassAndSynchronousPostersWoken)
{
    Stage stage;
    ASSERT_TRUE (stage.startAndWait());
    // The loop takes the effect selection the core's data sources queued at construction first.
    ASSERT_TRUE (stage.passes (2));
    juce::WaitableEvent handled;
    ControlMessage request (80, video::MessageId::ExtractImage, "clip.mov", 0.0, 0);
    request.setWaitEvent (&handled);
    // Counted while the request itself is alive, so it is included. When the number is back at
    // this value, whatever was kept of the posted message has been destroyed, which a woken poster
    // alone does not prove.
    const auto before = ControlMessage::getInstanceCount();
    stage.core.postMessage (request);
    EXPECT_TRUE (handled.wait ((int)testing_support::scaledDeadline (std::chrono::seconds (5)).count()));
    EXPECT_TRUE (waitUntil ([&] { return ControlMessage::getInstanceCount() == before; }));

    // Read before the post, so that a frame ending right after it already counts as the answer to
    // the redraw.
    const auto frames = stage.core.getRenderTree().getFramesEnded();
    stage.core.postMessage (ControlMessage (0, video::MessageId::Redraw));
    EXPECT_TRUE (waitUntil ([&] { return stage.core.getRenderTree().getFramesEnded() > frames; }));
    EXPECT_TRUE (waitUntil ([&] { return ControlMessage::getInstanceCount() == before; }));
}

TEST (Core, LoadsBeforeAStartReplayEachSlotsLastAndARestartLoadsTheSameMediaAgain)
{
    LoadJournal journal; // outlives the core that calls it
    Stage stage;
    journal.install (stage.core.getRenderTree());
    // Its address serves as the identity of the media; the value is not used.
    int media = 0;
    stage.core.loadSlot (5, "a.mov", &media, 0, 1);
    stage.core.loadSlot (2, "b.mov", &media, 0, 1);
    stage.core.loadSlot (5, "c.mov", &media, 0, 1);
    ASSERT_TRUE (stage.startAndWait());
    using Loads = std::vector<std::pair<int, juce::String>>;
    // Slot 5 was given a.mov and then c.mov before the start, and just c.mov reaches the loader.
    // Slot 2 comes first in the journal.
    EXPECT_EQ (journal.take(), (Loads{{2, "b.mov"}, {5, "c.mov"}}));

    EXPECT_FALSE (stage.core.loadSlot (5, "c.mov", &media, 0, 1)) << "same path and identity";
    EXPECT_TRUE (stage.core.loadSlot (5, "c.mov", nullptr, 0, 1)) << "another identity";
    EXPECT_TRUE (stage.core.loadSlot (3, "fx.glsl", &media, 0, 1));
    EXPECT_TRUE (stage.core.loadSlot (3, "fx.glsl", &media, 0, 1)) << "shaders load every time";
    // The refused call left no entry: four calls, three loads. The result of loadSlot and the
    // journal have to agree.
    EXPECT_EQ (journal.take(), (Loads{{5, "c.mov"}, {3, "fx.glsl"}, {3, "fx.glsl"}}));

    stage.core.stop();
    ASSERT_TRUE (stage.startAndWait());
    // The path and the null identity are the ones slot 5 was last loaded with, so it is the
    // restart that makes this load count as new.
    EXPECT_TRUE (stage.core.loadSlot (5, "c.mov", nullptr, 0, 1)) << "the last run's sources are gone";
}

TEST (Core, AnOldOpenGlOrAFailingStepTearsDownAndTheNextStartWorks)
{
    struct Case
    {
        const char* name;
        Core::VersionProbe probe;
        // What isStartAllowed() reports once the failed start has ended: false after a version
        // that is too old, true after an Ogre exception.
        bool startAllowedAfter;
    };
    const Case cases[] = {
        {"OpenGL 1.4", [] { return std::make_pair (1, 4); }, false},
        {"Ogre throws",
         []() -> std::pair<int, int>
         { OGRE_EXCEPT (Ogre::Exception::ERR_RENDERINGAPI_ERROR, "no context", "probe"); },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Stage stage;
        stage.core.setVersionProbe (c.probe);
        std::ostringstream errors;
        // The start-up reports the old version on std::cerr, so its buffer is swapped for the
        // length of the start. It is put back before the ASSERT below, which may leave the test
        // while the stream is about to be destroyed.
        auto* const previous = std::cerr.rdbuf (errors.rdbuf());
        stage.core.start();
        // The end of the thread is waited for and not isRunning() turning false, since that is
        // false before the start has got anywhere as well.
        const auto ended = waitUntil ([&] { return !stage.core.isThreadRunning(); }, 30s);
        std::cerr.rdbuf (previous);
        ASSERT_TRUE (ended);
        EXPECT_FALSE (stage.core.isRunning());
        EXPECT_EQ (stage.core.isStartAllowed(), c.startAllowedAfter);
        if (!c.startAllowedAfter)
        {
            // rfind with position 0 can match at the very beginning and nowhere else, so this is a
            // test for a prefix; further output after it is accepted.
            EXPECT_TRUE (errors.str().rfind (
                             "Unsupported OpenGL Version (1.4).\nAt least OpenGL 2.0 is required.\n", 0) == 0)
                << errors.str();
        }
        EXPECT_TRUE (stage.x.children (stage.master.getNativeView()).empty());

        // The thread has already ended, but the stop is still part of the path back: after it, and
        // with the probe cleared, the same core has to start, even where isStartAllowed() was
        // false a moment ago.
        stage.core.stop();
        stage.core.setVersionProbe (nullptr);
        EXPECT_TRUE (stage.startAndWait());
    }
}

// Its address is what the test compares. Returning 0 also means that X errors arriving while it is
// installed are ignored, where Xlib's default handler would end the process.
int keptErrorHandler (Display*, XErrorEvent*)
{
    return 0;
}

// Views gone before the start (the window closed as the program quits): the start-up ends before Ogre is
// asked for windows in them (its failure would leave its half-made window and its own X error handler
// behind, the handler in the GL plug-in that the stop unloads).
TEST (Core, ViewsGoneBeforeTheStartLeaveTheProcesssXErrorHandlerAsItWas)
{
    TestDisplay x;
    std::vector<void*> views;
    for (int i = 0; i < 2; ++i)
    {
        const auto made =
            XCreateSimpleWindow (x.display, DefaultRootWindow (x.display), 0, 0, 64, 36, 0, 0, 0);
        // The number stays in the list although the window is gone, so the core is given handles
        // that look valid but name nothing.
        XDestroyWindow (x.display, made);
        views.push_back (reinterpret_cast<void*> (static_cast<uintptr_t> (made)));
    }
    // Xlib buffers its requests. The sync makes the server carry out the destruction now, so the
    // core, on another connection, cannot find the windows still there.
    XSync (x.display, False);

    // The handler is one setting for the whole process, not for a connection, so anything the core
    // installs would replace this one.
    auto* const before = XSetErrorHandler (keptErrorHandler);
    {
        Core core{64};
        EXPECT_TRUE (core.setOutputWindows (views));
        core.start();
        EXPECT_TRUE (waitUntil ([&] { return !core.isThreadRunning(); }, 30s));
        EXPECT_FALSE (core.isRunning());
        core.stop();
    }
    // XSetErrorHandler returns the handler it replaces, so one call restores the old one and tells
    // which was in force. The core's scope has closed by now, so its destruction is covered too.
    auto* const after = XSetErrorHandler (before);
    EXPECT_EQ (after, &keptErrorHandler);
}

TEST (Core, AStopDuringTheOutputWaitRendersAtMostOneWarmUpFrameAndNoLoop)
{
    Stage stage;
    // isInFrameLoop() turns true while the output is still awaited, before isRunning() does. That
    // gap is where the rest of this test takes place.
    stage.core.start();
    // Without the message loop timer 2 never fires, so the output never becomes ready.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return stage.core.isInFrameLoop(); }, 30s));
    juce::WaitableEvent handled;
    ControlMessage request (0, video::MessageId::PrepareRecording);
    request.setWaitEvent (&handled);
    // The core's data sources hand their start selections over through the message loop, which does not
    // run here: nothing of theirs is queued.
    const auto before = ControlMessage::getInstanceCount();
    stage.core.postMessage (request);
    EXPECT_TRUE (handled.wait (100)) << "a request made while the output is awaited is refused at once";
    stage.core.stop();
    // No wait is needed here, unlike in a running core: after the stop nothing of the request may
    // be left.
    EXPECT_EQ (ControlMessage::getInstanceCount(), before);
    EXPECT_FALSE (stage.core.isInFrameLoop());
    EXPECT_LE (stage.core.getRenderTree().getFramesEnded(), 2) << "the check's frame and one warm-up";
    EXPECT_EQ (stage.core.getLoopPasses(), 0);
    // This wait does run the message loop, so the same core gets past the output wait that was cut
    // short above.
    EXPECT_TRUE (stage.startAndWait());
}

TEST (Core, NoFrameIsDrawnWhileNoViewIsVisible)
{
    Stage stage;
    ASSERT_TRUE (stage.startAndWait());
    auto& tree = stage.core.getRenderTree();
    struct Case
    {
        const char* name;
        // Each undo restores what its apply changed, because the cases share one stage and the
        // next has to begin with both views visible.
        std::function<void()> apply, undo;
    };
    const Case cases[] = {
        {"hidden",
         [&]
         {
             stage.master.setVisible (false);
             stage.preview.setVisible (false);
         },
         [&]
         {
             stage.master.setVisible (true);
             stage.preview.setVisible (true);
         }},
        {"two pixels wide",
         [&]
         {
             stage.master.setSize (2, 180);
             stage.preview.setSize (2, 135);
         },
         [&]
         {
             stage.master.setSize (320, 180);
             stage.preview.setSize (240, 135);
         }},
        {"on no display", [&] { stage.window.setTopLeftPosition (10000, 10000); },
         [&] { stage.window.setTopLeftPosition (0, 0); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.apply();
        // Passes go on while no frame is drawn, so they serve as the clock. The first five let a
        // frame already under way finish; the next thirty must leave the frame count untouched.
        ASSERT_TRUE (stage.passes (5));
        const auto frames = tree.getFramesEnded();
        ASSERT_TRUE (stage.passes (30));
        EXPECT_EQ (tree.getFramesEnded(), frames);
        c.undo();
        // Read after the undo. More than five further frames are asked for, so that a single
        // redraw caused by the change does not pass for resumed drawing.
        const auto resumed = tree.getFramesEnded();
        EXPECT_TRUE (waitUntil ([&] { return tree.getFramesEnded() > resumed + 5; }));
    }
}

TEST (Core, WithoutViewsAHiddenWindowHoldsTheContext)
{
    // No output windows are set, yet the core has to reach the same running state as with views.
    Core core (64);
    core.start();
    EXPECT_TRUE (waitUntil ([&] { return core.isRunning(); }, 30s));
    EXPECT_TRUE (core.isInFrameLoop());
    core.stop();
    EXPECT_FALSE (core.isRunning());
}

TEST (Core, AStartHasTheRecordersFrameCacheWrittenBeforeAnyTake)
{
    testing_support::TempDirectory home;
    // Set before the cache path is asked for and before the core exists, so the file lands in the
    // temporary folder. Being declared after the folder, the variable is restored before the
    // folder is removed.
    const testing_support::ScopedEnvironmentVariable cacheHome ("XDG_CACHE_HOME",
                                                                home.getFolder().getFullPathName());
    const auto file = video::Recorder::getCacheFile();
    {
        Core core (64);
        core.start();
        // No recording is started and no message posted: the start alone has to bring the file to
        // its full size.
        EXPECT_TRUE (
            waitUntil ([&] { return file.getSize() >= (juce::int64)video::Recorder::kCacheBytes; }, 30s));
        core.stop();
    }
}

TEST (Core, ATransitionGivenByItsIndexIsSelectedFromTheRenderThread)
{
    Core core (64);
    EXPECT_EQ (core.getTransitionIndex(), 0);
    core.start();
    ASSERT_TRUE (waitUntil ([&] { return core.isRunning(); }, 30s));
    core.postMessage (ControlMessage (-1, video::MessageId::SetTransition, 3));
    EXPECT_TRUE (waitUntil ([&] { return core.getTransitionIndex() == 3; }));
    // The index -1 is not kept as given: 6 is read back. Waiting for 3 first shows that the change
    // comes from this message.
    core.postMessage (ControlMessage (-1, video::MessageId::SetTransition, -1));
    EXPECT_TRUE (waitUntil ([&] { return core.getTransitionIndex() == 6; }));
    core.postMessage (
        ControlMessage (-1, video::MessageId::SetTransition, "halvorn_sampler_transition_add/"));
    // Posted right behind the selection by name without a wait between them. The check passes once
    // the index has gone from 6 to 0.
    core.postMessage (ControlMessage (-1, video::MessageId::SetTransition, 9));
    EXPECT_TRUE (waitUntil ([&] { return core.getTransitionIndex() == 0; }));
    core.stop();
}

namespace
{
/** Posts synchronous messages one after another from a thread of its own until told to stop, each one
    waited for up to the guard; a wait that reaches it keeps the message's serial number. */
struct SynchronousPoster
{
    SynchronousPoster (Core& core, int first) : serial (first)
    {
        // Started in the constructor's body, when all members are initialised, including those
        // declared below, since the thread uses them at once.
        thread = std::thread (
            [this, &core]
            {
                static constexpr video::MessageId ids[] = {
                    video::MessageId::Redraw, video::MessageId::SetAlpha, video::MessageId::SetHue};
                while (posting.load())
                {
                    // The serial also picks the message. With the starts 0, 100000000 and
                    // 200000000 the first remainders by 3 are 1, 2 and 0, so the three posters
                    // begin with SetAlpha, SetHue and Redraw.
                    ++serial;
                    auto handled = std::make_unique<juce::WaitableEvent>();
                    ControlMessage message (0, ids[serial % 3], 1.0, serial);
                    message.setWaitEvent (handled.get());
                    core.postMessage (message);
                    if (handled->wait (30000))
                        continue;
                    // A late answer must still find the event: it is left to the queued message.
                    juce::ignoreUnused (handled.release());
                    const std::lock_guard<std::mutex> hold (mutex);
                    unanswered.push_back (serial);
                }
            });
    }
    ~SynchronousPoster() { finish(); }
    // Can be called more than once, as the destructor does after a test has called it: a joined
    // thread is no longer joinable. It may take as long as the wait in progress, up to 30 seconds.
    void finish()
    {
        posting.store (false);
        if (thread.joinable())
            thread.join();
    }
    std::string unansweredSerials()
    {
        const std::lock_guard<std::mutex> hold (mutex);
        std::ostringstream text;
        for (const auto s : unanswered)
            text << s << " ";
        return text.str();
    }

    // Changed by the poster's thread alone once that runs, so it needs no lock; other threads read
    // the copies in unanswered.
    int serial;
    std::atomic<bool> posting{true};
    std::mutex mutex;
    std::vector<int> unanswered;
    std::thread thread;
};
} // namespace

TEST (Core, EverySynchronousMessageIsAnsweredAcrossStopsAndStartsBesideABusyThread)
{
    Stage stage;
    std::atomic<bool> busy{true};
    std::thread spinner (
        [&]
        {
            // Volatile keeps the compiler from dropping the loop's work, so the thread really
            // competes for processor time.
            volatile double sink = 0.0;
            while (busy.load())
                sink = sink + 1.0;
        });
    {
        std::vector<std::unique_ptr<SynchronousPoster>> posters;
        // The starts lie far enough apart for a serial to tell its poster: 200000007 comes from
        // the third.
        for (int i = 0; i < 3; ++i)
            posters.push_back (std::make_unique<SynchronousPoster> (stage.core, i * 100000000));

        // Stops at every stage of a start: at once, in the output wait, and running.
        for (int cycle = 0; cycle < 50; ++cycle)
        {
            stage.core.start();
            // 0 stops at once, 1 in the output wait, 2 when running. Fifty cycles give 17, 17 and
            // 16 of them.
            const auto stage_ = cycle % 3;
            if (stage_ > 0)
            {
                EXPECT_TRUE (waitUntil (
                    [&] { return stage_ == 1 ? stage.core.isInFrameLoop() : stage.core.isRunning(); }, 30s));
            }
            stage.core.stop();
        }
        for (auto& poster : posters)
        {
            // The core is stopped by now, so messages posted from here on need an answer without a
            // render thread. Joining first also makes the list final before it is read.
            poster->finish();
            EXPECT_EQ (poster->unansweredSerials(), "") << "messages left waiting, by serial number";
        }
    }
    busy.store (false);
    spinner.join();
}

TEST (Core, ASynchronousMessageIsAnsweredWhenQueuedBeforeAStopPostedWhileStoppedOrDuringAStart)
{
    Stage stage;
    struct Case
    {
        const char* name;
        std::function<void (const ControlMessage&)> post;
    };
    const Case cases[] = {
        {"queued before the stop",
         [&] (const ControlMessage& message)
         {
             ASSERT_TRUE (stage.startAndWait());
             // The render thread's pass waits for the frame lock: the message stays queued meanwhile.
             std::thread stopper;
             {
                 const juce::ScopedLock frame (stage.core.getResizeMutex());
                 stage.core.postMessage (message);
                 // The stop gets a thread of its own because this one holds the frame lock until
                 // threadShouldExit() shows that the stop has been asked for. Stopping from here
                 // would wait for a render thread that waits for the lock.
                 stopper = std::thread ([&] { stage.core.stop(); });
                 EXPECT_TRUE (
                     waitUntilWithoutMessageLoop ([&] { return stage.core.threadShouldExit(); }, 30s));
             }
             // Joined after the lock's scope has closed, since the render thread needs the lock to
             // come to its end.
             stopper.join();
         }},
        {"posted while stopped",
         [&] (const ControlMessage& message)
         {
             stage.core.stop();
             stage.core.postMessage (message);
         }},
        {"posted during the start",
         [&] (const ControlMessage& message)
         {
             stage.core.start();
             stage.core.postMessage (message);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::WaitableEvent handled;
        ControlMessage message (0, video::MessageId::Redraw);
        message.setWaitEvent (&handled);
        // Includes the message itself, which lives until the end of the round, so the equality
        // after the stop means that no copy is left in the queue.
        const auto before = ControlMessage::getInstanceCount();
        c.post (message);
        EXPECT_TRUE (handled.wait ((int)testing_support::scaledDeadline (30s).count()));
        stage.core.stop();
        EXPECT_EQ (ControlMessage::getInstanceCount(), before);
    }
}
