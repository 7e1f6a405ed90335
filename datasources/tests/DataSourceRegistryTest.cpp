/*
 * Exercises a registry that hands out data sources by URI and keeps the user entries of persistent
 * sources in a settings value. The tests register sources by raw pointer, then compare what the
 * registry returns with what RecordingListener wrote down. A source registered with false stays
 * with the test, which either unregisters it first or lets it outlive the registry. The
 * persistence tests go through ProgramRun, so that several registries in turn share one settings
 * file or one manager. The last test works on the process-wide instance and deletes it again.
 */
#include "datasources/DataSourceRegistrar.h"
#include "datasources/DataSourceRegistry.h"

#include "datasources/tests/support/RecordingListener.h"

#include "settings/Setting.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsProvider.h"

#include <gtest/gtest.h>

#include <thread>

using maquillage::DataSource;
using maquillage::DataSourceRegistry;
using skin_data_testing::deliverPosted;
using skin_data_testing::entryOf;
using skin_data_testing::makeList;
using skin_data_testing::RecordingListener;

namespace
{
// As an unsigned number this lies above the largest int, so the cast is spelled out; the 32-bit
// pattern is kept and the id is negative, -16646125.
constexpr int kDataSourcesSettingId = static_cast<int> (0xff020013u);

/** The data-source setting alone, as the program declares it. */
struct DataSourcesSettingProvider : settings::SettingsProvider
{
    int getNumSettings() const override { return 1; }
    void getSettingIds (juce::Array<int>& ids) const override { ids.add (kDataSourcesSettingId); }
    // The id goes unread because getSettingIds offers a single one.
    void declareSetting (int, settings::Setting& setting) const override
    {
        setting.declare ("Maquillage DataSources Settings", settings::PropertyValue (juce::String()));
    }
};

/** A settings manager over a settings file that outlives it, as one run of the program. */
struct ProgramRun
{
    // The provider is added before either load, so the setting is already declared when the file
    // is read.
    explicit ProgramRun (const juce::File& file)
        : manager (std::make_unique<settings::SettingsFile> (juce::PropertySet(), file))
    {
        manager->addProvider (provider);
        manager->load (false, false);
        manager->load (true, true);
    }

    // Reads the manager's value, not the file, so a registry's save shows here before anything is
    // written to disk.
    juce::String stored() const { return manager->getValueCopy (kDataSourcesSettingId).getString(); }

    // Declared before manager, so it is built first and destroyed last: the manager is handed this
    // object and must not outlast it.
    DataSourcesSettingProvider provider;
    std::unique_ptr<settings::SettingsFile> manager;
};

/** A persistent list of two built-in entries, then one user entry per text. */
std::unique_ptr<DataSource> makePresets (const juce::StringArray& userEntries = {})
{
    // The URI is the same for each list made here, which lets a list in one run pick up the state
    // that another list left behind.
    auto presets = makeList ("data://test/presets", 2);
    presets->setPersistent (true);
    for (const auto& text : userEntries)
    {
        auto entry = entryOf (text);
        // This mark is what makes an entry count as the user's when states are saved. The two
        // built-in entries lack it, so a restored list has 2 + 1 = 3 entries and not 2 + 3 = 5.
        entry.setValue ("userEditableEntryType", true);
        presets->addItem (entry, false);
    }
    return presets;
}

/** Counts its deletions. */
struct CountedSource : DataSource
{
    CountedSource (const juce::String& uri, int& deaths) : DataSource (uri, 0, 0), counter (deaths) {}
    ~CountedSource() override { ++counter; }
    // Refers to the test's own counter, which can then be read after the source is gone; the int
    // must outlive the source, whose destructor writes to it.
    int& counter;
};
} // namespace

TEST (DataSourceRegistry, APlaceholderServesEarlyAsksAndHandsItsListenersToTheSource)
{
    DataSourceRegistry registry;
    auto* placeholder = registry.getDataSource ("data://test/late");
    ASSERT_NE (placeholder, nullptr);
    // Asking again gives the same placeholder, so widgets that ask early share one object, yet a
    // placeholder does not count as a registration.
    EXPECT_EQ (registry.getDataSource ("data://test/late"), placeholder);
    EXPECT_FALSE (registry.isRegistered ("data://test/late"));

    RecordingListener widget;
    placeholder->addListener (&widget);
    auto real = makeList ("data://test/late", 2);
    // On the message thread the hand-over is finished when the call returns: the checks below run
    // without deliverPosted.
    EXPECT_TRUE (registry.registerDataSource (real.get(), false));
    EXPECT_EQ (widget.heard, juce::StringArray ({"replaced", "changed"}));
    EXPECT_EQ (widget.replacedFrom, placeholder);
    EXPECT_EQ (widget.replacedBy, real.get());
    EXPECT_EQ (widget.getDataSource(), real.get());
    EXPECT_EQ (placeholder->getNumListeners(), 0);
    EXPECT_EQ (registry.getDataSource ("data://test/late"), real.get());

    real->postSelectionChanged();
    ASSERT_TRUE (deliverPosted());
    // Entries 0 and 1 are the "replaced" and "changed" of the hand-over, so the new notification
    // is entry 2.
    EXPECT_EQ (widget.heard[2], "selection") << "the widget follows the source";

    auto second = makeList ("data://test/late", 1);
    // The first registration under a URI holds it; a later one is refused and changes nothing.
    EXPECT_FALSE (registry.registerDataSource (second.get(), false));
    EXPECT_EQ (registry.getDataSource ("data://test/late"), real.get());
    // Unregistering goes by the object and not by its URI: second has the same URI as real, and
    // real stays registered.
    registry.unregisterDataSource (second.get());
    EXPECT_EQ (registry.getDataSource ("data://test/late"), real.get()) << "a stranger unregisters nothing";

    // The placeholder is still listed after the hand-over, behind the registered source, under the
    // same URI. Index 2 is one past the end and gives a null pointer and an empty URI.
    EXPECT_EQ (registry.getNumDataSources(), 2);
    EXPECT_EQ (registry.getDataSourceAt (0), real.get());
    EXPECT_EQ (registry.getDataSourceAt (1), placeholder);
    EXPECT_EQ (registry.getDataSourceAt (2), nullptr);
    EXPECT_EQ (registry.getUriAt (1), "data://test/late");
    EXPECT_EQ (registry.getUriAt (2), "");

    registry.unregisterDataSource (real.get());
    EXPECT_EQ (registry.getDataSource ("data://test/late"), placeholder) << "the old placeholder again";
    real->removeListener (&widget);
}

TEST (DataSourceRegistry, ARegistrationOffTheMessageThreadMovesTheListenersOnIt)
{
    DataSourceRegistry registry;
    RecordingListener first, second;
    registry.getDataSource ("data://test/worker")->addListener (&first);
    registry.getDataSource ("data://test/worker")->addListener (&second);

    auto real = makeList ("data://test/worker", 1);
    std::thread owner ([&] { EXPECT_TRUE (registry.registerDataSource (real.get(), false)); });
    // The join comes before deliverPosted, so whatever the registration posted is in the queue
    // ahead of the marker.
    owner.join();
    ASSERT_TRUE (deliverPosted());
    EXPECT_EQ (first.heard, juce::StringArray ({"replaced", "changed"}));
    EXPECT_EQ (second.heard, juce::StringArray ({"replaced", "changed"}));
    // The listeners were moved by a call on another thread but must hear of it on the message
    // thread, where widgets live.
    EXPECT_FALSE (first.offMessageThread);
    EXPECT_EQ (first.getDataSource(), real.get());
    real->removeListener (&first);
    real->removeListener (&second);
    registry.unregisterDataSource (real.get());
}

TEST (DataSourceRegistry, OwnedSourcesDieWithTheRegistryAndOthersDoNot)
{
    int deaths = 0;
    auto* owned = new CountedSource ("data://test/owned", deaths);
    auto* unregistered = new CountedSource ("data://test/dropped", deaths);
    // This one and kept are on the stack, so the registry must not delete them. They outlive it
    // and raise the counter after the checks, which is why deaths is declared first.
    CountedSource stranger ("data://test/dropped", deaths);
    CountedSource kept ("data://test/kept", deaths);
    RecordingListener onPlaceholder;
    {
        DataSourceRegistry registry;
        EXPECT_TRUE (registry.registerDataSource (owned, true));
        EXPECT_TRUE (registry.registerDataSource (&kept, false));
        // Owned, then unregistered: still the registry's; a stranger later under its URI is not.
        EXPECT_TRUE (registry.registerDataSource (unregistered, true));
        registry.unregisterDataSource (unregistered);
        EXPECT_TRUE (registry.registerDataSource (&stranger, false));
        registry.getDataSource ("data://test/nobody")->addListener (&onPlaceholder);
    }
    // The two are owned and unregistered. Had the registry let go of the latter at unregistering,
    // the count would be 1.
    EXPECT_EQ (deaths, 2);
    // The placeholder dies with the registry too, and tells its listener, whose pointer to it is
    // then cleared.
    EXPECT_EQ (onPlaceholder.heard, juce::StringArray ("going"));
    EXPECT_EQ (onPlaceholder.getDataSource(), nullptr);
}

TEST (DataSourceRegistry, UserEntriesOfAPersistentSourceSurviveARestart)
{
    // Declared outside both blocks, because the second run has to find what the first one wrote;
    // the file is removed when the test ends.
    const juce::TemporaryFile file (".settings");
    {
        ProgramRun run (file.getFile());
        DataSourceRegistry registry;
        registry.setSettings (run.manager.get(), kDataSourcesSettingId);
        // Quotes, an ampersand and angle brackets are markup in XML, so a missing escape on either
        // the writing or the reading side would change this text.
        auto presets = makePresets ({"mine \"quoted\" & <tagged>"});
        presets->select (2, true, false);
        ASSERT_TRUE (registry.registerDataSource (presets.get(), false));
        // This puts the XML into the manager; saveIfNeeded below carries it to the file that the
        // second run loads.
        registry.saveSettings();
        EXPECT_TRUE (run.stored().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << run.stored();
        EXPECT_TRUE (juce::parseXMLIfTagMatches (run.stored(), "maquillageDatasourceSettings") != nullptr);
        ASSERT_TRUE (run.manager->saveIfNeeded().wasOk());
        registry.unregisterDataSource (presets.get());
    }
    {
        ProgramRun run (file.getFile());
        DataSourceRegistry registry;
        auto early = makePresets();
        ASSERT_TRUE (registry.registerDataSource (early.get(), false));
        EXPECT_EQ (early->getNumItems(), 2) << "nothing to restore before the settings";
        registry.setSettings (run.manager.get(), kDataSourcesSettingId);
        // Handing over the settings restores sources that are already registered: the two built-in
        // entries stay and the user's is added as index 2.
        ASSERT_EQ (early->getNumItems(), 3);
        EXPECT_EQ (early->getStringAt (2, {}), "mine \"quoted\" & <tagged>");
        // The saved selection is applied before the saved entries are added, when the list holds
        // just indices 0 and 1.
        EXPECT_EQ (early->getFirstSelected(), -1) << "index 2 was not there when the selection was read";
        registry.unregisterDataSource (early.get());

        // Registered after the settings: the state comes at registration; not persistent: nothing.
        auto later = makePresets();
        ASSERT_TRUE (registry.registerDataSource (later.get(), false));
        EXPECT_EQ (later->getNumItems(), 3);
        registry.unregisterDataSource (later.get());
        // Same URI as the saved state but without setPersistent, so the list keeps its own two
        // entries.
        auto loose = makeList ("data://test/presets", 2);
        ASSERT_TRUE (registry.registerDataSource (loose.get(), false));
        EXPECT_EQ (loose->getNumItems(), 2);
        registry.unregisterDataSource (loose.get());
    }
}

TEST (DataSourceRegistry, SavingKeepsTheStatesOfAbsentSourcesAndWritesNothingWithoutSettings)
{
    const juce::TemporaryFile file (".settings");
    ProgramRun run (file.getFile());
    {
        DataSourceRegistry registry;
        registry.setSettings (run.manager.get(), kDataSourcesSettingId);
        auto presets = makePresets ({"gone but kept"});
        registry.registerDataSource (presets.get(), false);
        registry.saveSettings();
        registry.unregisterDataSource (presets.get());
    }
    // The baseline for the next two blocks, which share this manager but use new registries.
    const auto first = run.stored();
    {
        DataSourceRegistry registry;
        registry.setSettings (run.manager.get(), kDataSourcesSettingId);
        // No source is registered here, so what is written must come from the states read in
        // setSettings.
        registry.saveSettings();
        EXPECT_EQ (run.stored(), first) << "the state of an unregistered source is written back unchanged";
    }
    {
        DataSourceRegistry registry;
        auto presets = makePresets ({"refreshed"});
        registry.registerDataSource (presets.get(), false);
        registry.saveSettings();
        EXPECT_EQ (run.stored(), first) << "nothing written without settings";
        registry.unregisterDataSource (presets.get());

        // The saved states were refreshed all the same: the next registration reads them back.
        auto again = makePresets();
        registry.registerDataSource (again.get(), false);
        EXPECT_EQ (again->getStringAt (2, {}), "refreshed");
        registry.unregisterDataSource (again.get());
    }
    // A setting that does not parse, or that the guarded parser refuses (100,000 deep), leaves the saved
    // states as they were.
    const auto deep =
        juce::String::repeatedString ("<VALUE>", 100000) + juce::String::repeatedString ("</VALUE>", 100000);

    // The first text is malformed; the second is well formed and has the expected root, so depth
    // alone is the ground for refusing it.
    for (const auto& text : {juce::String ("<broken"),
                             "<maquillageDatasourceSettings>" + deep + "</maquillageDatasourceSettings>"})
    {
        // The nested text is 1,500,000 characters long without its root (100,000 times 7 + 8), so
        // a failure message shows just its start.
        SCOPED_TRACE (text.substring (0, 40));
        run.manager->setValue (kDataSourcesSettingId, settings::PropertyValue (text), false);
        DataSourceRegistry registry;
        registry.setSettings (run.manager.get(), kDataSourcesSettingId);
        auto presets = makePresets();
        registry.registerDataSource (presets.get(), false);
        EXPECT_EQ (presets->getNumItems(), 2);
        registry.unregisterDataSource (presets.get());
    }
}

TEST (DataSourceRegistry, TheFontsListStartsWithItsFirstFamilySelected)
{
    RecordingListener widget;
    // The ask comes before the registrar exists, so the listener sits on a placeholder and the
    // font list must take it over.
    DataSourceRegistry::getInstance().getDataSource ("data://system/fonts")->addListener (&widget);
    {
        // The font list is registered during this object's life: the URI resolves to it inside the
        // block and is no longer registered after it.
        const maquillage::DataSourceRegistrar registrar;
        auto* fonts = registrar.getFontsSource();
        ASSERT_NE (fonts, nullptr);
        EXPECT_EQ (DataSourceRegistry::getInstance().getDataSource ("data://system/fonts"), fonts);
        EXPECT_TRUE (fonts->containsText ("DejaVu Sans"));
        EXPECT_EQ (fonts->getFirstSelected(), 0);
        ASSERT_TRUE (deliverPosted());
        // The first pair is the hand-over from the placeholder; the later "changed" and
        // "selection" follow it, and the order is part of the check.
        EXPECT_EQ (widget.heard, juce::StringArray ({"replaced", "changed", "changed", "selection"}));
        fonts->removeListener (&widget);
    }
    EXPECT_FALSE (DataSourceRegistry::getInstance().isRegistered ("data://system/fonts"));
    DataSourceRegistry::deleteInstance();

    // Without a registry the registrar's end makes none.
    auto* registrar = new maquillage::DataSourceRegistrar();
    // The registry goes before the registrar. If the registrar's destructor asked for the instance
    // in the creating way, the last check would find a new one.
    DataSourceRegistry::deleteInstance();
    delete registrar;
    EXPECT_EQ (DataSourceRegistry::getInstanceWithoutCreating(), nullptr);
}
