#pragma once

#include <functional>

namespace program
{

/** Ends the run cleanly when the connection to the X server breaks (the display went away, the X server
    was stopped). Left alone, Xlib prints a message and ends the process with status 1, and every X call
    after the break fails, so that the ordinary shut-down (windows, GL contexts, the skin) cannot run.

    The handler runs the save it was given once, says in the log what happened and ends the process with
    status 0 at once: no destructor and no atexit handler runs, since they would call into X again. The
    save must not need X; should it call into X all the same, the call fails and the save goes on (with
    libX11 1.7 and later, whose final exit the handler replaces on the watched connection). Another thread
    that meets the break meanwhile waits for the end.

    While an instance lives its handler replaces the earlier one for every connection; its destruction puts
    the earlier one back. One instance at a time. Message thread. */
class DisplayLossExit
{
public:
    /** Installs the handler; `save` runs on the thread that meets the break. The connection watched for
        saves that call into X is `display` (an Xlib `Display*`), or JUCE's own when null. */
    explicit DisplayLossExit (std::function<void()> save, void* display = nullptr);

    /** Puts the earlier handler back. */
    ~DisplayLossExit();

    DisplayLossExit (const DisplayLossExit&) = delete;
    DisplayLossExit& operator= (const DisplayLossExit&) = delete;
};

} // namespace program
