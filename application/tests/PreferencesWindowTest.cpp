#include "application/PreferencesWindow.h"
#include "application/tests/support/WindowsTestRig.h"

#include "engine/settings/GeneralSettingsComponent.h"
#include "settings/Localisation.h"
#include "settings/PropertyValue.h"

namespace preferences_window_test
{

using namespace windows_test_support;
using torvane_program::PreferencesWindow;

/** The settings with a program around them; each test starts with no bounds or page remembered. */
struct PreferencesRig
{
    PreferencesRig() { PreferencesWindow::forgetLastBoundsAndPage(); }
    ~PreferencesRig() { PreferencesWindow::forgetLastBoundsAndPage(); }

    std::unique_ptr<PreferencesWindow> open()
    {
        return std::make_unique<PreferencesWindow> (rig.settings, application());
    }

    void storeBounds (const juce::String& text)
    {
        rig.settings.setValue (PreferencesWindow::kLastBoundsSettingId, settings::PropertyValue (text));
    }

    juce::String storedBounds() const
    {
        return rig.settings.getValueCopy (PreferencesWindow::kLastBoundsSettingId).toString();
    }

    NamedProgram program;
    SettingsRig rig;
};

/** Where a window of the size is centred on the main display. */
juce::Point<int> displayCentre()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre();
}

TEST (PreferencesWindow, OpensTitledWithThePanelAtItsSizeAndItsLimits)
{
    PreferencesRig rig;
    auto window = rig.open();

    EXPECT_EQ (window->getName(), "Selkirt Pro Preferences");
    ASSERT_NE (window->getSettingsPanel(), nullptr);
    EXPECT_EQ (window->getSettingsPanel()->getBounds().getWidth(), 682);
    EXPECT_EQ (window->getSettingsPanel()->getBounds().getHeight(), 640);
    EXPECT_EQ (window->getSettingsPanel()->getCurrentPageName(), "General");
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isResizable());
    EXPECT_FALSE (window->escapeKeyPressed()) << "Escape does not close it";

    const int flags = window->getDesktopWindowStyleFlags();
    for (int flag : {juce::ComponentPeer::windowHasTitleBar, juce::ComponentPeer::windowIsResizable,
                     juce::ComponentPeer::windowHasCloseButton, juce::ComponentPeer::windowIsTemporary})
        EXPECT_NE (flags & flag, 0) << flag;

    // Without a window manager the native frame has no borders.
    auto* limits = window->getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), window->getWidth());
    EXPECT_EQ (limits->getMinimumHeight(), window->getHeight());
    EXPECT_EQ (limits->getMaximumWidth(), window->getWidth() * 5 / 3);
    EXPECT_EQ (limits->getMaximumHeight(), window->getHeight() * 4 / 3);

    EXPECT_EQ (rig.storedBounds(), "") << "placing the window stores nothing";
}

TEST (PreferencesWindow, ALanguageChangeRetitlesIt)
{
    static constexpr char german[] = "\"%s Preferences\" = \"%s Einstellungen\"\n";
    auto* localisation = babylon::Localisation::getInstance();
    localisation->registerLanguage (babylon::kEnglish);
    localisation->registerLanguage (babylon::kGerman, german, static_cast<int> (sizeof (german)) - 1);
    {
        PreferencesRig rig;
        auto window = rig.open();
        localisation->setLanguage (babylon::kGerman);
        EXPECT_EQ (window->getName(), "Selkirt Pro Einstellungen");
        localisation->setLanguage (babylon::kEnglish);
        EXPECT_EQ (window->getName(), "Selkirt Pro Preferences");
    }
    delete babylon::Localisation::getInstanceWithoutCreating();
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (PreferencesWindow, StoredBoundsAreTakenAndUnusableOnesGiveAWindowCentred)
{
    const struct
    {
        const char* stored;
        bool taken;
    } cases[] = {
        {"40 50 700 660", true},
        {"40,50;700\t660", true},
        {"", false},
        {"12", false},
        {"a b c d", false},
        {"40 50 0 660", false},
        {"40 50 700 0", false},
        {"-5000 -5000 700 660", false},
        {"90000 90000 700 660", false},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        PreferencesRig rig;
        rig.storeBounds (c.stored);
        auto window = rig.open();
        if (c.taken)
            EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (40, 50, 700, 660));
        else
            EXPECT_LE (window->getBounds().getCentre().getDistanceFrom (displayCentre()), 1);
        EXPECT_EQ (rig.storedBounds(), c.stored) << "opening stores nothing";
    }
}

TEST (PreferencesWindow, UnusableBoundsCentreItOnTheProgramsFirstWindow)
{
    PreferencesRig rig;
    juce::DocumentWindow mainWindow ("main", juce::Colours::black, 0, true);
    // Off the display's centre, and far enough inside it that the centred window fits on the display.
    mainWindow.setCentrePosition (displayCentre() + juce::Point<int> (60, 40));
    mainWindow.setSize (400, 300);
    rig.storeBounds ("12");

    EXPECT_EQ (rig.open()->getBounds().getCentre(), mainWindow.getBounds().getCentre());
}

TEST (PreferencesWindow, BoundsUnderAnAlwaysOnTopWindowAreNotTaken)
{
    PreferencesRig rig;
    juce::Component onTop;
    onTop.setAlwaysOnTop (true);
    onTop.setBounds (0, 0, 300, 300);
    onTop.addToDesktop (0);
    rig.storeBounds ("20 20 700 200"); // centre (370, 120): outside it
    EXPECT_EQ (rig.open()->getBounds(), juce::Rectangle<int> (20, 20, 700, 200));

    rig.storeBounds ("-200 -200 700 660"); // centre (150, 130): under it
    EXPECT_LE (rig.open()->getBounds().getCentre().getDistanceFrom (displayCentre()), 1);
}

TEST (PreferencesWindow, EachMoveAndResizeIsStoredAndKeptForTheNextWindow)
{
    PreferencesRig rig;
    {
        auto window = rig.open();
        window->setTopLeftPosition (33, 44);
        EXPECT_EQ (rig.storedBounds(),
                   juce::Rectangle<int> (33, 44, window->getWidth(), window->getHeight()).toString());
        window->setSize (800, 700);
        EXPECT_EQ (rig.storedBounds(), "33 44 800 700");
        EXPECT_EQ (PreferencesWindow::getLastBounds(), juce::Rectangle<int> (33, 44, 800, 700));

        window->showPage ("Autopilot");
    }

    EXPECT_EQ (PreferencesWindow::getLastPage(), "Autopilot");
    auto window = rig.open();
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (33, 44, 800, 700));
    EXPECT_EQ (window->getSettingsPanel()->getCurrentPageName(), "Autopilot")
        << "the last page, not the first";
}

TEST (PreferencesWindow, AFocusChangeKeepsAVisibleWindowOnTopOnlyWhileTheProgramIsInFront)
{
    PreferencesRig rig;
    auto window = rig.open();

    window->globalFocusChanged (nullptr);
    EXPECT_FALSE (window->isAlwaysOnTop()) << "a hidden window is left alone";

    window->setVisible (true);
    window->globalFocusChanged (nullptr);
    EXPECT_EQ (window->isAlwaysOnTop(), juce::Process::isForegroundProcess());
}

/** Listens for the window's broadcast and watches whether it still exists. */
struct CloseWatcher : juce::ChangeListener
{
    explicit CloseWatcher (PreferencesWindow* w) : window (w) { w->addChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        broadcastWhileAlive = window != nullptr;
    }

    juce::Component::SafePointer<PreferencesWindow> window;
    bool broadcastWhileAlive = false;
};

TEST (PreferencesWindow, ClosingSavesBroadcastsAndDeletesTheWindow)
{
    PreferencesRig rig;
    auto* window = rig.open().release();
    window->setTopLeftPosition (60, 70);
    CloseWatcher watcher (window);

    window->closeButtonPressed();

    EXPECT_TRUE (watcher.broadcastWhileAlive) << "told synchronously, before it goes";
    EXPECT_EQ (watcher.window, nullptr);
    const auto saved = juce::PropertiesFile (rig.rig.folder.file ("test.settings"), {})
                           .getValue ("PreferencesWindowLastBounds");
    EXPECT_TRUE (saved.startsWith ("60 70 ")) << saved;
}

TEST (PreferencesWindow, AnOpenPopupMenuIsDismissedByTheCloseAndAnOpenAlertKeepsTheWindow)
{
    PreferencesRig rig;
    auto* window = rig.open().release();
    window->setVisible (true);
    CloseWatcher watcher (window);

    juce::AlertWindow alert ("Question", "Stay?", juce::MessageBoxIconType::NoIcon);
    alert.addToDesktop (0);
    alert.enterModalState (false);
    window->closeButtonPressed();
    EXPECT_NE (watcher.window, nullptr) << "an alert keeps it open";
    EXPECT_FALSE (watcher.broadcastWhileAlive);
    alert.exitModalState (0);
    testing_support::drainMessages();

    juce::PopupMenu menu;
    menu.addItem (1, "One");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (window->getSettingsPanel()));
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return window->isCurrentlyBlockedByAnotherModalComponent(); }));
    window->closeButtonPressed();
    EXPECT_EQ (watcher.window, nullptr) << "the menu went, then the window";
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

} // namespace preferences_window_test
