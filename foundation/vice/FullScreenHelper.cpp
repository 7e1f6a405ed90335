/*
 * Tracks full screen with a flag that changes only after the window confirms the switch, or when
 * set directly.
 */
#include "foundation/vice/FullScreenHelper.h"

namespace vice
{

FullScreenHelper::FullScreenHelper (juce::DocumentWindow& windowToServe) : window (windowToServe) {}

bool FullScreenHelper::isFullScreen() const
{
    return fullScreen || window.isFullScreen();
}

bool FullScreenHelper::setFullScreen (bool on)
{
    // Compares with the flag alone, not with isFullScreen(), which also asks the window.
    if (on == fullScreen)
        return false;

    if (!switchWindowFullScreen (on))
        return false;

    fullScreen = on;
    return true;
}

bool FullScreenHelper::toggleFullScreen()
{
    return setFullScreen (!fullScreen);
}

bool FullScreenHelper::switchWindowFullScreen (bool on)
{
    if (!window.isOnDesktop())
        return false;

    window.setFullScreen (on);
    // Reads the state back, since a request may have no effect.
    return window.isFullScreen() == on;
}

} // namespace vice
