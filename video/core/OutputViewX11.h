#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace video
{

/** The render thread's own X connection to the output views (native X windows given as void*): their
    frames, whether they show, and the removal of the GL children Ogre leaves in them. */
class OutputViewX11
{
public:
    /** Makes Xlib safe for several threads; call before any other X call of the process. Any thread. */
    static void initialiseThreads();

    /** Opens a connection to the default display; false when there is none. Render thread. */
    bool open();

    /** Closes the connection, if open. Render thread. */
    void close();

    /** Closes the connection. Render thread. */
    ~OutputViewX11();

    /** Whether the connection is open. Render thread. */
    bool isOpen() const noexcept { return display != nullptr; }

    /** The view's frame within its parent (top-left origin), empty when it is gone. Render thread. */
    juce::Rectangle<int> getFrame (void* view) const;

    /** The view's rectangle on the screen, empty when it is gone. Render thread. */
    juce::Rectangle<int> getScreenRect (void* view) const;

    /** Whether the view and all its ancestors are mapped. Render thread. */
    bool isShown (void* view) const;

    /** Destroys the window when it is still a child of the view. Render thread. */
    void destroyChild (void* view, uint64_t window) const;

    /** Puts back, as it goes, the X error handler the process had when it was made. Ogre swaps in a handler
        of its GL plug-in while it makes a window and leaves it there when the making fails; the plug-in
        is unloaded when the core stops, and the next X error of any connection would call into it. Render
        thread. */
    class ErrorHandlerKeeper
    {
    public:
        ErrorHandlerKeeper();
        ~ErrorHandlerKeeper();
        ErrorHandlerKeeper (const ErrorHandlerKeeper&) = delete;
        ErrorHandlerKeeper& operator= (const ErrorHandlerKeeper&) = delete;

    private:
        void (*previous)() = nullptr;
    };

private:
    void* display = nullptr;
};

} // namespace video
