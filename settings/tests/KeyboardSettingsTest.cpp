/*
 * Checks that key mappings are saved as differences from the defaults, restored from a property
 * set or a settings file, and shown on an inset page. The settings group listens to a command
 * manager's mappings and reports changes to a SettingsManager, which the tests replace with a
 * counting one. Those reports arrive as messages, so a test waits for the expected count and may
 * drain the queue to rule out more. The last test runs the whole path through a real file, which
 * is loaded in two stages.
 */
#include "settings/DefaultKeyboardSettings.h"
#include "settings/KeyMappingContentComponent.h"
#include "settings/KeyboardSettings.h"
#include "settings/MidiSettings.h"
#include "settings/CmdLineOptions.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsManager.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace keyboard_settings_test
{

struct CountingManager : settings::SettingsManager
{
    void settingsModified() override { ++modifications; }
    int modifications = 0;
};

// Two commands, "Play" on P and "Stop" on S by default.
struct TransportCommands : juce::ApplicationCommandTarget
{
    static constexpr juce::CommandID kPlay = 1, kStop = 2;

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override
    {
        commands.addArray ({kPlay, kStop});
    }
    // An id other than kPlay is described as Stop, which is enough for the two ids listed above.
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo (id == kPlay ? "Play" : "Stop", {}, "Transport", 0);
        info.addDefaultKeypress (id == kPlay ? 'p' : 's', juce::ModifierKeys::noModifiers);
    }
    bool perform (const InvocationInfo&) override { return true; }
};

// A command manager with the transport commands, their default announcements already delivered.
struct Commands
{
    Commands()
    {
        manager.registerAllCommandsForTarget (&target);
        // Registering sets the default keys and so posts a change message. Left in the queue, it
        // could reach a group created later and be counted as a modification.
        testing_support::drainMessages();
    }
    juce::KeyPressMappingSet& mappings() { return *manager.getKeyMappings(); }

    TransportCommands target;
    juce::ApplicationCommandManager manager;
};

TEST (KeyboardSettings, TheEngineBasesHaveTheirGroupNamesAndNoPage)
{
    settings::KeyboardSettings keyboard;
    settings::MidiSettings midi;
    juce::PropertySet set;

    EXPECT_EQ (keyboard.getName(), "Keyboard");
    EXPECT_EQ (midi.getName(), "Midi");
    // A null component is how a group says that it has no page to show.
    EXPECT_EQ (keyboard.createComponent(), nullptr);
    EXPECT_EQ (midi.createComponent(), nullptr);
    // Both groups store into the same set, which has to stay empty.
    keyboard.storeState (set);
    midi.storeState (set);
    EXPECT_TRUE (set.getAllProperties().size() == 0);
    EXPECT_TRUE (keyboard.isAvailable());
}

TEST (DefaultKeyboardSettings, StoresTheDifferencesAndRestoresThemWithOneModification)
{
    Commands stored;
    CountingManager manager;
    // The group works on the mappings and the manager it is given, so both are declared before it
    // and outlive it.
    settings::DefaultKeyboardSettings group (stored.mappings(), manager);
    juce::PropertySet set;

    stored.mappings().addKeyPress (TransportCommands::kPlay, juce::KeyPress ('q'));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return manager.modifications == 1; }));
    group.storeState (set);

    const auto text = set.getValue ("keyMappings");
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The XML is kept on one line, since it is stored as a single property value.
    EXPECT_FALSE (text.containsChar ('\n'));
    // JUCE sets this attribute when the XML lists differences from the default keys and not the
    // full set.
    EXPECT_TRUE (text.contains ("basedOnDefaults=\"1\""));

    Commands restored;
    CountingManager otherManager;
    settings::DefaultKeyboardSettings otherGroup (restored.mappings(), otherManager);
    otherGroup.loadState (set);

    // The stored text holds the added "q" alone; "p" is there because loading starts from the
    // defaults and applies the differences to them.
    EXPECT_TRUE (restored.mappings().containsMapping (TransportCommands::kPlay, juce::KeyPress ('q')));
    EXPECT_TRUE (restored.mappings().containsMapping (TransportCommands::kPlay, juce::KeyPress ('p')));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return otherManager.modifications == 1; }));
    // Restoring may touch several keys, but it has to count as one modification; a second report
    // would arrive here.
    testing_support::drainMessages();
    EXPECT_EQ (otherManager.modifications, 1);
}

TEST (DefaultKeyboardSettings, LoadingWithoutStoredMappingsChangesNothingAndLaterChangesStillCount)
{
    Commands commands;
    CountingManager manager;
    settings::DefaultKeyboardSettings group (commands.mappings(), manager);
    juce::PropertySet set;
    // The property exists but cannot be parsed, and this has to be treated like no stored
    // mappings: the keys in use stay as they are.
    set.setValue ("keyMappings", "not xml");

    group.loadState (set);
    testing_support::drainMessages();
    EXPECT_EQ (manager.modifications, 0);
    EXPECT_TRUE (commands.mappings().containsMapping (TransportCommands::kStop, juce::KeyPress ('s')));

    // The group must still be listening after the load that found nothing, so this removal is
    // counted.
    commands.mappings().removeKeyPress (juce::KeyPress ('s'));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return manager.modifications == 1; }));
}

TEST (DefaultKeyboardSettings, ClearingWritesTheDefaultsWithoutTouchingTheMappingsInUse)
{
    Commands commands;
    CountingManager manager;
    settings::DefaultKeyboardSettings group (commands.mappings(), manager);
    // The mappings in use now differ from the defaults, so the checks below can tell which of the
    // two was written.
    commands.mappings().clearAllKeyPresses (TransportCommands::kStop);

    juce::PropertySet set;
    group.clearState (set);
    auto xml = set.getXmlValue ("keyMappings");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 0); // nothing differs from the defaults
    // Stop is still without a key, so clearing the stored state did not reset the live mappings.
    EXPECT_TRUE (commands.mappings().getKeyPressesAssignedToCommand (TransportCommands::kStop).isEmpty());
}

TEST (DefaultKeyboardSettings, ItsPageInsetsTheEditorAndNeverGivesItANegativeSize)
{
    Commands commands;
    CountingManager manager;
    settings::DefaultKeyboardSettings group (commands.mappings(), manager);

    auto page = group.createComponent();
    // The page still owns the component; this pointer just gives access to its editor.
    auto* content = dynamic_cast<settings::KeyMappingContentComponent*> (page.get());
    ASSERT_NE (content, nullptr);

    // The margin is 15 on each side: 300 - 30 = 270 and 200 - 30 = 170.
    content->setSize (300, 200);
    EXPECT_EQ (content->getEditor().getBounds(), juce::Rectangle<int> (15, 15, 270, 170));
    // Here 20 - 30 and 10 - 30 would be negative, so width and height stop at 0 while the position
    // stays at 15, 15.
    content->setSize (20, 10);
    EXPECT_EQ (content->getEditor().getBounds(), juce::Rectangle<int> (15, 15, 0, 0));
}

TEST (DefaultKeyboardSettings, TravelsWithTheSettingsFileAndIsRestoredInTheLateStage)
{
    testing_support::TempDirectory folder;
    const auto path = folder.file ("selkirt.settings");

    {
        // The group inside the file refers to these mappings, so they are declared first and
        // destroyed after the file.
        Commands commands;
        settings::SettingsFile file (settings::CmdLineOptions(), path);
        // The file is also the manager the group reports to, so a changed key marks this file as
        // modified.
        file.addGroup (std::make_unique<settings::DefaultKeyboardSettings> (commands.mappings(), file));
        file.load (false, false);
        file.load (true, true);
        commands.mappings().addKeyPress (TransportCommands::kPlay, juce::KeyPress ('q'));
        EXPECT_TRUE (file.saveIfNeeded().wasOk());
    }

    auto root = juce::parseXML (path);
    ASSERT_NE (root, nullptr);
    auto* entry = root->getChildByAttribute ("name", "keyMappings");
    ASSERT_NE (entry, nullptr);
    // The mappings are stored as a nested element and not as escaped text, so the file can be read
    // as plain XML.
    EXPECT_NE (entry->getChildByName ("KEYMAPPINGS"), nullptr);

    // New commands start with the default keys, so a "q" found below can only come from the file.
    Commands commands;
    settings::SettingsFile file (settings::CmdLineOptions(), path);
    file.addGroup (std::make_unique<settings::DefaultKeyboardSettings> (commands.mappings(), file));
    file.load (false, false);
    // The first stage must leave the mappings alone; the second load call is the one that applies
    // them.
    EXPECT_FALSE (commands.mappings().containsMapping (TransportCommands::kPlay, juce::KeyPress ('q')));
    file.load (true, true);
    EXPECT_TRUE (commands.mappings().containsMapping (TransportCommands::kPlay, juce::KeyPress ('q')));
}

} // namespace keyboard_settings_test
