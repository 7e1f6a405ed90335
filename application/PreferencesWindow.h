#pragma once

#include "engine/settings/SettingsPanel.h"

#include "control/ControllerMapping.h"
#include "foundation/core/Ref.h"

#include "settings/LocalisationListener.h"
#include "settings/ProductFeatures.h"
#include "skin/style/PreferencesLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_program
{

/** The preferences: a resizable dialog showing the settings panel with its pages. It remembers, for the
    rest of the process, the last page shown and its last bounds, which it also keeps in the setting
    "PreferencesWindowLastBounds" for the next run. Closed by the user, it saves the settings, tells its
    change listeners synchronously and deletes itself. Message thread. */
class PreferencesWindow : public juce::DialogWindow,
                          public babylon::LocalisationListener,
                          public juce::ChangeBroadcaster,
                          public juce::FocusChangeListener
{
public:
    /** The setting holding the last bounds as "x y w h". */
    static constexpr int kLastBoundsSettingId = static_cast<int> (0xff020010u);
    /** The size of the panel. */
    static constexpr int kContentWidth = 682;
    static constexpr int kContentHeight = 640;

    /** Opens on the desktop over the manager's settings (the manager outlives the window), on the last page
        shown, at the stored bounds when they are usable, else centred. */
    explicit PreferencesWindow (settings::SettingsManager& manager,
                                const ProductFeatures& features = getProductFeatures());

    /** Keeps the current page for the next window, then deletes the panel, then the look-and-feel. */
    ~PreferencesWindow() override;

    /** Makes the named page current (nothing without a panel). */
    void showPage (const juce::String& pageName);

    /** The panel, or null. */
    torvane_engine::SettingsPanel* getSettingsPanel() const;

    /** Hands the keys the pages leave unused to the mapping's key listener (nothing without one), as the
        main window does: the key that opened the window closes it again while the window has the keyboard
        focus. The window keeps the mapping until it goes. */
    void hearKeysOf (core::Ref<control::ControllerMapping> mapping);

    /** The window's title bar, resize, close and temporary-window flags. */
    int getDesktopWindowStyleFlags() const override;

    /** Saves the settings; with a popup menu open the menus go, with any other modal component (an alert)
        the close is abandoned; else tells the listeners synchronously and deletes the window. */
    void closeButtonPressed() override;

    /** Sets the translated title again. */
    void localisationChanged (const babylon::Localisation* localisation) override;

    /** Keeps a visible window above the program's while the program is in front; in the background it
        stops, and its native window comes to the front. */
    void globalFocusChanged (juce::Component* focusedComponent) override;

    void resized() override;
    void moved() override;

    /** The last bounds and page kept for the process (the page is empty and the bounds all 0 at start). */
    static juce::Rectangle<int> getLastBounds();
    static juce::String getLastPage();
    /** Forgets both (tests, and a program started again in the same process). */
    static void forgetLastBoundsAndPage();

private:
    void recordBounds();
    void placeWindow();
    juce::String makeTitle() const;

    settings::SettingsManager& manager;
    bool constructing = true;
    std::unique_ptr<PreferencesLookAndFeel> lookAndFeel;
    core::Ref<control::ControllerMapping> keyboardMapping;
    juce::KeyListener* keyboardEvents = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesWindow)
};

} // namespace torvane_program
