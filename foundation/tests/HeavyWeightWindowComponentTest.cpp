// Built outside the unity build: it speaks Xlib, XTest and GLX on connections of its own.
#include "foundation/vice/HeavyWeightWindowComponent.h"
#include "foundation/vice/XEventQueueWaker.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace
{

using testing_support::waitUntil;
using Rect = juce::Rectangle<int>;

// Stands in for the render side's answer: a test sets ready to false to make the component hold a
// resize back, and to true to let it through.
struct Locker final : vice::HeavyWeightWindowComponentResizeLocker
{
    bool isReadyForResize() override { return ready.load(); }
    std::atomic<bool> ready{true};
};

// Keeps the notifications in the order they came, so a test can look at the last one or count
// them. lastView is filled by the visibility callback alone; a bounds change leaves it as it was.
struct Recorder final : vice::HeavyWeightListener
{
    void heavyWeightBoundsChanged (void*, int x, int y, int w, int h) override
    {
        bounds.push_back ({x, y, w, h});
    }
    void heavyWeightVisibilityChanged (void* view, bool visible) override
    {
        visibility.push_back (visible);
        lastView = view;
    }
    std::vector<Rect> bounds;
    std::vector<bool> visibility;
    void* lastView = nullptr;
};

// Turns the component's callbacks into values a test can wait on. downFlags starts at -1, which
// stands for "no press yet", because the flags of a real press are never negative.
struct Surface final : vice::HeavyWeightWindowComponent
{
    void nativeViewCreated (void*) override { ++created; }
    void mouseDown (const juce::MouseEvent& e) override { downFlags = e.mods.getRawFlags(); }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }
    int created = 0;
    int downFlags = -1;
    int ups = 0;
};

struct TopWindow final : juce::Component
{
    // addToDesktop creates the peer, so handle() has a window to return as soon as the constructor
    // is done. Opacity is set before that, because JUCE picks the kind of native window from it.
    explicit TopWindow (Rect area = {0, 0, 500, 400})
    {
        setBounds (area);
        setOpaque (true);
        addToDesktop (0);
        setVisible (true);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    ::Window handle()
    {
        return static_cast<::Window> (reinterpret_cast<uintptr_t> (getPeer()->getNativeHandle()));
    }
};

// A connection of the test's own, for looking at what the server holds.
struct TestDisplay
{
    // A second connection sees just what the component's connection has already sent to the
    // server. An expectation placed straight after setBounds, with no wait, therefore also needs
    // the component to have flushed its request.
    TestDisplay() : display (XOpenDisplay (nullptr)) {}
    ~TestDisplay()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    ::Window parentOf (void* view)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // A failed query returns 0, which is no window's id, so comparing it with a real handle
        // fails. The child list belongs to the caller and is null when there are no children,
        // hence the check before XFree.
        if (XQueryTree (display, asWindow (view), &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree (children);
        return parent;
    }
    unsigned int childCount (::Window window)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        XQueryTree (display, window, &root, &parent, &children, &count);
        if (children != nullptr)
            XFree (children);
        return count;
    }
    bool attributes (void* view, XWindowAttributes& out)
    {
        return XGetWindowAttributes (display, asWindow (view), &out) != 0;
    }
    static ::Window asWindow (void* view)
    {
        return static_cast<::Window> (reinterpret_cast<uintptr_t> (view));
    }
    // X gives the position relative to the parent window, so for a child of the top window it
    // compares directly with the component's position inside that window. A failed query gives an
    // empty rectangle.
    Rect geometry (void* view)
    {
        XWindowAttributes a{};
        if (!attributes (view, a))
            return {};
        return {a.x, a.y, a.width, a.height};
    }
    bool mapped (void* view)
    {
        XWindowAttributes a{};
        // IsUnviewable counts as mapped too: the window itself is mapped then, but one of its
        // ancestors is not.
        return attributes (view, a) && a.map_state != IsUnmapped;
    }
    ::Display* display;
};

// Members are destroyed in reverse order: the waker goes first, then the test's connection and the
// locker, then the surface, and the window last. The locker dies before the surface that points to
// it, which is why the destructor takes it away from the surface first.
struct Scene
{
    Scene()
    {
        window.addAndMakeVisible (surface);
        surface.setBounds (50, 40, 320, 180);
        surface.setResizeLocker (&locker);
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE (waitUntil ([this] { return window.isShowing(); }));
        waker.emplace();
    }
    ~Scene() { surface.setResizeLocker (nullptr); }

    TopWindow window;
    Surface surface;
    Locker locker;
    TestDisplay x;
    // As in the program: a button event that another X call of the process (the native child's, on the
    // framework's connection) read off the socket would wait in Xlib's queue until the next event.
    std::optional<vice::XEventQueueWaker> waker;
};

// Xlib takes a plain function as its error handler, one for the whole process, so the handlers
// here cannot capture anything and count into variables at namespace scope.
std::atomic<int> errorsSeen{0};

// While it is installed, an X error is counted instead of reaching Xlib's default handler, which
// would end the process. Xlib ignores the returned value.
int countingErrorHandler (::Display*, XErrorEvent*)
{
    ++errorsSeen;
    return 0;
}

std::atomic<int> badColormaps{0};

int colormapErrorHandler (::Display*, XErrorEvent* error)
{
    // BadColor is the server's answer to a colormap id it does not know; other errors are
    // swallowed without being counted.
    if (error->error_code == BadColor)
        ++badColormaps;
    return 0;
}

} // namespace

// Collects the colormap of 21 native windows, 20 destroyed by their component and one destroyed
// along with its parent, then asks the server about each id. The test passes when all 21 queries
// fail.
TEST (HeavyWeightWindowComponent, EveryNativeWindowsColormapIsFreedWithIt)
{
    TestDisplay x;
    std::vector<::Colormap> made;
    {
        TopWindow window;
        ASSERT_TRUE (waitUntil ([&] { return window.isShowing(); }));

        for (int i = 0; i < 20; ++i)
        {
            Surface surface;
            window.addAndMakeVisible (surface);
            surface.setBounds (10, 10, 40, 30);
            ASSERT_TRUE (surface.createNativeView());
            XWindowAttributes a{};
            ASSERT_TRUE (x.attributes (surface.getNativeView(), a));
            made.push_back (a.colormap);
        }

        // One more that X destroys with its window before the component goes.
        auto doomed = std::make_unique<TopWindow>();
        // A colormap is a resource of its own in X and outlives the window that used it. When
        // doomed goes, the server destroys the child window but keeps the colormap, so it is left
        // to the destructor of last, which runs at the end of this block, to free it.
        Surface last;
        doomed->addAndMakeVisible (last);
        last.setBounds (0, 0, 40, 30);
        ASSERT_TRUE (waitUntil ([&] { return doomed->isShowing(); }));
        ASSERT_TRUE (last.createNativeView());
        XWindowAttributes a{};
        ASSERT_TRUE (x.attributes (last.getNativeView(), a));
        made.push_back (a.colormap);
        doomed.reset();
    }

    // A freed colormap is unknown to the server: asking about it is an error.
    auto* previousHandler = XSetErrorHandler (colormapErrorHandler);
    badColormaps = 0;

    for (auto colormap : made)
    {
        XColor colour{};
        XQueryColor (x.display, colormap, &colour);
    }

    // Errors still on their way must arrive while the counting handler is in place, so the sync
    // comes before the old handler is put back.
    XSync (x.display, False);
    XSetErrorHandler (previousHandler);
    EXPECT_EQ (badColormaps.load(), static_cast<int> (made.size()));
}

TEST (HeavyWeightWindowComponent, CreatesAMappedChildOfThePeersWindowOverTheComponent)
{
    Scene scene;
    ASSERT_TRUE (scene.surface.createNativeView());
    EXPECT_EQ (scene.surface.created, 1);
    // A newly created window counts as a pending resize, which tells a render thread to read the
    // size before its first frame.
    EXPECT_TRUE (scene.locker.isResizePending());
    EXPECT_TRUE (scene.surface.hasTopLevelWatcher());

    auto* view = scene.surface.getNativeView();
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (scene.x.parentOf (view), scene.window.handle());
    EXPECT_EQ (scene.x.geometry (view), Rect (50, 40, 320, 180));
    EXPECT_TRUE (scene.x.mapped (view));
    EXPECT_TRUE (scene.surface.attachNativeView());
    EXPECT_EQ (scene.x.childCount (scene.window.handle()), 1u) << "attaching again adds nothing";
}

// Follows one native window through a resize, a new parent component, a move of that parent, an
// empty size, and hiding and showing. The view pointer is fetched once and used to the end, so the
// test also relies on the window not being replaced on the way.
TEST (HeavyWeightWindowComponent, MovesResizesAndVisibilityFollowTheComponentAndItsParents)
{
    Scene scene;
    Recorder recorder;
    scene.surface.addHeavyWeightListener (&recorder);
    ASSERT_TRUE (scene.surface.createNativeView());
    auto* view = scene.surface.getNativeView();

    scene.surface.setBounds (60, 70, 200, 100);
    EXPECT_EQ (scene.x.geometry (view), Rect (60, 70, 200, 100));
    ASSERT_FALSE (recorder.bounds.empty());
    EXPECT_EQ (recorder.bounds.back(), Rect (60, 70, 200, 100));

    // Declared after the scene, so it is destroyed before it. The surface is then a child without
    // a parent, which JUCE allows, since the holder does not own it.
    juce::Component holder;
    scene.window.addAndMakeVisible (holder);
    holder.setBounds (10, 20, 400, 300);
    holder.addAndMakeVisible (scene.surface);
    scene.surface.setBounds (5, 5, 100, 50);
    // Changing the parent component may leave the child to be attached again later, so this runs
    // messages until it sits in the top window and nothing is left to attach.
    ASSERT_TRUE (waitUntil (
        [&] { return scene.x.parentOf (view) == scene.window.handle() && !scene.surface.needsAttaching(); }));
    // The holder moves from (10, 20) to (30, 40) with the surface at (5, 5) inside it, so the
    // native child has to go from (15, 25) to (35, 45), although the surface's own bounds do not
    // change.
    holder.setTopLeftPosition (30, 40);
    EXPECT_EQ (scene.x.geometry (view), Rect (35, 45, 100, 50)) << "a parent's move moves the child";

    // X refuses windows with a zero width or height, so an empty component cannot be passed on as
    // it is; the last good frame stays.
    scene.surface.setSize (0, 50);
    EXPECT_EQ (scene.x.geometry (view), Rect (35, 45, 100, 50)) << "a zero size keeps the frame";
    // Nothing in this test calls clearResized, so the component itself must have dropped the flag
    // that creation and the earlier moves raised.
    EXPECT_FALSE (scene.locker.isResizePending());

    scene.surface.setSize (100, 50);
    scene.surface.setVisible (false);
    EXPECT_FALSE (scene.x.mapped (view));
    ASSERT_FALSE (recorder.visibility.empty());
    EXPECT_FALSE (recorder.visibility.back());
    EXPECT_EQ (recorder.lastView, view);
    scene.surface.setVisible (true);
    EXPECT_TRUE (scene.x.mapped (view));
    EXPECT_TRUE (recorder.visibility.back());
    // The recorder is destroyed before the scene, so it has to leave the list while it is still
    // alive.
    scene.surface.removeHeavyWeightListener (&recorder);
}

TEST (HeavyWeightWindowComponent, WhileTheRenderSideIsNotReadyAMoveIsRetriedUntilItApplies)
{
    Scene scene;
    Recorder recorder;
    scene.surface.addHeavyWeightListener (&recorder);
    ASSERT_TRUE (scene.surface.createNativeView());
    auto* view = scene.surface.getNativeView();

    scene.locker.ready = false;
    // The timer can fire only when messages are dispatched, and none are until the waitUntil
    // below. The old geometry can therefore be checked here without racing against a retry.
    scene.surface.setTopLeftPosition (90, 80);
    EXPECT_TRUE (scene.surface.isTimerRunning());
    EXPECT_EQ (scene.x.geometry (view), Rect (50, 40, 320, 180));

    // Clearing the record first means that the single entry expected below comes from the retry
    // that succeeds, however many attempts were made.
    recorder.bounds.clear();
    scene.locker.ready = true;
    ASSERT_TRUE (waitUntil ([&] { return !scene.surface.isTimerRunning(); }));
    EXPECT_EQ (scene.x.geometry (view), Rect (90, 80, 320, 180));
    ASSERT_EQ (recorder.bounds.size(), 1u);
    EXPECT_EQ (recorder.bounds[0], Rect (90, 80, 320, 180));
    scene.surface.removeHeavyWeightListener (&recorder);
}

TEST (HeavyWeightWindowComponent, OffAnyWindowTheChildWaitsUnattachedUntilAPaintInAWindow)
{
    TestDisplay x;
    Surface surface;
    surface.setBounds (20, 30, 100, 60);
    // False means not attached, not that nothing was made: the native window exists, but as an
    // unmapped child of the root window.
    EXPECT_FALSE (surface.createNativeView());
    EXPECT_FALSE (surface.hasTopLevelWatcher());
    auto* view = surface.getNativeView();
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (x.parentOf (view), DefaultRootWindow (x.display));
    EXPECT_FALSE (x.mapped (view));

    TopWindow window;
    window.addAndMakeVisible (surface);
    ASSERT_TRUE (waitUntil ([&] { return x.parentOf (view) == window.handle(); }));
    EXPECT_EQ (x.geometry (view), Rect (20, 30, 100, 60));
    EXPECT_TRUE (x.mapped (view));
    // Still one creation: the waiting window was moved under the new parent instead of being
    // replaced by another.
    EXPECT_EQ (surface.created, 1);
    // The window was declared last and is destroyed first, so the surface is taken out while both
    // still exist.
    window.removeChildComponent (&surface);
}

TEST (HeavyWeightWindowComponent, ListenersAreKeptOnceAndCalledLastAddedFirst)
{
    Scene scene;
    std::vector<int> order;
    struct Listener final : vice::HeavyWeightListener
    {
        Listener (std::vector<int>& log, int tagToUse) : order (log), tag (tagToUse) {}
        void heavyWeightBoundsChanged (void*, int, int, int, int) override
        {
            order.push_back (tag);
            if (onCall)
                onCall();
        }
        void heavyWeightVisibilityChanged (void*, bool) override {}
        std::vector<int>& order;
        int tag;
        std::function<void()> onCall;
    };
    // second is added twice and a null is added as well, yet the first move logs exactly 3, 2, 1:
    // the duplicate and the null leave no trace. No native view was created, so listeners hear of
    // moves without one.
    Listener first (order, 1), second (order, 2), third (order, 3);
    scene.surface.addHeavyWeightListener (&first);
    scene.surface.addHeavyWeightListener (&second);
    scene.surface.addHeavyWeightListener (&second);
    scene.surface.addHeavyWeightListener (nullptr);
    scene.surface.addHeavyWeightListener (&third);

    scene.surface.setTopLeftPosition (51, 40);
    EXPECT_EQ (order, (std::vector<int>{3, 2, 1}));

    order.clear();
    // The listener called first removes itself and the next one in line while the round is still
    // going. second must then be skipped and first still reached, giving 3, 1; an iteration that
    // ignores changes to the list would call second or miss first.
    third.onCall = [&]
    {
        scene.surface.removeHeavyWeightListener (&second);
        scene.surface.removeHeavyWeightListener (&third);
    };
    scene.surface.setTopLeftPosition (52, 40);
    EXPECT_EQ (order, (std::vector<int>{3, 1}));
    scene.surface.removeHeavyWeightListener (&first);
}

TEST (HeavyWeightWindowComponent, AClickOverTheChildReachesTheComponentUnderThatPoint)
{
    Scene scene;
    ASSERT_TRUE (scene.surface.createNativeView());
    ASSERT_TRUE (scene.x.mapped (scene.surface.getNativeView()));
    // XTest moves the pointer in root window coordinates, so the target is the centre of the
    // component on the screen, not within its window.
    const auto centre = scene.surface.getScreenBounds().getCentre();

    auto* d = scene.x.display;
    XTestFakeMotionEvent (d, DefaultScreen (d), centre.x, centre.y, 0);
    XTestFakeButtonEvent (d, 1, True, 0);
    // Without the flush the fake events could sit in this connection's output buffer while the
    // test waits for their effect.
    XFlush (d);
    // The wait has to come before the bit test: -1 has every bit set, so the check for 16 would
    // pass with no press at all.
    ASSERT_TRUE (waitUntil ([&] { return scene.surface.downFlags != -1; }));
    EXPECT_NE (scene.surface.downFlags & 16, 0) << "the left button while down";

    // The button state belongs to the X server, so a press without its release would still be held
    // down for whatever runs next.
    XTestFakeButtonEvent (d, 1, False, 0);
    XFlush (d);
    ASSERT_TRUE (waitUntil ([&] { return scene.surface.ups == 1; }));
    EXPECT_EQ (juce::ModifierKeys::currentModifiers.getRawFlags() & 16, 0) << "and clear after release";
}

// Moves one surface between two windows, then lets a window die with the child inside it. An error
// counter is active throughout, because a request that names a destroyed window makes the server
// answer with an error.
TEST (HeavyWeightWindowComponent, AnotherWindowTakesTheChildAndAClosedOneNeverLeavesADeadIdInUse)
{
    auto* previousHandler = XSetErrorHandler (countingErrorHandler);
    errorsSeen = 0;
    {
        TestDisplay x;
        Locker locker;
        Surface surface;
        surface.setResizeLocker (&locker);
        auto first = std::make_unique<TopWindow>();
        first->addAndMakeVisible (surface);
        surface.setBounds (10, 10, 100, 80);
        ASSERT_TRUE (waitUntil ([&] { return first->isShowing(); }));
        ASSERT_TRUE (surface.createNativeView());
        auto* view = surface.getNativeView();

        TopWindow second ({600, 0, 300, 300});
        ASSERT_TRUE (waitUntil ([&] { return second.isShowing(); }));
        second.addAndMakeVisible (surface);
        ASSERT_TRUE (waitUntil ([&] { return x.parentOf (view) == second.handle(); }));
        EXPECT_EQ (surface.created, 1);

        first->addAndMakeVisible (surface);
        ASSERT_TRUE (waitUntil ([&] { return x.parentOf (view) == first->handle(); }));
        // The component outlives this: the surface belongs to the test, and the dying window just
        // drops it from its children. What it holds now is the id of a window that no longer
        // exists.
        first.reset(); // X destroys the child with it

        // Set while the old native window is dead and no new one exists. The call must not reach
        // the dead id, and the new bounds have to turn up in the window created later.
        surface.setBounds (20, 20, 100, 80);
        second.addAndMakeVisible (surface);
        ASSERT_TRUE (waitUntil ([&] { return surface.created == 2; })) << "created again";
        auto* again = surface.getNativeView();
        ASSERT_TRUE (waitUntil ([&] { return x.parentOf (again) == second.handle(); }));
        EXPECT_EQ (x.geometry (again), Rect (20, 20, 100, 80));
        surface.setResizeLocker (nullptr);
        second.removeChildComponent (&surface);
        XSync (x.display, False);
        EXPECT_EQ (errorsSeen.load(), 0) << "no call reached a window that was gone";
    }
    XSetErrorHandler (previousHandler);
}

TEST (HeavyWeightWindowComponent, ARenderThreadFollowsTheResizeProtocolWhileTheComponentIsResized)
{
    Scene scene;
    ASSERT_TRUE (scene.surface.createNativeView());
    // Read before the thread starts, so the renderer works with a plain window id and never calls
    // the component.
    const auto child = TestDisplay::asWindow (scene.surface.getNativeView());

    std::atomic<bool> stop{false}, failed{false};
    std::atomic<int> frames{0};
    std::thread renderer (
        [&]
        {
            auto* d = XOpenDisplay (nullptr);
            XWindowAttributes attributes{};
            XGetWindowAttributes (d, child, &attributes);
            int count = 0;
            auto* configs = glXGetFBConfigs (d, DefaultScreen (d), &count);
            GLXFBConfig chosen = nullptr;
            for (int i = 0; i < count && chosen == nullptr; ++i)
            {
                int visualId = 0, drawable = 0;
                glXGetFBConfigAttrib (d, configs[i], GLX_VISUAL_ID, &visualId);
                glXGetFBConfigAttrib (d, configs[i], GLX_DRAWABLE_TYPE, &drawable);
                // A GLX context can be made current on a window only if its config matches the
                // visual the window was created with, so the choice goes by the child's visual id
                // and not by the first config in the list.
                if (static_cast<VisualID> (visualId) == XVisualIDFromVisual (attributes.visual) &&
                    (drawable & GLX_WINDOW_BIT))
                    chosen = configs[i];
            }
            auto context =
                chosen != nullptr ? glXCreateNewContext (d, chosen, GLX_RGBA_TYPE, nullptr, True) : nullptr;
            if (context == nullptr || !glXMakeContextCurrent (d, child, child, context))
            {
                // failed is set before stop, and the main thread's wait checks it, so a machine
                // without a usable config ends the wait at once. The loop is then skipped and the
                // clean-up below still runs.
                failed = true;
                stop = true;
            }

            while (!stop)
            {
                {
                    // Held for the whole frame, from reading the size to the finished swap, so a
                    // component that takes the same lock can change the window only between two
                    // frames.
                    const juce::ScopedLock frame (scene.locker.getResizeMutex());
                    if (scene.locker.isResizePending())
                    {
                        scene.locker.clearResized();
                        XGetWindowAttributes (d, child, &attributes);
                        glViewport (0, 0, attributes.width, attributes.height);
                        scene.locker.clearResized();
                    }
                    glClearColor (1.0f, 0.0f, 0.0f, 1.0f);
                    glClear (GL_COLOR_BUFFER_BIT);
                    glXSwapBuffers (d, child);
                    // Waits until the drawing is done, so that no GL work for the old size is
                    // still running when the lock is released.
                    glFinish();
                }
                ++frames;
                // Gives the message thread a chance at the mutex, which this loop would otherwise
                // take again almost at once.
                std::this_thread::yield();
            }

            if (context != nullptr)
            {
                // The context is released from this thread before it is destroyed, and both happen
                // before the connection they belong to is closed.
                glXMakeContextCurrent (d, None, None, nullptr);
                glXDestroyContext (d, context);
            }
            if (configs != nullptr)
                XFree (configs);
            XCloseDisplay (d);
        });

    // Grows the surface from 120 by 90 to 316 by 237 in 50 steps, running messages after each one
    // so that held-back resizes can be retried.
    for (int i = 0; i < 50; ++i)
    {
        scene.surface.setSize (120 + i * 4, 90 + i * 3);
        testing_support::drainMessages();
    }
    // The frame running at this moment may have started before the last resize. Waiting for at
    // least three more frames, with the flag clear, ensures that one was drawn entirely at the
    // final size.
    const auto seen = frames.load();
    EXPECT_TRUE (
        waitUntil ([&] { return failed || (!scene.locker.isResizePending() && frames > seen + 2); }));
    stop = true;
    // A std::thread that is still joinable when destroyed ends the process, so no ASSERT, which
    // would return early, may stand between starting the renderer and this join.
    renderer.join();
    ASSERT_FALSE (failed) << "no GLX context on the child";

    const auto size = scene.surface.getBounds();
    EXPECT_EQ (scene.x.geometry (scene.surface.getNativeView()).getWidth(), size.getWidth());
    // XGetImage fails if the rectangle reaches outside the window, so the width is compared before
    // the pixels are read.
    auto* image = XGetImage (scene.x.display, child, 0, 0, static_cast<unsigned> (size.getWidth()),
                             static_cast<unsigned> (size.getHeight()), AllPlanes, ZPixmap);
    ASSERT_NE (image, nullptr);
    int notRed = 0;
    // Samples every third pixel in both directions, 106 by 79 points at the final size. The mask
    // drops the bits above the 24 colour bits, whose content is not defined by the colour.
    for (int y = 0; y < size.getHeight(); y += 3)
        for (int x = 0; x < size.getWidth(); x += 3)
            notRed += (XGetPixel (image, x, y) & 0xffffff) == 0xff0000 ? 0 : 1;
    XDestroyImage (image);
    EXPECT_EQ (notRed, 0);
}

TEST (HeavyWeightWindowComponent, DestroyingTheChildTakesTheRenderThreadsLock)
{
    // Declared before the surface, so it outlives it and can be asked after the surface's
    // destruction.
    Locker locker;
    TopWindow window;
    {
        Surface surface;
        window.addAndMakeVisible (surface);
        surface.setBounds (0, 0, 50, 50);
        surface.setResizeLocker (&locker);
        ASSERT_TRUE (surface.createNativeView());
        // Creation raises the flag by itself, so it is lowered here; otherwise the check after the
        // block could pass on that old value.
        locker.clearResized();
        surface.setResizeLocker (&locker);
    }
    EXPECT_TRUE (locker.isResizePending()) << "the window went between two frames, under the lock";
}
