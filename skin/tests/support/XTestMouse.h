#pragma once

#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/XEventQueueWaker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace skin_testing
{

/** The real mouse, moved and pressed through XTest on a connection of its own; for widgets that read the
    real mouse buttons or get their events through the server. Include it only outside the unity build, after
   every other header. */
struct XTestMouse
{
    Display* display = XOpenDisplay (nullptr);
    // As in the program: a button or motion event that another X call of the process read off the socket
    // would wait in Xlib's queue until the next event, the press or release unseen meanwhile.
    std::optional<vice::XEventQueueWaker> waker;

    XTestMouse()
    {
        juce::Desktop::getInstance(); // opens the framework's connection, which the waker watches
        waker.emplace();
    }

    ~XTestMouse()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    /** Moves the pointer there, by way of a corner, so that the move is seen even when it was there. */
    void moveTo (juce::Point<int> where) const
    {
        XTestFakeMotionEvent (display, -1, 0, 0, 0);
        dragTo (where);
    }

    /** Moves the pointer straight there, as a drag does while a button is held. */
    void dragTo (juce::Point<int> where) const
    {
        XTestFakeMotionEvent (display, -1, where.x, where.y, 0);
        XSync (display, 0);
        testing_support::waitUntil ([this, where] { return pointer() == where; });
    }

    /** Where the server has the pointer, asked on this connection: asking on the toolkit's own would read
        its pending events into the client library's queue, where its event loop no longer sees them. */
    juce::Point<int> pointer() const
    {
        ::Window root{}, child{};
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        XQueryPointer (display, DefaultRootWindow (display), &root, &child, &rootX, &rootY, &x, &y, &mask);
        return {rootX, rootY};
    }

    /** Whether the server shows the component's window, so that the pointer's events reach it. */
    bool isViewable (juce::Component& component) const
    {
        auto* peer = component.getPeer();
        XWindowAttributes attributes{};
        return peer != nullptr &&
               XGetWindowAttributes (display, reinterpret_cast<::Window> (peer->getNativeHandle()),
                                     &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }

    /** Presses or releases the left button; a release is handled by the toolkit before this returns. */
    void left (bool down) const
    {
        XTestFakeButtonEvent (display, 1, down ? 1 : 0, 0);
        XSync (display, 0);
        if (!down)
            testing_support::waitUntil (
                [] { return !juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); });
    }
};

} // namespace skin_testing

// Xlib's macros would break what is included after this header (gtest's Bool among them).
#undef Bool
#undef None
#undef Status
#undef True
#undef False
