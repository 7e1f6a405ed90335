#pragma once

// JUCE's GUI for the skin's benchmarks (header only).

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

namespace skin_bench
{

/** JUCE, with Xlib's protocol errors ignored as a standalone application ignores them: widgets must be on a
    display, and a display without a window manager answers some of JUCE's questions with errors that
    Xlib's default handler would end the process for. */
inline void initialiseGui()
{
    using Handler = int (*) (void*, void*);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
        if (auto* setHandler = reinterpret_cast<Handler (*) (Handler)> (dlsym (x11, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });

    static juce::ScopedJuceInitialiser_GUI gui;
}

} // namespace skin_bench
