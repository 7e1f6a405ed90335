#pragma once

#include "foundation/tests/support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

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
    ~XTestMouse()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    /** Moves the pointer there, by way of a corner, so that the move is seen even when it was there. */
    void moveTo (juce::Point<int> where) const
    {
        XTestFakeMotionEvent (display, -1, 0, 0, 0);
        XTestFakeMotionEvent (display, -1, where.x, where.y, 0);
        XFlush (display);
        testing_support::waitUntil ([where] { return juce::Desktop::getMousePosition() == where; });
    }

    /** Moves the pointer straight there, as a drag does while a button is held. */
    void dragTo (juce::Point<int> where) const
    {
        XTestFakeMotionEvent (display, -1, where.x, where.y, 0);
        XFlush (display);
        testing_support::waitUntil ([where] { return juce::Desktop::getMousePosition() == where; });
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

    void left (bool down) const
    {
        XTestFakeButtonEvent (display, 1, down ? True : False, 0);
        XFlush (display);
        if (!down) // the release is handled before the next press
            testing_support::waitUntil (
                [] { return !juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown(); });
    }
};

} // namespace skin_testing

// Xlib's macros would break what is included after this header (gtest's Bool among them).
#undef Bool
#undef None
#undef Status
#undef True
#undef False
