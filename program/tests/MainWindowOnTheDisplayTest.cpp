// Built outside the unity build, with JUCE's X headers: Xlib's macros must not meet other sources. Google
// Test comes before them, for Xlib's macros (None, Bool) would rename its declarations.
#include <gtest/gtest.h>

#include "program/MainWindow.h"
#include "program/tests/support/WindowedProgram.h"

#include "foundation/tests/support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace main_window_on_the_display_test
{

/** The top-level windows the display maps, as a window manager (or a tool looking for the program's
    window) sees them: a connection of its own listening to the root window's children. */
class MappedWindows
{
public:
    MappedWindows()
        : x ((juce::XWindowSystem::getInstance(), juce::X11Symbols::getInstance())),
          display (x->xOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;
        x->xSelectInput (display, x->xDefaultRootWindow (display), SubstructureNotifyMask);
        x->xSync (display, False);
    }

    ~MappedWindows()
    {
        if (display != nullptr)
            x->xCloseDisplay (display);
    }

    bool isOpen() const { return display != nullptr; }

    /** Every window mapped so far; the program's own requests are sent and answered first. */
    std::set<::Window> read()
    {
        x->xSync (juce::XWindowSystem::getInstance()->getDisplay(), False);
        x->xSync (display, False);
        while (x->xPending (display) > 0)
        {
            XEvent event;
            x->xNextEvent (display, &event);
            if (event.type == MapNotify)
                mapped.insert (event.xmap.window);
        }
        return mapped;
    }

private:
    juce::X11Symbols* x;
    ::Display* display;
    std::set<::Window> mapped;
};

TEST (MainWindowOnTheDisplay, TheStartMapsTheMainWindowOnlyNoWindowShowsAndIsReplacedBeforeIt)
{
    MappedWindows windows;
    ASSERT_TRUE (windows.isOpen());
    testing_support::TempDirectory folder;
    program_testing::WindowedProgram program (folder.getFolder());
    auto application = program_testing::startApplication (program);
    auto* window = application->getMainWindow();
    ASSERT_NE (window, nullptr);
    ASSERT_NE (window->getPeer(), nullptr);

    const auto shown = reinterpret_cast<::Window> (window->getPeer()->getNativeHandle());
    const auto mapped = windows.read();
    EXPECT_EQ (mapped, std::set<::Window>{shown}) << mapped.size() << " windows mapped";
    application->shutdown();
}

} // namespace main_window_on_the_display_test
