#include "program/DisplayCheck.h"

// Xlib's macros (None, Bool, Status...) stay in this file: it is built outside the unity batches.
#include <X11/Xlib.h>

namespace program
{

bool canOpenDisplay()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay (display);
    return true;
}

} // namespace program
