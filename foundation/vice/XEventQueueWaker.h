#pragma once

#include <juce_events/juce_events.h>

namespace vice
{

/** Wakes JUCE's handling of X events that another thread's X call left waiting in Xlib's queue.

    JUCE reads the display's events when the socket of its connection becomes readable. An X call made on
    another thread over the same connection (the OpenGL context's buffer swaps, for one) may read them off
    the socket into Xlib's queue, where nothing tells the message loop about them: they wait, unseen, until
    the next event reaches the socket. A click on a still pointer was lost that way until the pointer moved.

    On every tick the waker looks at the queue (without any I/O) and, when events wait there, sends one
    event to a window of its own, which makes the socket readable: JUCE then takes every queued event, and
    ignores the waker's. The events go out on a second connection of the waker's own, whose flush leaves
    JUCE's socket alone. Nothing happens without JUCE's connection. Message thread. */
class XEventQueueWaker : private juce::Timer
{
public:
    /** Makes the waker's window on JUCE's connection and looks at the queue every `intervalMs`. */
    explicit XEventQueueWaker (int intervalMs = 10);

    /** Stops looking and removes the window. */
    ~XEventQueueWaker() override;

    XEventQueueWaker (const XEventQueueWaker&) = delete;
    XEventQueueWaker& operator= (const XEventQueueWaker&) = delete;

    /** Wakes JUCE's event handling when events wait in Xlib's queue; true when it did. */
    bool wakeIfEventsWait();

private:
    void timerCallback() override { wakeIfEventsWait(); }

    void* display = nullptr;
    void* sender = nullptr; // the waker's own connection, which carries the wakes
    unsigned long window = 0, wakeAtom = 0;
};

} // namespace vice
