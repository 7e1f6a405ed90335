#pragma once

#include "program/Program.h"

#include "control/ControllerMapping.h"

#include "settings/SettingsListener.h"

#include "foundation/core/Ref.h"

#include "foundation/vice/KioskController.h"
#include "foundation/vice/Window.h"

#include <memory>

namespace program
{

/** The application's one top-level window. It holds the product's editor, shows the product's menu bar,
    restores its position, size, maximised and kiosk state from the shell's settings at construction and
    stores them while it runs; its close button asks the program to quit. It is created hidden. Message
    thread. */
class Program::MainWindowApplication::Window : public vice::Window, public settings::SettingsListener
{
public:
    /** Builds the window for the program, whose settings file must exist. */
    explicit Window (Program& program);

    /** Stops listening to the settings and to the keyboard mapping, removes the menu bar and deletes its
        model. */
    ~Window() override;

    /** Stores the size (or the maximised state) and the kiosk state. */
    void resized() override;
    /** Stores the position and follows the display's scale. */
    void moved() override;
    /** Asks the application to quit. */
    void closeButtonPressed() override;
    /** Applies a change of a window setting, then asks the program whether to save now. */
    void settingChanged (const settings::SettingsManager* manager, int id) override;

    /** The kiosk controller. */
    vice::KioskController& getKioskController() noexcept { return kiosk; }

    /** The placement moved and, where it must be, shrunk to lie inside the user area (a display's area
        without its panels): unchanged when it already does; never smaller than the minimum, which then
        starts at the area's top left. Any thread. */
    static juce::Rectangle<int> fitInside (juce::Rectangle<int> placement, juce::Rectangle<int> userArea,
                                           juce::Point<int> minimum);

private:
    void decorate();
    void addKeyListeners();
    void restorePlacement();
    void checkDisplay (bool tellProgram);
    bool applicationIsInitialising() const;
    juce::Point<int> readPair (int id) const;
    bool holdsDefaultPair (int id) const;
    void writePair (int id, int first, int second);
    void writeBool (int id, bool value);
    juce::Point<int> limitedSize (juce::Point<int> size) const;

    Program& program;
    std::unique_ptr<juce::MenuBarModel> menuBarModel;
    juce::Component* windowBar = nullptr;
    vice::KioskController kiosk;
    const vice::WindowOptions& options;
    int displayIndex = 0;
    double displayScale = 1.0;
    bool listening = false;
    // The keyboard mapping whose event pool listens to the window's keys, held so that the pool outlives
    // the window even when the mapping leaves the centre's table meanwhile.
    core::Ref<control::ControllerMapping> keyboardMapping;
    juce::KeyListener* keyboardEvents = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Window)
};

} // namespace program
