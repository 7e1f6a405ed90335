#include "program/QuitSignals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#if JUCE_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace program
{

namespace quit_signals_detail
{
    // The write end for the handler; -1 while no instance lives.
    static std::atomic<int> signalPipe{-1};

    constexpr std::array<int, 2> handledSignals{SIGTERM, SIGHUP};
    static std::array<struct sigaction, 2> previousActions{};

    static_assert (std::atomic<int>::is_always_lock_free, "read inside a signal handler");
} // namespace quit_signals_detail

QuitSignals::QuitSignals()
{
#if JUCE_LINUX
    using namespace quit_signals_detail;

    std::array<int, 2> ends{-1, -1};
    if (pipe2 (ends.data(), O_CLOEXEC | O_NONBLOCK) != 0)
    {
        juce::Logger::writeToLog ("Quit signals: no pipe for SIGTERM and SIGHUP (" +
                                  juce::String (strerror (errno)) + "); they end the process at once");
        return;
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    signalPipe.store (writeEnd);

    juce::LinuxEventLoop::registerFdCallback (readEnd, &QuitSignals::quitFromMessageLoop);

    struct sigaction action = {};
    action.sa_handler = &QuitSignals::handleSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < handledSignals.size(); ++i)
        sigaction (handledSignals[i], &action, &previousActions[i]);
#endif
}

QuitSignals::~QuitSignals()
{
#if JUCE_LINUX
    using namespace quit_signals_detail;

    if (readEnd < 0)
        return;

    for (size_t i = 0; i < handledSignals.size(); ++i)
        sigaction (handledSignals[i], &previousActions[i], nullptr);
    signalPipe.store (-1);

    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    close (readEnd);
    close (writeEnd);
#endif
}

void QuitSignals::handleSignal (int)
{
#if JUCE_LINUX
    // Only what a signal handler may do: one write, with errno kept for the code it interrupted. A full
    // pipe already holds a wake-up, so a failed write loses nothing.
    const auto savedErrno = errno;
    const auto fd = quit_signals_detail::signalPipe.load();
    if (fd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = write (fd, &byte, 1);
    }
    errno = savedErrno;
#endif
}

void QuitSignals::quitFromMessageLoop (int fd)
{
#if JUCE_LINUX
    std::array<char, 64> bytes{};
    while (read (fd, bytes.data(), bytes.size()) > 0)
    {
    }
#endif
    // As the keyboard break does: the message loop ends and the application shuts down.
    juce::JUCEApplicationBase::quit();
}

} // namespace program
