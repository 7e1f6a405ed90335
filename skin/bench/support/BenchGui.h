#pragma once

// JUCE's GUI for one of the skin's benchmarks (header only).

#include "skin/tests/support/SkinProcessObjects.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

namespace skin_bench
{

/** JUCE for one benchmark, with Xlib's protocol errors ignored as a standalone application ignores them:
    widgets must be on a display, and a display without a window manager answers some of JUCE's questions
    with errors that Xlib's default handler would end the process for. Each benchmark starts and ends its
    own: kept in a static, JUCE would end after its own list of objects deleted at shut-down (a static made
    later, by the first such object), and deleting through the ended list crashes the program at exit.
    The skin engine's process-wide objects that the benchmark made (the console a warning brought up, for
    one) go before JUCE ends: kept, their timers would be left in the ended JUCE's timer list, and ending
    them under a later benchmark's JUCE crashes. Declare it before the widgets, which must end first.
    Message thread. */
class BenchGui
{
public:
    BenchGui() = default;
    ~BenchGui() { skin_testing::deleteSkinProcessObjects(); }

    BenchGui (const BenchGui&) = delete;
    BenchGui& operator= (const BenchGui&) = delete;

private:
    struct QuietXlib
    {
        QuietXlib()
        {
            using Handler = int (*) (void*, void*);
            if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
                if (auto* setHandler =
                        reinterpret_cast<Handler (*) (Handler)> (dlsym (x11, "XSetErrorHandler")))
                    setHandler ([] (void*, void*) { return 0; });
        }
    };

    QuietXlib quietXlib; // first: the handler is in place before JUCE opens the display
    juce::ScopedJuceInitialiser_GUI gui;
};

} // namespace skin_bench
