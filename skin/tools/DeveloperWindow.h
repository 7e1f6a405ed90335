#pragma once

#include "skin/layout/SingletonSlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The top-level window of the skin developer's tools, one tab per tool ("Console", "Components"). It hides
    instead of closing and lives until the layout manager deletes it. Message thread. */
class DeveloperWindow : public juce::TopLevelWindow
{
public:
    /** The one window, made on first use; null while it is being made. Message thread. */
    static DeveloperWindow* getInstance();

    /** The one window, or null; never makes one. Any thread. */
    static DeveloperWindow* getInstanceWithoutCreating() noexcept { return slot.get(); }

    /** Deletes the window, which deletes the console and the inspector. Message thread. */
    static void deleteInstance();

    /** Shows the window on the tool's tab (the current tab when none holds it), or hides it. Message
        thread. */
    void showTool (bool shouldShow, juce::Component* tool);

    /** showTool on the one window. Message thread. */
    static void showToolOfInstance (bool shouldShow, juce::Component* tool);

    /** Deletes the console, then the inspector, clearing their instances. */
    ~DeveloperWindow() override;

    /** The close button hides the window and takes it off the desktop. Message thread. */
    void userTriedToCloseWindow() override;

    /** Fills the window black. Message thread. */
    void paint (juce::Graphics& g) override;

    /** Gives the tabs the whole window. Message thread. */
    void resized() override;

    /** 505: on the task bar, title bar, resizable, minimise, maximise and close buttons, drop shadow. */
    int getDesktopWindowStyleFlags() const override { return 505; }

    /** The tabs. Message thread. */
    juce::TabbedComponent& getTabs() noexcept { return tabs; }

private:
    DeveloperWindow();

    juce::TabbedComponent tabs{juce::TabbedButtonBar::TabsAtLeft};

    static SingletonSlot<DeveloperWindow> slot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeveloperWindow)
};

} // namespace maquillage
