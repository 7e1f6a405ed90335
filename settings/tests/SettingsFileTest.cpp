/*
 * Runs SettingsFile against real files in temporary folders, from opening to the text on disk. A
 * value passes through three places: the setting itself, the in-memory properties file, and the
 * XML file. Changes reach the second after a delay or at a save, and the third at a save or when
 * the object is destroyed. Loading has two stages, and nothing is stored between them.
 * SettingsFolder supplies the usual start-up, while the failure and upgrade tests build their
 * SettingsFile by hand to control each step.
 */
#include "settings/CmdLineOptions.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"
#include "settings/SettingsUpgrader.h"
#include "settings/tests/support/TestEngineSettingsProvider.h"
#include "settings/tests/support/TestProgramSettingsProvider.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace settings_file_test
{
using settings::PropertyValue;
using settings::SettingsFile;
using settings_test_support::TestEngineSettingsProvider;
using settings_test_support::TestProgramSettingsProvider;

constexpr int kLaunchCountId = TestProgramSettingsProvider::kLaunchCountId;
constexpr int kGainId = TestEngineSettingsProvider::kMasterGainId;

// A settings file in a temporary folder with both stand-in providers, opened as the program opens it.
struct SettingsFolder
{
    testing_support::TempDirectory folder;
    // Computed from the folder above, so it must stay declared after it: members are initialised
    // in the order of declaration.
    juce::File path = settings::SettingsLocation::getSettingsFilePath (folder.getFolder(), "Selkirt");

    // The default argument is an empty set of overrides. Both providers are locals and end with
    // this call while the file lives on, so addProvider has to take what it needs before it
    // returns.
    std::unique_ptr<SettingsFile> open (const juce::PropertySet& overrides = settings::CmdLineOptions()) const
    {
        auto file = std::make_unique<SettingsFile> (overrides, path);
        TestProgramSettingsProvider program;
        file->addProvider (program);
        TestEngineSettingsProvider engine;
        file->addProvider (engine);
        return file;
    }

    // The program's start-up: every setting, the launch count, then the late groups.
    std::unique_ptr<SettingsFile>
    start (const juce::PropertySet& overrides = settings::CmdLineOptions()) const
    {
        auto file = open (overrides);
        file->load (false, false);
        // The count can be raised only after the first stage has loaded it. The new value stays in
        // the setting until the second stage lifts the suspension, so a first start gives 0 + 1 =
        // 1.
        file->setValue (kLaunchCountId, PropertyValue (file->getValue (kLaunchCountId).getInt() + 1));
        file->load (true, true);
        return file;
    }

    // The fatal assertion needs a function returning void. When it fails it leaves this function
    // only, and the test goes on.
    void write (const juce::String& text) const { ASSERT_TRUE (path.replaceWithText (text)); }

    // Null when the file is missing or is not well-formed XML.
    std::unique_ptr<juce::XmlElement> read() const { return juce::parseXML (path); }
};

// The stored text of a key in the written file: its "val", or its child element's one-line XML.
juce::String storedText (const juce::XmlElement& root, const juce::String& key)
{
    // A value that is itself XML is kept as a child element and has no "val" text to read. A
    // missing key gives "<absent>", which keeps it apart from a value stored as an empty text.
    for (auto* value : root.getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == key)
            return value->getFirstChildElement() != nullptr
                       ? value->getFirstChildElement()->toString (
                             juce::XmlElement::TextFormat().singleLine().withoutHeader())
                       : value->getStringAttribute ("val");
    return "<absent>";
}

TEST (SettingsFile, StartingWithoutAFileWritesEveryPersistentSettingAtTheFirstSave)
{
    SettingsFolder folder;
    EXPECT_EQ (folder.path.getFileName(), "selkirt.settings");

    {
        auto file = folder.start();
        EXPECT_FALSE (file->settingsFileExists());
        file->setValue (kGainId, PropertyValue (0.1));
        file->setValue (TestEngineSettingsProvider::kTransientId, PropertyValue (9));
        // Neither the start nor the changes touch the disk. The first save creates the file.
        EXPECT_FALSE (folder.path.exists());
        EXPECT_TRUE (file->saveIfNeeded().wasOk());
        EXPECT_TRUE (file->settingsFileExists());
    }

    auto root = folder.read();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "PROPERTIES");
    EXPECT_EQ (root->getNumChildElements(), 59); // 60 settings, one of them not persistent
    EXPECT_EQ (storedText (*root, "masterGain"), "0.10000000000000000555");
    EXPECT_EQ (storedText (*root, "launchCount"), "1");
    EXPECT_EQ (storedText (*root, "autopilotEnabled"), "0");
    EXPECT_EQ (storedText (*root, "skinName"), "Default");
    EXPECT_EQ (storedText (*root, "midiControllerMapping7"),
               "in: out: useIn:0 useOut:0 forced:0 controllerId:0");
    EXPECT_EQ (storedText (*root, "transientState"), "<absent>");

    // Nothing but the settings file is left in the folder: the write went through a renamed temporary.
    EXPECT_EQ (folder.folder.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // The next start reads everything back.
    auto again = folder.start();
    // Compared exactly, as the stored text has enough digits to give back the same double.
    EXPECT_EQ (again->getValue (kGainId).getDouble(), 0.1);
    // The 1 stored by the first start, raised once more by this one.
    EXPECT_EQ (again->getValue (kLaunchCountId).getInt(), 2);
    // The 9 was never stored, so the setting is back at its default.
    EXPECT_EQ (again->getValue (TestEngineSettingsProvider::kTransientId).getInt(), 0);
}

TEST (SettingsFile, ASaveReplacesTheFileWholeSoThatAReaderOfTheOldOneStillReadsItAll)
{
    SettingsFolder folder;
    auto file = folder.start();
    file->setValue (kGainId, PropertyValue (0.25));
    ASSERT_TRUE (file->saveIfNeeded().wasOk());
    const auto oldText = folder.path.loadFileAsString();

    // Opened before the next save: a write into the file itself would change what it reads.
    juce::FileInputStream oldReader (folder.path);
    ASSERT_TRUE (oldReader.openedOk());
    file->setValue (kGainId, PropertyValue (0.75));
    ASSERT_TRUE (file->saveIfNeeded().wasOk());

    // The new file takes over the name, while the open stream still belongs to the old one and so
    // reads 0.25.
    EXPECT_EQ (oldReader.readEntireStreamAsString(), oldText);
    EXPECT_EQ (storedText (*folder.read(), "masterGain"), "0.75");
}

TEST (SettingsFile, NothingIsStoredOrSavedUntilBothLoadingStagesHaveRun)
{
    SettingsFolder folder;
    folder.write (R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES><VALUE name="masterGain" val="0.25"/></PROPERTIES>)");

    auto file = folder.open();
    file->load (false, false);
    EXPECT_TRUE (file->isSavingSuspended());
    EXPECT_EQ (file->getValue (kGainId).getDouble(), 0.25);

    file->setValue (kGainId, PropertyValue (0.5));
    // A save during the suspension reports success although it writes nothing, so the result alone
    // does not tell that the file is up to date.
    EXPECT_TRUE (file->saveIfNeeded().wasOk());
    // Longer than the one-second delay of a store, so a store started by the change would have run
    // by now.
    testing_support::drainMessages (std::chrono::milliseconds (1200));
    EXPECT_EQ (file->getPropertiesFile().getValue ("masterGain"), "0.25");
    EXPECT_EQ (storedText (*folder.read(), "masterGain"), "0.25");

    // The second stage does not read the gain again: the 0.5 set between the stages survives and
    // is what the next save writes.
    file->load (true, true);
    EXPECT_FALSE (file->isSavingSuspended());
    EXPECT_TRUE (file->isSoundcardLoaded());
    EXPECT_TRUE (file->saveIfNeeded().wasOk());
    EXPECT_EQ (storedText (*folder.read(), "masterGain"), "0.5");
}

TEST (SettingsFile, SeveralChangesAreStoredOnceASecondAfterTheLast)
{
    SettingsFolder folder;
    auto file = folder.start();
    auto& properties = file->getPropertiesFile();

    file->setValue (kGainId, PropertyValue (0.2));
    file->setValue (kGainId, PropertyValue (0.3));
    // Taken just before the last change, so the measured time cannot come out shorter than the
    // real delay. The limit of 900 ms leaves some room for an early timer.
    const auto lastChange = std::chrono::steady_clock::now();
    file->setValue (kGainId, PropertyValue (0.5));
    // There was no file to read, so the key can appear only through the delayed store.
    EXPECT_FALSE (properties.containsKey ("masterGain"));

    EXPECT_TRUE (testing_support::waitUntil ([&] { return properties.containsKey ("masterGain"); }));
    EXPECT_GE (std::chrono::steady_clock::now() - lastChange, std::chrono::milliseconds (900));
    EXPECT_EQ (properties.getValue ("masterGain"), "0.5");

    // The store fills the in-memory set only; the file is written at the save or at the end.
    EXPECT_FALSE (folder.path.exists());
    // Destroying the object writes the file without a call to saveIfNeeded.
    file.reset();
    EXPECT_EQ (storedText (*folder.read(), "masterGain"), "0.5");
}

TEST (SettingsFile, KeepsKeysNoSettingUsesAndStoresXmlTextsAsElements)
{
    SettingsFolder folder;
    // Three kinds of key: one that no setting declares, one whose value is an element, and one
    // whose setting is not persistent.
    folder.write (R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="retiredSetting" val="kept as it is"/>
  <VALUE name="skinName"><layout width="3"/></VALUE>
  <VALUE name="transientState" val="4"/>
</PROPERTIES>)");

    {
        auto file = folder.start();
        // The child element comes back as one line of XML text, which createXml can parse again.
        EXPECT_EQ (file->getValue (TestEngineSettingsProvider::kSkinNameId).getString(),
                   "<layout width=\"3\"/>");
        auto xml = file->getValue (TestEngineSettingsProvider::kSkinNameId).createXml ("skinName");
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getIntAttribute ("width"), 3);

        // Not persistent: not loaded, and never written over the stored text.
        EXPECT_EQ (file->getValue (TestEngineSettingsProvider::kTransientId).getInt(), 0);
        file->setValue (TestEngineSettingsProvider::kTransientId, PropertyValue (8));
        EXPECT_TRUE (file->saveIfNeeded().wasOk());
    }

    auto root = folder.read();
    EXPECT_EQ (storedText (*root, "retiredSetting"), "kept as it is");
    EXPECT_EQ (storedText (*root, "skinName"), "<layout width=\"3\"/>");
    // Still the text from the file, neither the 8 set above nor the default 0.
    EXPECT_EQ (storedText (*root, "transientState"), "4");
    // The unknown key also keeps its place: settings written for the first time do not move ahead
    // of it.
    EXPECT_EQ (root->getChildByAttribute ("name", "retiredSetting"), root->getFirstChildElement());
}

TEST (SettingsFile, OverridingValuesReplaceOnlyKeysTheFileHas)
{
    SettingsFolder folder;
    folder.write (R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES><VALUE name="masterGain" val="0.25"/></PROPERTIES>)");

    settings::CmdLineOptions overrides;
    // Only this key is in the file. The one for the skin has nothing to replace and is dropped, so
    // that setting loads its default.
    overrides.setValue ("masterGain", "0.125");
    overrides.setValue ("skinName", "Override");

    auto file = folder.open (overrides);
    // The override is in place once the file is opened, before any load.
    EXPECT_EQ (file->getPropertiesFile().getValue ("masterGain"), "0.125");
    EXPECT_FALSE (file->getPropertiesFile().containsKey ("skinName"));

    file->load (false, false);
    EXPECT_EQ (file->getValue (kGainId).getDouble(), 0.125);
    EXPECT_EQ (file->getValue (TestEngineSettingsProvider::kSkinNameId).getString(), "Default");
}

TEST (SettingsFile, AnUnreadableFileIsMovedAsideAndKept)
{
    SettingsFolder folder;
    // Cut off inside the element, so the XML cannot be parsed although the gain can still be made
    // out.
    const juce::String damaged = "<PROPERTIES><VALUE name=\"masterGain\" val=\"0.25\"";
    folder.write (damaged);

    {
        auto file = folder.start();
        // The damaged file no longer lies at the path, so the start goes on as if there had been
        // none, and the gain has its default of 0.75 instead of the 0.25 in the text.
        EXPECT_FALSE (file->settingsFileExists());
        EXPECT_EQ (file->getValue (kGainId).getDouble(), 0.75);
        file->setValue (kGainId, PropertyValue (0.5));
        EXPECT_TRUE (file->saveIfNeeded().wasOk());
    }

    const auto aside = folder.path.getSiblingFile ("selkirt.settings.unreadable");
    EXPECT_EQ (aside.loadFileAsString(), damaged);
    EXPECT_EQ (storedText (*folder.read(), "masterGain"), "0.5");

    // A second damaged file does not replace the first one kept aside.
    folder.write ("not xml at all");
    // Opening is enough to move the file aside, so the object can be destroyed at once.
    folder.start().reset();
    EXPECT_EQ (aside.loadFileAsString(), damaged);
    // The second file gets another name with the same ending, so both match the pattern.
    EXPECT_EQ (folder.folder.getFolder().getNumberOfChildFiles (juce::File::findFiles, "*.unreadable"), 2);
}

TEST (SettingsFile, AFailedWriteIsReportedAndTriedAgainAtTheNextSave)
{
    testing_support::TempDirectory folder;
    // An ordinary file cannot have children, so the settings folder cannot be created and the
    // write fails whatever rights the user has.
    const auto blocker = folder.file ("config");
    ASSERT_TRUE (blocker.replaceWithText ("a file where the settings folder should be"));
    const auto path = blocker.getChildFile ("selkirt.settings");

    auto file = std::make_unique<SettingsFile> (settings::CmdLineOptions(), path);
    TestEngineSettingsProvider engine;
    file->addProvider (engine);
    file->load (false, false);
    file->load (true, true);
    file->setValue (kGainId, PropertyValue (0.5));

    const auto result = file->saveIfNeeded();
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("could not be written"));
    // The failure does not undo the change: the setting still holds the new value.
    EXPECT_EQ (file->getValue (kGainId).getDouble(), 0.5);

    ASSERT_TRUE (blocker.deleteFile());
    // No value is set in between. The failed save left the changes pending, and this one creates
    // the missing folder as well.
    EXPECT_TRUE (file->saveIfNeeded().wasOk());
    EXPECT_EQ (storedText (*juce::parseXML (path), "masterGain"), "0.5");
}

// Renames a key of an older version.
struct RenamingUpgrader : settings::SettingsUpgrader
{
    // The result tells the caller whether a save is needed. The old key is removed after its value
    // is copied, so a second run finds nothing to do and returns false.
    bool upgrade (juce::PropertiesFile& file) override
    {
        if (!file.containsKey ("gain"))
            return false;

        file.setValue ("masterGain", file.getValue ("gain"));
        file.removeValue ("gain");
        return true;
    }
};

TEST (SettingsFile, AnUpgradeBeforeLoadingIsWrittenAtOnceWithNothingElse)
{
    SettingsFolder folder;
    folder.write (R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES><VALUE name="gain" val="0.25"/></PROPERTIES>)");

    // The program's order: open, upgrade, save when the file existed, then declare and load.
    SettingsFile file (settings::CmdLineOptions(), folder.path);
    RenamingUpgrader upgrader;
    // RenamingUpgrader does not override beforeSave, so this is the result of the base class.
    EXPECT_EQ (upgrader.beforeSave (file.getPropertiesFile()), 0);
    ASSERT_TRUE (upgrader.upgrade (file.getPropertiesFile()));
    ASSERT_TRUE (file.settingsFileExists());
    // Saving is not suspended before the first load, so the upgraded keys go straight to disk.
    EXPECT_TRUE (file.saveIfNeeded().wasOk());

    auto root = folder.read();
    // No provider has been added yet, so no defaults are written beside the renamed key.
    EXPECT_EQ (root->getNumChildElements(), 1);
    EXPECT_EQ (storedText (*root, "masterGain"), "0.25");

    TestEngineSettingsProvider engine;
    file.addProvider (engine);
    // The gain comes from the upgraded properties in memory, under the new key.
    file.load (false, false);
    EXPECT_EQ (file.getValue (kGainId).getDouble(), 0.25);
}

TEST (SettingsFile, LiesInTheProgramsSettingsFolderNamedAfterTheProgram)
{
    const auto folder = settings::SettingsLocation::getSettingsFolder ("Selkirt");
    EXPECT_EQ (
        folder,
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Selkirt"));
    // The program's extension is dropped and its name put in lower case: "Selkirt.app" gives
    // "selkirt.settings".
    EXPECT_EQ (settings::SettingsLocation::getSettingsFilePath (folder, "Selkirt.app"),
               folder.getChildFile ("selkirt.settings"));
}

} // namespace settings_file_test
