// Built outside the unity build: Xlib's macros must not meet other sources.
#include "program/DisplayCheck.h"

#include <X11/Xlib.h>

namespace program
{

bool canOpenDisplay()
{
    // Xlib itself: JUCE loads its symbols only when its window system starts, which is what must not
    // happen on a display that does not open.
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay (display);
    return true;
}

} // namespace program
