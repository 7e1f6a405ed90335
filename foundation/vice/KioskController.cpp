/*
 * Switches a window in and out of the desktop's kiosk mode and remembers how to restore it.
 * Entering records the window's state, and leaving applies the restore bounds or else that state.
 */
#include "foundation/vice/KioskController.h"

namespace vice
{

KioskController::~KioskController()
{
    // The desktop must never keep a kiosk component that is about to leave it.
    if (window != nullptr && juce::Desktop::getInstance().getKioskModeComponent() == window.getComponent())
        juce::Desktop::getInstance().setKioskModeComponent (nullptr);
}

void KioskController::initialise (juce::ResizableWindow* windowToServe)
{
    window = windowToServe;
}

bool KioskController::isKioskActive() const
{
    if (kioskFlag)
        return true;

    return window != nullptr && juce::Desktop::getInstance().getKioskModeComponent() == window.getComponent();
}

void KioskController::setKioskFlag (bool on)
{
    kioskFlag = on;
}

void KioskController::setRestoreBounds (const juce::String& boundsText)
{
    restoreBounds = boundsText;
}

bool KioskController::setKioskMode (bool on)
{
    if (on == isKioskActive())
        return true;

    if (window == nullptr)
        return false;

    auto& desktop = juce::Desktop::getInstance();

    if (on)
    {
        if (!window->isOnDesktop() || !window->isShowing())
            return false;

        // A full-screen window records only this flag; savedWindowState keeps whatever an earlier
        // entry stored.
        wasFullScreen = window->isFullScreen();

        if (!wasFullScreen)
            savedWindowState = window->getWindowStateAsString();

        // Entering drops earlier bounds, so setRestoreBounds only takes effect when called after
        // this point and before leaving.
        restoreBounds.clear();
        desktop.setKioskModeComponent (window.getComponent(), false);
        kioskFlag = true;
        return true;
    }

    if (desktop.getKioskModeComponent() == window.getComponent())
        desktop.setKioskModeComponent (nullptr);

    kioskFlag = false;

    const auto& state = restoreBounds.isNotEmpty() ? restoreBounds : savedWindowState;

    if (state.isNotEmpty())
        window->restoreWindowStateFromString (state);

    // Full screen is applied last, on top of the restored bounds.
    if (wasFullScreen)
        window->setFullScreen (true);

    restoreBounds.clear();
    return true;
}

} // namespace vice
