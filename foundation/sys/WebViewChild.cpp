#include "foundation/sys/WebViewChild.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace sys
{

namespace
{
    std::atomic<bool> childRunsThisProgram{false};
    pid_t programProcess = 0;

    /** A forked copy of the process that calls exit ends at once: the exit handlers of the process (its
        toolkit's connection to the display among them) are not the copy's to run. */
    void endForkedCopyAtExit()
    {
        if (getpid() != programProcess)
            _exit (1);
    }
} // namespace

std::optional<int> runWebViewChildIfAsked (int argc, const char* const* argv)
{
    if (argc >= 2 && argv[1] != nullptr && std::string_view (argv[1]) == "--juce-gtkwebkitfork-child")
        return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));

    if (!childRunsThisProgram.exchange (true))
    {
        programProcess = getpid();
        std::atexit (endForkedCopyAtExit);
    }

    return std::nullopt;
}

bool webViewChildRunsThisProgram() noexcept
{
    return childRunsThisProgram.load();
}

} // namespace sys
