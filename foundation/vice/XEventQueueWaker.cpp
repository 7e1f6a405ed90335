// Built outside the unity build, with JUCE's X headers: Xlib's macros must not meet other sources.
#include "foundation/vice/XEventQueueWaker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace vice
{

namespace
{
    ::Display* juceDisplay()
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        return system != nullptr ? system->getDisplay() : nullptr;
    }
} // namespace

XEventQueueWaker::XEventQueueWaker (int intervalMs)
{
    auto* d = juceDisplay();
    if (d == nullptr)
        return;

    auto* x = juce::X11Symbols::getInstance();
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // Never mapped and with no peer: JUCE passes over the events it gets.
        window = x->xCreateWindow (d, x->xDefaultRootWindow (d), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                                   CopyFromParent, 0, nullptr);
        wakeAtom = x->xInternAtom (d, "SELKIRT_EVENT_QUEUE_WAKE", False);
    }
    if (window == 0)
        return;
    display = d;

    // The wakes go out on a connection of the waker's own: a flush reads what waits on its connection's
    // socket into that connection's queue, so a flush on JUCE's connection took the last wake's echo in
    // before JUCE could see the socket readable, tick after tick while the message thread was slow.
    // The server hands each wake to the window's own client, JUCE's connection.
    juce::String name (std::getenv ("DISPLAY"));
    if (name.isEmpty())
        name = ":0.0";
    sender = x->xOpenDisplay (name.toUTF8());
    startTimer (intervalMs);
}

XEventQueueWaker::~XEventQueueWaker()
{
    stopTimer();
    auto* x = juce::X11Symbols::getInstance();
    if (sender != nullptr)
        x->xCloseDisplay (static_cast<::Display*> (sender));
    auto* d = static_cast<::Display*> (display);
    if (d == nullptr || d != juceDisplay())
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    x->xDestroyWindow (d, window);
}

bool XEventQueueWaker::wakeIfEventsWait()
{
    auto* d = static_cast<::Display*> (display);
    if (d == nullptr || d != juceDisplay())
        return false;

    auto* x = juce::X11Symbols::getInstance();
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        if (x->xEventsQueued (d, QueuedAlready) <= 0)
            return false;
    }

    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = window;
    wake.xclient.message_type = wakeAtom;
    wake.xclient.format = 32;
    // Without a connection of its own (the display refused a second one), JUCE's carries the wake.
    auto* out = sender != nullptr ? static_cast<::Display*> (sender) : d;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    x->xSendEvent (out, window, False, NoEventMask, &wake);
    x->xFlush (out);
    return true;
}

} // namespace vice
