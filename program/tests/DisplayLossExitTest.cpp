// Built outside the unity build, with JUCE's X headers: Xlib's macros must not meet other sources. Google
// Test comes before them, for Xlib's macros (None, Bool) would rename its declarations.
#include <gtest/gtest.h>

#include "program/DisplayLossExit.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/socket.h>
#include <unistd.h>

namespace display_loss_exit_test
{

/** Opens a connection of its own to the test's display, breaks it under Xlib's feet and makes an X call:
    Xlib meets the break as it meets a display that went away. With the handler the save runs (saying
    "saved" on stderr) and may call into X once more. Never returns. */
[[noreturn]] void breakTheConnection (bool handled, bool saveCallsX)
{
    // JUCE's window system loads the X library's symbols.
    juce::XWindowSystem::getInstance();
    auto* x = juce::X11Symbols::getInstance();
    auto* display = x->xOpenDisplay (nullptr);
    if (display == nullptr)
        _exit (3);

    std::unique_ptr<program::DisplayLossExit> handler;
    if (handled)
        handler = std::make_unique<program::DisplayLossExit> (
            [display, saveCallsX, x]
            {
                if (saveCallsX)
                    x->xSync (display, False);
                constexpr char said[] = "saved\n";
                [[maybe_unused]] const auto written = write (2, said, sizeof (said) - 1);
            },
            display);

    shutdown (ConnectionNumber (display), SHUT_RDWR);
    x->xSync (display, False);
    _exit (4); // the X call came back: the break went unnoticed
}

TEST (DisplayLossExit, ABrokenDisplayConnectionSavesAndEndsTheProcessWithStatusZero)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    struct Case
    {
        const char* name;
        bool handled, saveCallsX;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"without the handler Xlib ends the process with 1", false, false, 1, ""},
        {"the handler saves and ends with 0", true, false, 0, "saved"},
        {"a save that calls into X again still ends with 0", true, true, 0, "saved"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EXIT (breakTheConnection (c.handled, c.saveCallsX), testing::ExitedWithCode (c.status),
                     c.said);
    }
}

} // namespace display_loss_exit_test
