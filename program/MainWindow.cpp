#include "program/MainWindow.h"

#include "program/ProgramSettingsProvider.h"

#include "control/ControlCenter.h"

#include "settings/IntPairPropertyValue.h"
#include "settings/ProductFeatures.h"
#include "settings/SettingsFile.h"

#include "foundation/vice/WindowUtilities.h"

#include <algorithm>

namespace program
{

using WindowSetting = ProgramSettingsProvider::SettingId;

Program::MainWindowApplication::Window::Window (Program& owner)
    : vice::Window (owner.getWindowTitle(), owner.getWindowOptions().backgroundColour,
                    juce::DocumentWindow::allButtons, true),
      program (owner), options (owner.getWindowOptions())
{
    kiosk.initialise (this);

    vice::Window::setMainWindow (this);
    setVisible (false);
    setWantsKeyboardFocus (false);
    setSize (options.size.width, options.size.height);

    const bool pluginBuild = getProductFeatures().audioPluginSpec;

    if (pluginBuild)
        decorate();

    auto* editor = program.createEditor (&kiosk, this);

    if (editor == nullptr)
        return;

    program.editorCreated();
    setLookAndFeel (&editor->getLookAndFeel());

    // Content the editor already placed in the window (a skin's body, which its layout deletes) stays its
    // owner's; any other content is the window's.
    if (getContentComponent() == editor)
        setContentNonOwned (editor, false);
    else
        setContentOwned (editor, false);

    if (!program.skipsContentInstalledHook())
        program.contentInstalled();

    if (!pluginBuild)
        decorate();

    setTitleBarTextCentred (options.titleTextCentred);
    setResizeLimits (options.size.width, options.size.height, options.maximumSize.width,
                     options.maximumSize.height);

    addKeyListeners();
    restorePlacement();
    checkDisplay (false);

    if (auto* settingsFile = program.getSettingsFile())
    {
        settingsFile->addListener (this);
        listening = true;
    }
}

Program::MainWindowApplication::Window::~Window()
{
    if (keyboardEvents != nullptr)
        removeKeyListener (keyboardEvents);

    if (listening)
        if (auto* settingsFile = program.getSettingsFile())
            settingsFile->removeListener (this);

    vice::clearMainMenu();
    menuBarModel.reset();
    setLookAndFeel (nullptr);
}

void Program::MainWindowApplication::Window::addKeyListeners()
{
    if (auto* centre = program.getControlCenter())
    {
        auto mapping = centre->getControllerMapping (control::ControllerMapping::Kinds::keyboard, 0);

        if (auto* keys = mapping != nullptr ? mapping->getKeyListener() : nullptr)
        {
            keyboardMapping = mapping;
            keyboardEvents = keys;
            addKeyListener (keyboardEvents);
        }
    }

    if (auto* keys = program.getMainWindowKeyListener())
        addKeyListener (keys);
}

void Program::MainWindowApplication::Window::decorate()
{
    // With a native title bar every setResizable makes the window's peer again, and JUCE maps each new
    // peer at once: made resizable after the title bar, the window would show, go and show anew at start
    // (a tool looking for it could take the one that goes). Resizable first, then one new peer.
    setResizable (options.resizable, false);
    setUsingNativeTitleBar (options.nativeTitleBar);

    // This system has no application-wide menu bar: the main menu shows in the main window.
    menuBarModel.reset (program.getMenuBarModel());

    if (menuBarModel != nullptr)
        vice::setMainMenu (menuBarModel.get());

    windowBar = program.getWindowBar();

    if (windowBar != nullptr)
        setCornerComponent (windowBar, 209, 0);
}

bool Program::MainWindowApplication::Window::applicationIsInitialising() const
{
    auto* app = juce::JUCEApplicationBase::getInstance();
    return app != nullptr && app->isInitialising();
}

juce::Point<int> Program::MainWindowApplication::Window::readPair (int id) const
{
    auto* settingsFile = program.getSettingsFile();

    if (settingsFile == nullptr)
        return {};

    if (auto* pair = dynamic_cast<settings::IntPairPropertyValue*> (settingsFile->getValue (id).getCustom()))
        return {pair->first, pair->second};

    return {};
}

bool Program::MainWindowApplication::Window::holdsDefaultPair (int id) const
{
    auto* settingsFile = program.getSettingsFile();
    auto* pair =
        settingsFile != nullptr
            ? dynamic_cast<settings::IntPairPropertyValue*> (settingsFile->getDefaultValue (id).getCustom())
            : nullptr;
    return pair != nullptr && readPair (id) == juce::Point<int> (pair->first, pair->second);
}

juce::Rectangle<int> Program::MainWindowApplication::Window::fitInside (juce::Rectangle<int> placement,
                                                                        juce::Rectangle<int> userArea,
                                                                        juce::Point<int> minimum)
{
    const int width = std::max (std::min (placement.getWidth(), userArea.getWidth()), minimum.x);
    const int height = std::max (std::min (placement.getHeight(), userArea.getHeight()), minimum.y);
    const int x = std::max (std::min (placement.getX(), userArea.getRight() - width), userArea.getX());
    const int y = std::max (std::min (placement.getY(), userArea.getBottom() - height), userArea.getY());
    return {x, y, width, height};
}

void Program::MainWindowApplication::Window::writePair (int id, int first, int second)
{
    if (auto* settingsFile = program.getSettingsFile())
        settingsFile->setValue (id, settings::PropertyValue (settings::IntPairPropertyValue (first, second)));
}

void Program::MainWindowApplication::Window::writeBool (int id, bool value)
{
    if (auto* settingsFile = program.getSettingsFile())
        settingsFile->setValue (id, settings::PropertyValue (value));
}

juce::Point<int> Program::MainWindowApplication::Window::limitedSize (juce::Point<int> size) const
{
    // Each first to the maximum, then to the minimum, as the resize limits do.
    const int width = std::max (std::min (size.x, options.maximumSize.width), options.size.width);
    const int height = std::max (std::min (size.y, options.maximumSize.height), options.size.height);
    return {width, height};
}

void Program::MainWindowApplication::Window::restorePlacement()
{
    auto* settingsFile = program.getSettingsFile();

    if (settingsFile == nullptr)
        return;

    const bool maximised = settingsFile->getValue (WindowSetting::mainWindowMaximized).getBool();
    const bool kioskStored = settingsFile->getValue (WindowSetting::mainWindowKioskMode).getBool();
    const auto position = readPair (WindowSetting::mainWindowPosition);
    const auto size = limitedSize (readPair (WindowSetting::mainWindowSize));
    juce::Rectangle<int> placement (position.x, position.y, size.x, size.y);

    // The default placement is made for a large screen: until the user places the window it is fitted to
    // the primary display, so that no part of it starts off screen. A placement the user chose is theirs.
    // The fitted one is stored, since the settings' first announcement places the window again.
    const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (primary != nullptr && holdsDefaultPair (WindowSetting::mainWindowPosition) &&
        holdsDefaultPair (WindowSetting::mainWindowSize))
    {
        const auto fitted =
            fitInside (placement, primary->userArea, {options.size.width, options.size.height});
        if (fitted != placement)
        {
            placement = fitted;
            writePair (WindowSetting::mainWindowPosition, fitted.getX(), fitted.getY());
            writePair (WindowSetting::mainWindowSize, fitted.getWidth(), fitted.getHeight());
        }
    }

    setBounds (placement);
    setFullScreen (false);

    if (maximised)
        setFullScreen (true);

    // Kiosk mode needs a visible window; the window is still hidden here, so a stored kiosk mode is
    // usually given up.
    if (kioskStored && !kiosk.setKioskMode (true))
        writeBool (WindowSetting::mainWindowKioskMode, false);
}

void Program::MainWindowApplication::Window::checkDisplay (bool tellProgram)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();

    int found = displayIndex;

    for (int i = 0; i < displays.displays.size(); ++i)
    {
        if (displays.displays.getReference (i).totalArea.contains (mouse))
        {
            found = i;
            break;
        }
    }

    const auto* windowDisplay = displays.getDisplayForRect (getScreenBounds());
    const double scale = windowDisplay != nullptr ? windowDisplay->scale : 1.0;

    if (!tellProgram)
    {
        displayIndex = found;
        displayScale = scale;
        return;
    }

    if (found == displayIndex)
        return;

    displayIndex = found;

    if (!juce::approximatelyEqual (scale, displayScale))
    {
        displayScale = scale;
        program.displayScaleChanged (scale);
    }
}

void Program::MainWindowApplication::Window::resized()
{
    vice::Window::resized();

    if (applicationIsInitialising() || program.getSettingsFile() == nullptr)
        return;

    const bool kioskActive = kiosk.isKioskActive();

    if (!kioskActive)
    {
        if (getWidth() > 0 && getHeight() > 0 && !isFullScreen())
            writePair (WindowSetting::mainWindowSize, getWidth(), getHeight());
        else if (isFullScreen())
            writeBool (WindowSetting::mainWindowMaximized, true);
    }

    if (kioskActive)
        writeBool (WindowSetting::mainWindowKioskMode, false);

    writeBool (WindowSetting::mainWindowKioskMode, kioskActive);
}

void Program::MainWindowApplication::Window::moved()
{
    vice::Window::moved();

    if (applicationIsInitialising() || program.getSettingsFile() == nullptr)
        return;

    if (!kiosk.isKioskActive())
        writePair (WindowSetting::mainWindowPosition, getX(), getY());

    checkDisplay (true);
}

void Program::MainWindowApplication::Window::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

void Program::MainWindowApplication::Window::settingChanged (const settings::SettingsManager*, int id)
{
    auto* settingsFile = program.getSettingsFile();

    if (settingsFile == nullptr)
        return;

    const bool kioskActive = kiosk.isKioskActive();

    switch (id)
    {
    case WindowSetting::mainWindowMaximized:
        if (options.resizable)
        {
            if (kioskActive)
                return;

            setFullScreen (settingsFile->getValue (id).getBool());
        }
        break;

    case WindowSetting::mainWindowPosition:
    {
        if (kioskActive || isFullScreen())
            return;

        const auto position = readPair (id);
        setTopLeftPosition (position.x, position.y);
        writeBool (WindowSetting::mainWindowMaximized, false);
        break;
    }

    case WindowSetting::mainWindowSize:
    {
        if (!options.resizable)
            break;

        if (isFullScreen() && !kioskActive)
            return;

        const auto size = limitedSize (readPair (id));

        if (kioskActive)
        {
            const auto position = readPair (WindowSetting::mainWindowPosition);
            kiosk.setRestoreBounds (juce::String (position.x) + " " + juce::String (position.y) + " " +
                                    juce::String (size.x) + " " + juce::String (size.y));
            return;
        }

        if (size.x != getWidth() || size.y != getHeight())
            setSize (size.x, size.y);

        writeBool (WindowSetting::mainWindowMaximized, false);
        break;
    }

    default:
        break;
    }

    if (program.settingChanged (id))
        settingsFile->saveIfNeeded();
}

} // namespace program
