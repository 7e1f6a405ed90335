#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace keyboard_testing
{

/** Presses keys of the display's real keyboard through XTest, on a connection of its own. */
struct XTestKeys
{
    Display* display = XOpenDisplay (nullptr);
    ~XTestKeys()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    void send (KeySym symbol, bool down) const
    {
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, symbol), down ? True : False, 0);
        XFlush (display);
    }

    void tap (KeySym symbol) const
    {
        send (symbol, true);
        send (symbol, false);
    }
};

} // namespace keyboard_testing
