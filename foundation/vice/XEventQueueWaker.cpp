// Built outside the unity build, with JUCE's X headers: Xlib's macros must not meet other sources.
#include "foundation/vice/XEventQueueWaker.h"

#include <juce_gui_basics/juce_gui_basics.h>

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
    startTimer (intervalMs);
}

XEventQueueWaker::~XEventQueueWaker()
{
    stopTimer();
    auto* d = static_cast<::Display*> (display);
    if (d == nullptr || d != juceDisplay())
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xDestroyWindow (d, window);
}

bool XEventQueueWaker::wakeIfEventsWait()
{
    auto* d = static_cast<::Display*> (display);
    if (d == nullptr || d != juceDisplay())
        return false;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (x->xEventsQueued (d, QueuedAlready) <= 0)
        return false;

    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = window;
    wake.xclient.message_type = wakeAtom;
    wake.xclient.format = 32;
    x->xSendEvent (d, window, False, NoEventMask, &wake);
    x->xFlush (d);
    return true;
}

} // namespace vice
