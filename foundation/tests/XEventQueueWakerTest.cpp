// Built outside the unity build, with JUCE's X headers: Xlib's macros must not meet other sources. Google
// Test comes before them, for Xlib's macros (None, Bool) would rename its declarations.
#include <gtest/gtest.h>

#include "foundation/vice/XEventQueueWaker.h"

#include "foundation/tests/support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace x_event_queue_waker_test
{

/** An event for a window of the test's own, read off the socket into Xlib's queue by a round trip, as a
    buffer swap on another thread reads it: the socket is left empty, and JUCE is not woken. */
void leaveAnEventInXlibsQueue (::Display* display, ::Window window)
{
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    x->xSendEvent (display, window, False, NoEventMask, &event);
    x->xSync (display, False);
}

int queued (::Display* display)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
}

TEST (XEventQueueWaker, EventsLeftInXlibsQueueByAnotherCallReachJuce)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_NE (display, nullptr);
    auto* x = juce::X11Symbols::getInstance();
    ::Window window = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        window = x->xCreateWindow (display, x->xDefaultRootWindow (display), 0, 0, 1, 1, 0, CopyFromParent,
                                   InputOnly, CopyFromParent, 0, nullptr);
    }

    for (const bool waking : {false, true})
    {
        SCOPED_TRACE (waking ? "with the waker" : "without it");
        std::unique_ptr<vice::XEventQueueWaker> waker;
        if (waking)
            waker = std::make_unique<vice::XEventQueueWaker> (5);

        leaveAnEventInXlibsQueue (display, window);
        ASSERT_GT (queued (display), 0);
        if (waking)
        {
            EXPECT_TRUE (testing_support::waitUntil ([&] { return queued (display) == 0; }))
                << "the waiting event did not reach JUCE";
        }
        else
        {
            // Nothing wakes JUCE's handling: the event stays however long the message loop runs.
            testing_support::drainMessages (std::chrono::milliseconds (100));
            EXPECT_GT (queued (display), 0) << "JUCE took the waiting event without the waker";
        }
    }

    // What the first case left is taken by the waker's own wake-up.
    vice::XEventQueueWaker waker (5);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return queued (display) == 0; }));

    juce::XWindowSystemUtilities::ScopedXLock lock;
    x->xDestroyWindow (display, window);
}

} // namespace x_event_queue_waker_test
