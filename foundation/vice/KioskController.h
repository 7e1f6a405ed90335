#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** Puts its window into kiosk mode and back, a member of the window it serves. On Linux kiosk mode is the
    desktop's kiosk mode: the window covers the whole display that holds its centre; leaving it restores
    the bounds handed over for that, else the window's state from before. A window that is not showing
    cannot enter it. Message thread only. */
class KioskController
{
public:
    /** A controller that serves no window yet. Message thread only. */
    KioskController() = default;

    /** Leaves kiosk mode when its window is in it. Message thread only. */
    ~KioskController();

    KioskController (const KioskController&) = delete;
    KioskController& operator= (const KioskController&) = delete;

    /** Serves the given window from now on (null serves none). Message thread only. */
    void initialise (juce::ResizableWindow* window);

    /** True when its flag is set or the desktop shows its window in kiosk mode. Message thread only. */
    bool isKioskActive() const;

    /** Sets the flag without touching the window (for a change the system made). Message thread only. */
    void setKioskFlag (bool on);

    /** The bounds to restore when kiosk mode ends, as "x y width height"; empty restores the state from
        before kiosk mode. Message thread only. */
    void setRestoreBounds (const juce::String& boundsText);

    /** Enters or leaves kiosk mode; true on success and when there is nothing to do, false when the window
        is missing or not showing. Message thread only. */
    bool setKioskMode (bool on);

private:
    juce::Component::SafePointer<juce::ResizableWindow> window;
    bool kioskFlag = false;
    bool wasFullScreen = false;
    juce::String savedWindowState;
    juce::String restoreBounds;
};

} // namespace vice
