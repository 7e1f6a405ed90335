#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** The full-screen switch of one document window, embedded in the window it serves. It keeps its own flag
    and only asks the window to change when the flag differs from the request. Message thread only. */
class FullScreenHelper
{
public:
    /** Serves the window (not owned); not full screen. Message thread only. */
    explicit FullScreenHelper (juce::DocumentWindow& window);

    /** Destroys the helper; the window is left as it is. Message thread only. */
    virtual ~FullScreenHelper() = default;

    FullScreenHelper (const FullScreenHelper&) = delete;
    FullScreenHelper& operator= (const FullScreenHelper&) = delete;

    /** True when the flag is set, otherwise the window's own full-screen state. Message thread only. */
    bool isFullScreen() const;

    /** Switches the window's full-screen mode when the flag differs from the request; the flag follows when
        the switch succeeds. Returns whether the change happened (false also when there was nothing to do).
        Message thread only. */
    bool setFullScreen (bool on);

    /** setFullScreen with the opposite of the flag. Message thread only. */
    bool toggleFullScreen();

    /** Stores the flag without touching the window (for a change the system made). Message thread only. */
    void setFullScreenFlag (bool on) noexcept { fullScreen = on; }

    /** Stores the window state text to keep with the full-screen switch. Message thread only. */
    void setSavedWindowState (const juce::String& text) { savedWindowState = text; }

    /** The stored window state text. Message thread only. */
    const juce::String& getSavedWindowState() const noexcept { return savedWindowState; }

protected:
    /** Asks the window to enter or leave full screen; true when it did. A window that is not on the desktop
        cannot. Message thread only. */
    virtual bool switchWindowFullScreen (bool on);

private:
    juce::DocumentWindow& window;
    bool fullScreen = false;
    juce::String savedWindowState;
};

} // namespace vice
