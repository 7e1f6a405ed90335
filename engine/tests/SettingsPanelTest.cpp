/*
 * Exercises the settings panel against a real settings manager: which page buttons appear, which
 * page each one opens, and what survives a page change. PanelRig fills a manager with settings
 * groups, makePanel() builds a sized panel over it, and the tests drive that panel through
 * setCurrentPage() and read its buttons and current page back. The panel works on the rig's
 * manager, so the rig is declared first and outlives it. Two tests also use process-wide state,
 * the analytics tracker and the localisation instance; they tear it down at their end, once the
 * panel is gone.
 */
#include "engine/settings/AudioSettingsComponent.h"
#include "engine/settings/AutopilotSettingsComponent.h"
#include "engine/settings/GeneralSettingsComponent.h"
#include "engine/settings/RecordSettings.h"
#include "engine/settings/SettingsPanel.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "engine/settings/VideoSettings.h"

#include "foundation/tests/support/TestSupport.h"
#include "settings/Analytics.h"
#include "settings/KeyboardSettings.h"
#include "settings/Localisation.h"
#include "settings/MidiSettings.h"
#include "settings/SettingsManager.h"
#include "settings/tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

namespace settings_panel_test
{

using torvane_engine::SettingsPanel;

ProductFeatures application()
{
    ProductFeatures features;
    features.selkirt = true;
    return features;
}

// Differs from application() by one flag, which acts in two places: the rig leaves out the audio
// group and the panel leaves out the Audio button.
ProductFeatures plugIn()
{
    auto features = application();
    features.audioPluginSpec = true;
    return features;
}

/** A manager with the engine's settings and the groups the product registers (no session: the video
    groups find no video object and make no page). */
struct PanelRig
{
    explicit PanelRig (const ProductFeatures& features = application())
    {
        torvane_engine::TorvaneSettingsProvider provider (features, folder.getFolder());
        manager.addProvider (provider);
        manager.addGroup (std::make_unique<torvane_engine::GeneralSettings> (manager));
        if (!features.audioPluginSpec)
            manager.addGroup (std::make_unique<torvane_engine::AudioSettings> (manager));
        manager.addGroup (std::make_unique<torvane_engine::AutopilotSettings> (manager));
        manager.addGroup (std::make_unique<torvane_engine::RecordAndVideoSettings> (manager));
        manager.addGroup (std::make_unique<settings::KeyboardSettings>());
        manager.addGroup (std::make_unique<settings::MidiSettings>());
        manager.addGroup (std::make_unique<torvane_engine::VideoSettings>());
    }

    // The features given here should equal those given to the constructor, because the panel
    // receives them separately from the manager's groups. The height of 640 is used again where a
    // test computes the height of a page.
    std::unique_ptr<SettingsPanel> makePanel (const ProductFeatures& features = application())
    {
        auto panel = std::make_unique<SettingsPanel> (manager, features);
        panel->setSize (682, 640);
        return panel;
    }

    // Declared before the manager so that it is destroyed after it: the provider was given this
    // folder, and it stays there for as long as the manager lives.
    testing_support::TempDirectory folder;
    settings::SettingsManager manager;
};

// Reads names, not texts: the name is the fixed key of a page, while the text follows the
// language.
juce::StringArray buttonNames (const SettingsPanel& panel)
{
    juce::StringArray names;
    for (auto* button : panel.getPageButtons())
        names.add (button->getName());
    return names;
}

TEST (SettingsPanel, ShowsAButtonPerPageInTableOrderAndNoAudioPageInThePlugIn)
{
    {
        // The inner scope destroys the application's panel and rig before the plug-in's are built.
        PanelRig rig;
        auto panel = rig.makePanel();
        EXPECT_EQ (buttonNames (*panel), (juce::StringArray{"General", "Audio", "Autopilot", "Recording",
                                                            "Keyboard", "Midi", "Video"}));
        // No page was selected by the test, so the panel itself opens the first one and switches
        // its button on.
        EXPECT_EQ (panel->getCurrentPageName(), "General");
        ASSERT_NE (panel->getCurrentPageComponent(), nullptr);
        EXPECT_NE (dynamic_cast<torvane_engine::GeneralSettingsComponent*> (panel->getCurrentPageComponent()),
                   nullptr);
        EXPECT_TRUE (panel->getPageButton ("General")->getToggleState());
    }

    PanelRig rig (plugIn());
    auto panel = rig.makePanel (plugIn());
    EXPECT_EQ (buttonNames (*panel),
               (juce::StringArray{"General", "Autopilot", "Recording", "Keyboard", "Midi", "Video"}));
}

TEST (SettingsPanel, ButtonsShowTheirIconInEveryStateInTheirColours)
{
    PanelRig rig;
    auto panel = rig.makePanel();

    for (auto* button : panel->getPageButtons())
    {
        SCOPED_TRACE (button->getName());
        EXPECT_NE (button->getNormalImage(), nullptr);
        EXPECT_NE (button->getOverImage(), nullptr);
        EXPECT_NE (button->getDownImage(), nullptr);
        EXPECT_NE (button->getCurrentImage(), nullptr);
        // The flip covers both states whichever the button starts in: General starts on and goes
        // off, the others start off and go on. Without a notification no click handler runs, so
        // the current page stays put during the loop.
        button->setToggleState (!button->getToggleState(), juce::dontSendNotification);
        EXPECT_NE (button->getCurrentImage(), nullptr) << "the on state shows the icon too";
        button->setEnabled (false);
        EXPECT_NE (button->getCurrentImage(), nullptr) << "and the disabled one";
        EXPECT_EQ (button->findColour (juce::DrawableButton::backgroundColourId),
                   juce::Colours::transparentBlack);
        EXPECT_EQ (button->findColour (juce::DrawableButton::backgroundOnColourId),
                   juce::Colour (81, 81, 81));
        EXPECT_EQ (button->findColour (juce::DrawableButton::textColourId), juce::Colour (0xffd3d3d3));
    }
}

TEST (SettingsPanel, AnIconThatDoesNotParseGivesAButtonWithoutImage)
{
    PanelRig rig;
    const char broken[] = "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=";
    // The markup stops inside the path's attribute, so it has a plausible start but is not
    // well-formed XML. sizeof also counts the terminating null, hence the length of one less
    // below.
    const SettingsPanel::PageEntry pages[] = {{"General", broken, static_cast<int> (sizeof (broken) - 1)},
                                              {"Autopilot", "", 0}};
    // The third argument takes the place of the usual page table, so two buttons are expected here
    // instead of seven.
    SettingsPanel panel (rig.manager, application(), pages);

    ASSERT_EQ (buttonNames (panel), (juce::StringArray{"General", "Autopilot"}));
    for (auto* button : panel.getPageButtons())
        EXPECT_EQ (button->getNormalImage(), nullptr) << button->getName();
    // A missing icon costs the button its image only; the first page still opens.
    EXPECT_NE (panel.getCurrentPageComponent(), nullptr);
}

TEST (SettingsPanel, KeepsEveryPageItMadeAndNamesWithoutAPageShowNothing)
{
    PanelRig rig;
    auto panel = rig.makePanel();
    // This raw pointer is used after the page has been left, which is valid only because the panel
    // keeps ownership of the pages it has made.
    auto* general = panel->getCurrentPageComponent();

    panel->setCurrentPage ("Autopilot");
    auto* autopilot = panel->getCurrentPageComponent();
    ASSERT_NE (autopilot, nullptr);
    EXPECT_NE (autopilot, general);
    EXPECT_FALSE (general->isShowing()) << "the page left is hidden";
    EXPECT_EQ (general->getParentComponent(), nullptr) << "and removed, not deleted";

    panel->setCurrentPage ("General");
    EXPECT_EQ (panel->getCurrentPageComponent(), general);
    EXPECT_TRUE (general->isVisible());
    // A page fills the height that remains under the button row and a gap of 5 pixels.
    EXPECT_EQ (general->getBounds().getHeight(), 640 - panel->getButtonSize() - 5);
    // The page sits in a holder component. JUCE paints children from first to last, so being the
    // first child puts the holder behind the buttons.
    EXPECT_EQ (panel->getChildren().getFirst(), general->getParentComponent()) << "behind the buttons";
    EXPECT_TRUE (panel->getPageButton ("General")->getToggleState());

    // Two kinds of name end without a page: Display and Privacy have no button at all, while
    // Keyboard and Video have a button but no component here. In both cases the current name still
    // changes and the previous page goes away.
    for (const auto* name : {"Display", "Privacy", "Keyboard", "Video"})
    {
        SCOPED_TRACE (name);
        panel->setCurrentPage (name);
        EXPECT_EQ (panel->getCurrentPageComponent(), nullptr);
        EXPECT_EQ (panel->getCurrentPageName(), name);
    }
    EXPECT_EQ (panel->createComponentForPage ("Privacy"), nullptr);
}

TEST (SettingsPanel, KeptPagesTakeThePanelsLookAndFeelOfTheMoment)
{
    PanelRig rig;
    auto panel = rig.makePanel();
    juce::LookAndFeel_V3 windowLook;
    juce::Component window;
    window.setLookAndFeel (&windowLook);
    window.addAndMakeVisible (*panel);

    // JUCE components without a look and feel of their own ask their parents. The page now has the
    // window above it and still answers differently, so it carries one that was set when it was
    // made.
    EXPECT_NE (&panel->getCurrentPageComponent()->getLookAndFeel(), &windowLook) << "made before the window";
    panel->sendLookAndFeelChange();
    EXPECT_EQ (&panel->getCurrentPageComponent()->getLookAndFeel(), &windowLook);

    // A page first made now takes the window's look at once, without another change message.
    panel->setCurrentPage ("Autopilot");
    EXPECT_EQ (&panel->getCurrentPageComponent()->getLookAndFeel(), &windowLook);
    // The panel was declared before windowLook and would otherwise be destroyed after it, with
    // pages still set to that look. Resetting it here, and then clearing the window's own setting,
    // ends every use of windowLook first.
    window.removeChildComponent (panel.get());
    panel.reset();
    window.setLookAndFeel (nullptr);
}

TEST (SettingsPanel, EachPageChangeSendsOneScreenView)
{
    http_test_support::LoopbackHttpServer server;
    // The tracker has to point at the local server before a panel exists, since building a panel
    // already reports its first page.
    google_analytics::initialise ("UA-12345678-01", "c1d", 0, "", true, server.address());
    PanelRig rig;
    // Returns all screen views received so far, not just new ones. A hit carrying "an" or "av"
    // gets a suffix, so comparing with plain names also proves that both fields are absent.
    const auto screens = [&server]
    {
        google_analytics::getTracker()->dispatch();
        juce::StringArray names;
        for (auto& request : server.requests())
            if (request.field ("t") == "screenview")
                names.add (request.field ("cd") + (request.has ("an") || request.has ("av") ? " named" : ""));
        return names;
    };
    // Hits arrive asynchronously, so each poll dispatches again and recounts until enough have
    // come in.
    const auto waitFor = [&] (int count)
    { return testing_support::waitUntil ([&] { return screens().size() >= count; }); };

    auto panel = rig.makePanel();
    ASSERT_TRUE (waitFor (1));
    EXPECT_EQ (screens(), juce::StringArray{"Preferences://General"});

    panel->setCurrentPage ("Audio");
    panel->setCurrentPage ("General");
    // Selecting the page already shown sends nothing: one view from construction plus Audio and
    // General makes three, not four.
    panel->setCurrentPage ("General");
    ASSERT_TRUE (waitFor (3));
    EXPECT_EQ (screens(),
               (juce::StringArray{"Preferences://General", "Preferences://Audio", "Preferences://General"}));

    panel.reset();
    google_analytics::shutdown();
}

TEST (SettingsPanel, ALanguageChangeRenamesEveryButton)
{
    // Midi is left out on purpose of the lookup: a text without an entry is shown untranslated.
    static constexpr char german[] =
        "\"General\" = \"Allgemein\"\n\"Keyboard\" = \"Tastatur\"\n\"Video\" = \"Bild\"\n";
    auto* localisation = babylon::Localisation::getInstance();
    localisation->registerLanguage (babylon::kEnglish);
    localisation->registerLanguage (babylon::kGerman, german, static_cast<int> (sizeof (german)) - 1);

    {
        // The scope ends the panel's life before the localisation instance is deleted below.
        PanelRig rig;
        auto panel = rig.makePanel();
        localisation->setLanguage (babylon::kGerman);
        EXPECT_EQ (panel->getPageButton ("General")->getButtonText(), "Allgemein");
        EXPECT_EQ (panel->getPageButton ("Keyboard")->getButtonText(), "Tastatur");
        EXPECT_EQ (panel->getPageButton ("Video")->getButtonText(), "Bild");
        EXPECT_EQ (panel->getPageButton ("Midi")->getButtonText(), "Midi");

        panel->setCurrentPage ("Keyboard");
        EXPECT_EQ (panel->getCurrentPageName(), "Keyboard") << "pages keep their names";

        localisation->setLanguage (babylon::kEnglish);
        EXPECT_EQ (panel->getPageButton ("General")->getButtonText(), "General");
    }

    // Both calls undo global state, so tests that run later start without this instance and
    // without JUCE's translations. getInstanceWithoutCreating() avoids making a new instance
    // merely to delete it.
    delete babylon::Localisation::getInstanceWithoutCreating();
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

} // namespace settings_panel_test
