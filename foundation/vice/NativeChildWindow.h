#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace vice
{

/** The platform side of a heavy-weight component: an X11 child window with a GLX-capable visual, made on
    JUCE's own display connection, that waits unmapped under the root window until it is reparented into
    a window peer. It selects no input, so pointer events reach the peer's window and JUCE. Window ids are
    XIDs; 0 means none. Message thread only. */
class NativeChildWindow
{
public:
    /** A new unmapped child of the root window with the frame (physical pixels), or 0. */
    static uint64_t create (juce::Rectangle<int> frame);

    /** Destroys the window when it still exists, and frees what was made for it (also when X has
        destroyed it with its parent). */
    static void destroy (uint64_t window);

    /** Whether the server still knows the window (X destroys children with their parent). */
    static bool exists (uint64_t window);

    /** Moves the window into the parent at the frame's position; false when either is gone. */
    static bool reparent (uint64_t window, uint64_t parent, juce::Rectangle<int> frame);

    /** Gives the window the frame (within its parent). */
    static void setFrame (uint64_t window, juce::Rectangle<int> frame);

    /** Sends the frame without any round trip to the server (no check that the window still exists, no
        wait for the server): for callers holding a lock that another thread waits on, after they have
        checked the window themselves. */
    static void setFrameWithoutWaiting (uint64_t window, juce::Rectangle<int> frame);

    /** Maps or unmaps the window. */
    static void setMapped (uint64_t window, bool mapped);

    /** The window's parent, or 0 when it is gone. */
    static uint64_t getParent (uint64_t window);

    /** Holds JUCE's display connection while it lives. JUCE makes, destroys and syncs its windows under
        that lock, so meanwhile no peer window and no native view inside one is destroyed: another thread
        (the renderer, on a connection of its own) may rely on a view it found alive. Without a connection
        it holds nothing. Any thread; keep it short, as the message thread's X calls wait for it. */
    class ConnectionLock
    {
    public:
        ConnectionLock();
        ~ConnectionLock();
        ConnectionLock (const ConnectionLock&) = delete;
        ConnectionLock& operator= (const ConnectionLock&) = delete;

    private:
        void* locked = nullptr;
    };
};

} // namespace vice
