#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

namespace skin_bench
{

/** JUCE for the whole run, with Xlib's protocol errors ignored as a standalone application ignores them:
    widgets on a display without a window manager get answers to some of JUCE's questions as errors that
    Xlib's default handler would end the process for. */
inline void initialiseDesktopGui()
{
    using Handler = int (*) (void*, void*);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
        if (auto* setHandler = reinterpret_cast<Handler (*) (Handler)> (dlsym (x11, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });

    static juce::ScopedJuceInitialiser_GUI gui;
}

} // namespace skin_bench
