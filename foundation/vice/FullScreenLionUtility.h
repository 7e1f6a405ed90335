#pragma once

namespace vice
{

/** The native full-screen mode of the application's main window. Holds no state. Message thread only. */
class FullScreenLionUtility
{
public:
    /** Destroys the utility. */
    virtual ~FullScreenLionUtility() = default;

    /** Switches a visible main window into or out of full screen and returns true; without a visible main
        window returns false and changes nothing. Message thread only. */
    static bool toggleFullScreen();

    /** True while the main window is full screen or a component holds the desktop in kiosk mode (the
        system's full-screen presentation option). Message thread only. */
    static bool isFullScreen();
};

} // namespace vice
