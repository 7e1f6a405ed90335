#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace vice
{

/** The main window's defaults, owned by the program object and read by the main window. A new record
    holds the defaults; the product's program changes size and maximumSize after construction. */
struct WindowOptions
{
    /** Two integers: a width and a height, or for extraSize1 whatever the program shell makes of them. */
    struct Dimensions
    {
        int32_t width = 0;
        int32_t height = 0;
    };

    /** The main window is resizable (with resize borders, no corner resizer). */
    bool resizable = true;
    /** Not read by the window helpers; the program shell's own. */
    bool extraFlag = false;
    /** The main window uses the platform's title bar. */
    bool nativeTitleBar = true;
    /** The title text is centred in the title bar. */
    bool titleTextCentred = true;
    /** The window's background colour. */
    juce::Colour backgroundColour{juce::Colours::black};
    /** The initial size, also the minimum size. */
    Dimensions size{1280, 720};
    /** The maximum size. */
    Dimensions maximumSize{2048, 2048};
    /** Not read by the window helpers; the program shell's own. */
    Dimensions extraSize1{100, 100};
    /** Not read by the window helpers; the program shell's own. */
    Dimensions extraSize2{1280, 720};
};

} // namespace vice
