// Built outside the unity build, with JUCE's X headers: Xlib's macros must not meet other sources.
#include "program/DisplayCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace program
{

bool canOpenDisplay()
{
    // Through the Xlib JUCE loads for its own window system.
    auto* x11 = juce::X11Symbols::getInstance();
    auto* display = x11->xOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    x11->xCloseDisplay (display);
    return true;
}

} // namespace program
