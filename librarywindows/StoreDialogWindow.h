#pragma once

#include "librarywindows/StoreServices.h"

#include "engine/session/StoreWindowHook.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane_engine
{

class StoreComponent;

/** The store's window: "Store" on the dark background, with the system's title bar and close button,
    resizable without a corner resizer, centred on the program's other window. Escape does not close it;
    its close button asks the Session to hide the store, which deletes the window. It stays on top of the
    program's windows while the program is the active application. Message thread only. */
class StoreDialogWindow : public juce::DialogWindow,
                          public juce::FocusChangeListener,
                          public StoreWindowHook::Window
{
public:
    /** Title bar, resizable border and close button. */
    static constexpr int kStyleFlags = juce::ComponentPeer::windowHasTitleBar |
                                       juce::ComponentPeer::windowIsResizable |
                                       juce::ComponentPeer::windowHasCloseButton;
    static constexpr juce::uint32 kBackgroundColour = 0xff1f1f1f;

    /** The launch options of the store: title "Store", the dark background, a new store panel of the
        services as owned content, Escape not closing, native title bar, resizable. Message thread. */
    static void fillLaunchOptions (juce::DialogWindow::LaunchOptions& options, const StoreServices& services);

    /** A window built from the options' fields, on the desktop (not yet visible), listening to the
        desktop's focus changes. Message thread. */
    StoreDialogWindow (juce::DialogWindow::LaunchOptions& options, const StoreServices& services);

    /** Stops listening to focus changes; the content goes with the window. */
    ~StoreDialogWindow() override;

    /** The store panel shown, or null. */
    StoreComponent* getStoreComponent() const;

    int getDesktopWindowStyleFlags() const override;
    void closeButtonPressed() override;
    void globalFocusChanged (juce::Component* focused) override;
    void showInFront() override;
    void setPage (int index) override;

private:
    StoreServices services;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StoreDialogWindow)
};

} // namespace torvane_engine
