#pragma once

#include <juce_events/juce_events.h>

namespace program
{

/** Ends the run on SIGTERM (kill, a system shut-down) and SIGHUP (logout, a closed terminal) as a keyboard
    break ends it: the application quits and goes through its whole shut-down, which saves the settings.
    The signal handler only writes one byte to a pipe; the message loop, which watches the pipe, asks the
    application to quit. While an instance lives the two signals no longer end the process at once; its
    destruction puts the earlier handlers back. One instance at a time. Message thread. */
class QuitSignals
{
public:
    /** Opens the pipe, watches it from the message loop and installs the handlers. Message thread, while
        the message loop exists. */
    QuitSignals();

    /** Puts the earlier handlers back and closes the pipe. Message thread. */
    ~QuitSignals();

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

    /** Whether the handlers are installed (false when the pipe could not be opened). Message thread. */
    bool isActive() const noexcept { return readEnd >= 0; }

private:
    int readEnd = -1;
    int writeEnd = -1;

    static void handleSignal (int signalNumber);
    static void quitFromMessageLoop (int fd);

    JUCE_LEAK_DETECTOR (QuitSignals)
};

} // namespace program
