// Built outside the unity build: Xlib's macros must not meet the other sources.
#include "video/core/OutputViewX11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace video
{

namespace
{

    Display* asDisplay (void* display)
    {
        return static_cast<Display*> (display);
    }

    ::Window asWindow (void* view)
    {
        // The view's pointer value is itself the X window number, so it is converted through an
        // integer and never followed as an address.
        return static_cast<::Window> (reinterpret_cast<uintptr_t> (view));
    }

    // Views belong to other connections and may vanish at any moment: a request about a window that is gone
    // must not end the process through Xlib's default handler.
    int ignoreErrors (Display*, XErrorEvent*)
    {
        return 0;
    }

} // namespace

void OutputViewX11::initialiseThreads()
{
    // A function-local static is initialised once even when several threads enter together, so
    // XInitThreads runs a single time however often this is called.
    static const bool initialised = XInitThreads() != 0;
    juce::ignoreUnused (initialised);
}

bool OutputViewX11::open()
{
    if (display == nullptr)
        display = XOpenDisplay (nullptr);
    return display != nullptr;
}

void OutputViewX11::close()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
    display = nullptr;
}

OutputViewX11::ErrorHandlerKeeper::ErrorHandlerKeeper()
{
    // Xlib only tells the handler by setting another: a harmless one, until the old one is put back.
    auto* const current = XSetErrorHandler (ignoreErrors);
    XSetErrorHandler (current);
    // Kept as a plain function pointer, so the header needs no Xlib type; it must be cast back to
    // the handler's type before use, as the destructor does.
    previous = reinterpret_cast<void (*)()> (current);
}

OutputViewX11::ErrorHandlerKeeper::~ErrorHandlerKeeper()
{
    XSetErrorHandler (reinterpret_cast<XErrorHandler> (previous));
}

OutputViewX11::~OutputViewX11()
{
    close();
}

juce::Rectangle<int> OutputViewX11::getFrame (void* view) const
{
    if (display == nullptr || view == nullptr)
        return {};
    // The handler belongs to the whole process, so it is replaced only around the request.
    // XGetGeometry waits for its reply, so an error about this view comes in before the old
    // handler returns.
    auto* const previous = XSetErrorHandler (ignoreErrors);
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    const auto ok =
        XGetGeometry (asDisplay (display), asWindow (view), &root, &x, &y, &w, &h, &border, &depth);
    XSetErrorHandler (previous);
    if (ok == 0)
        return {};
    return {x, y, static_cast<int> (w), static_cast<int> (h)};
}

juce::Rectangle<int> OutputViewX11::getScreenRect (void* view) const
{
    // getFrame supplies the size and turns away a null view, a closed connection and a window that
    // is gone; the view can still vanish before the next request, which therefore checks its own
    // result.
    const auto frame = getFrame (view);
    if (frame.isEmpty())
        return {};
    auto* const previous = XSetErrorHandler (ignoreErrors);
    auto* const d = asDisplay (display);
    int x = 0, y = 0;
    ::Window child = 0;
    const auto ok = XTranslateCoordinates (d, asWindow (view), DefaultRootWindow (d), 0, 0, &x, &y, &child);
    XSetErrorHandler (previous);
    if (ok == 0)
        return {};
    return {x, y, frame.getWidth(), frame.getHeight()};
}

bool OutputViewX11::isShown (void* view) const
{
    if (display == nullptr || view == nullptr)
        return false;
    auto* const previous = XSetErrorHandler (ignoreErrors);
    XWindowAttributes attributes{};
    const auto ok = XGetWindowAttributes (asDisplay (display), asWindow (view), &attributes);
    XSetErrorHandler (previous);
    return ok != 0 && attributes.map_state == IsViewable;
}

void OutputViewX11::destroyChild (void* view, uint64_t window) const
{
    if (display == nullptr || view == nullptr || window == 0)
        return;
    auto* const previous = XSetErrorHandler (ignoreErrors);
    auto* const d = asDisplay (display);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, asWindow (view), &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        for (unsigned int i = 0; i < count; ++i)
            if (children[i] == window)
                XDestroyWindow (d, children[i]);
        XFree (children);
    }
    // XDestroyWindow is only queued and gets no reply. The sync makes the server process it now,
    // so its error, if any, still meets ignoreErrors and not the handler put back below.
    XSync (d, False);
    XSetErrorHandler (previous);
}

} // namespace video
