/*
 * Toggles and reports full screen through the main window, looked up afresh on each call.
 */
#include "foundation/vice/FullScreenLionUtility.h"

#include "foundation/vice/Window.h"

namespace vice
{

bool FullScreenLionUtility::toggleFullScreen()
{
    auto* window = Window::getMainWindow();
    if (window == nullptr || !window->isVisible())
        return false;

    window->setFullScreen (!window->isFullScreen());
    return true;
}

bool FullScreenLionUtility::isFullScreen()
{
    // Comes first so that kiosk mode counts even when there is no main window.
    if (juce::Desktop::getInstance().getKioskModeComponent() != nullptr)
        return true;
    const auto* window = Window::getMainWindow();
    return window != nullptr && window->isFullScreen();
}

} // namespace vice
