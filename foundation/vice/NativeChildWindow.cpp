// Built outside the unity build, with JUCE's X headers: Xlib's macros must not meet other sources.
#include "foundation/vice/NativeChildWindow.h"

#include <GL/glx.h>

#include <algorithm>
#include <map>
#include <vector>

#include <atomic>

namespace vice
{

namespace
{
    // JUCE's connection, made on first use like JUCE's own; after JUCE has shut its connection down none is
    // made again.
    ::Display* display()
    {
        // Stays set for the rest of the process once a connection was seen or asked for. A missing
        // window system then means either not made yet (false) or already shut down (true).
        static std::atomic<bool> connected{false};

        if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating())
        {
            connected = true;
            return system->getDisplay();
        }

        // The exchange reads the old value and sets the flag in one step: the first call without a
        // window system gets false and goes on to make one, while a later call that finds it gone
        // gets true and returns null.
        if (connected.exchange (true))
            return nullptr;

        return juce::XWindowSystem::getInstance()->getDisplay();
    }

    // The colormap made for each window, freed with it (X keeps a colormap after its window is gone).
    std::map<uint64_t, ::Colormap>& colormaps()
    {
        static std::map<uint64_t, ::Colormap> made;
        return made;
    }

    // Looks only at the map, never at the window, so it also works for an id whose window X has
    // already destroyed. An id without an entry, such as 0 or one freed before, changes nothing.
    void freeColormapOf (uint64_t window)
    {
        auto& made = colormaps();
        const auto found = made.find (window);

        if (found == made.end())
            return;

        // With the connection gone there is nothing to free through, but the entry is still erased
        // below.
        if (auto* d = display())
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            XFreeColormap (d, found->second);
            XFlush (d);
        }

        made.erase (found);
    }

    // X refuses a window with a zero width or height, and a negative length would turn into a huge
    // unsigned one. So 0 and -5 both give 1, and 640 stays 640.
    unsigned int side (int length)
    {
        return static_cast<unsigned int> (juce::jmax (1, length));
    }
} // namespace

uint64_t NativeChildWindow::create (juce::Rectangle<int> frame)
{
    auto* d = display();
    if (d == nullptr)
        return 0;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto screen = DefaultScreen (d);
    const auto root = RootWindow (d, screen);
    // GLX_RGBA and GLX_DOUBLEBUFFER are flags without a value; each size is followed by the least
    // number of bits accepted, and None ends the list.
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
                        8,        GLX_DEPTH_SIZE,   16,           None};
    // Null when no visual fits; the screen's default visual and depth then stand in, so a window
    // is still made.
    auto* info = glXChooseVisual (d, screen, attributes);
    auto* visual = info != nullptr ? info->visual : DefaultVisual (d, screen);
    const auto depth = info != nullptr ? info->depth : DefaultDepth (d, screen);

    XSetWindowAttributes set{};
    // The visual may differ from the root window's, and X then fails the creation with a mismatch
    // if colormap or border are left to be copied from the parent. Both are therefore set here and
    // named in the value mask.
    set.colormap = XCreateColormap (d, root, visual, AllocNone);
    set.border_pixel = 0;
    set.background_pixel = 0;
    set.event_mask = NoEventMask; // pointer input goes on to the peer's window
    const auto window = XCreateWindow (d, root, frame.getX(), frame.getY(), side (frame.getWidth()),
                                       side (frame.getHeight()), 0, depth, InputOutput, visual,
                                       CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &set);
    if (info != nullptr)
        XFree (info);

    if (window != 0)
        colormaps()[static_cast<uint64_t> (window)] = set.colormap;
    else
        XFreeColormap (d, set.colormap);

    // Waits until the server has carried out the creation, so that the returned id is also known
    // to other connections.
    XSync (d, False);
    return static_cast<uint64_t> (window);
}

bool NativeChildWindow::exists (uint64_t window)
{
    auto* d = display();
    if (d == nullptr || window == 0)
        return false;

    // A window that is gone must not be named to the server again, not even to ask about it: the child
    // is looked for among the children of the root window and of the windows of the live peers.
    juce::XWindowSystemUtilities::ScopedXLock lock;
    std::vector<::Window> parents{DefaultRootWindow (d)};
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            parents.push_back (static_cast<::Window> (reinterpret_cast<uintptr_t> (peer->getNativeHandle())));

    for (auto parent : parents)
    {
        ::Window root = 0, itsParent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (d, parent, &root, &itsParent, &children, &count) == 0)
            continue;

        // A parent without children gives a null list and a count of 0; the range is then empty
        // and the search finds nothing.
        const auto found =
            std::find (children, children + count, static_cast<::Window> (window)) != children + count;
        if (children != nullptr)
            XFree (children);
        // The second test accepts the root and the peers' own windows. A window manager may have
        // put a peer inside a frame window, where it is no direct child of the root, and reparent
        // asks about such a peer as the new parent.
        if (found || parent == static_cast<::Window> (window))
            return true;
    }

    return false;
}

void NativeChildWindow::destroy (uint64_t window)
{
    if (exists (window))
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XDestroyWindow (display(), static_cast<::Window> (window));
        XSync (display(), False);
    }

    freeColormapOf (window);
}

void NativeChildWindow::setFrameWithoutWaiting (uint64_t window, juce::Rectangle<int> frame)
{
    auto* d = display();
    if (d == nullptr || window == 0)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    XMoveResizeWindow (d, static_cast<::Window> (window), frame.getX(), frame.getY(), side (frame.getWidth()),
                       side (frame.getHeight()));
    // Sends the buffered request on its way, where XSync would also wait for the server's answer.
    XFlush (d);
}

bool NativeChildWindow::reparent (uint64_t window, uint64_t parent, juce::Rectangle<int> frame)
{
    if (!exists (window) || !exists (parent))
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    // Only the position is used: a frame at 10, 20 of 300 by 200 moves the window to 10, 20 in the
    // parent and leaves its size as it was, so a new size takes a setFrame as well.
    XReparentWindow (display(), static_cast<::Window> (window), static_cast<::Window> (parent), frame.getX(),
                     frame.getY());
    XSync (display(), False);
    return true;
}

void NativeChildWindow::setFrame (uint64_t window, juce::Rectangle<int> frame)
{
    if (!exists (window))
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    XMoveResizeWindow (display(), static_cast<::Window> (window), frame.getX(), frame.getY(),
                       side (frame.getWidth()), side (frame.getHeight()));
    XSync (display(), False);
}

void NativeChildWindow::setMapped (uint64_t window, bool mapped)
{
    if (!exists (window))
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (mapped)
        XMapWindow (display(), static_cast<::Window> (window));
    else
        XUnmapWindow (display(), static_cast<::Window> (window));
    XSync (display(), False);
}

NativeChildWindow::ConnectionLock::ConnectionLock()
{
    // Never made here: a thread other than the message thread only takes the connection that exists.
    if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* d = system->getDisplay())
        {
            XLockDisplay (d);
            // Kept so that the destructor unlocks the very connection locked here; it stays null
            // when there was none, and the destructor then does nothing.
            locked = d;
        }
}

NativeChildWindow::ConnectionLock::~ConnectionLock()
{
    if (locked != nullptr)
        XUnlockDisplay (static_cast<::Display*> (locked));
}

// A window not yet reparented gives the root window's id, not 0.
uint64_t NativeChildWindow::getParent (uint64_t window)
{
    if (!exists (window))
        return 0;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display(), static_cast<::Window> (window), &root, &parent, &children, &count) == 0)
        return 0;
    // The list of children comes with every successful query and belongs to the caller, even
    // though only the parent is wanted here.
    if (children != nullptr)
        XFree (children);
    return static_cast<uint64_t> (parent);
}

} // namespace vice
