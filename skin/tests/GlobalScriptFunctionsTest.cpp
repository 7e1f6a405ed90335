#include "skin/tests/support/SkinSettings.h"
#include "skin/tests/support/V8Scripts.h"

#include "skin/data/DataSourceRegistry.h"
#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/script/V8ScriptEngine.h"
#include "skin/tree/GuiActionManager.h"

#include "settings/ProductFeatures.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using maquillage::DeveloperConsole;
using maquillage::GuiActionManager;

namespace
{
/** A manager over V8 with its context made. */
struct Scripts : skin_testing::V8Scripts
{
    Scripts() : V8Scripts (true) {}
};

juce::Colour levelColour (int level)
{
    return *DeveloperConsole::colourOfLevel (level);
}
} // namespace

TEST (GlobalScriptFunctions, HelpListsEveryFunctionAndDescribesOne)
{
    Scripts scripts;

    const auto all = scripts.consoleAfter ("help()");
    auto lines = juce::StringArray::fromLines (all.trimEnd());
    ASSERT_EQ (lines.size(), 75);
    EXPECT_EQ (lines[0], "Availlable functions:");
    EXPECT_EQ (lines[1], " help");
    EXPECT_EQ (lines[2], " alert");
    EXPECT_EQ (lines[74], " setComponentsActive");
    EXPECT_EQ (scripts.console->getLineColour (0), levelColour (1));

    EXPECT_EQ (scripts.consoleAfter ("help('alert')"),
               "alert help :\n alert, void alert(msg)\n   Display an alert box containing a message.\n");
    EXPECT_EQ (scripts.consoleAfter ("help('nothing')"), "nothing help :\n");
}

TEST (GlobalScriptFunctions, LogJoinsItsArgumentsAndTheStackHasItsFrameCount)
{
    Scripts scripts;
    EXPECT_EQ (scripts.consoleAfter ("log('text', 2.5, true); log(); dbg('nothing')"), "text 2.5 true\n\n");

    const juce::String deep (
        "function deep (n, count) { if (n > 0) return deep (n - 1, count); logStack (count); }");
    scripts.run (deep);
    const auto topFrame = " 0 deep(native:t:1/" + juce::String (deep.indexOf ("logStack") + 1) + ")";

    struct Case
    {
        const char* argument;
        int frames;
    };

    const Case cases[] = {{"undefined", 8}, {"0", 8}, {"5", 5}, {"250", 100}, {"-1", 100}, {"'many'", 100}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.argument);
        const auto text = scripts.consoleAfter (juce::String ("deep (300, ") + c.argument + ")");
        auto lines = juce::StringArray::fromLines (text.trimEnd());
        ASSERT_EQ (lines[0], "Maquillage Script CallStack:");
        EXPECT_EQ (lines.size() - 1, c.frames);
        EXPECT_EQ (lines[1], topFrame);
    }

    EXPECT_EQ (scripts.consoleAfter ("logStack()").upToFirstOccurrenceOf ("\n", false, false),
               "Maquillage Script CallStack:");
}

TEST (GlobalScriptFunctions, AssertFailsForFalsyValuesWithoutWaitingForItsBox)
{
    Scripts scripts;

    for (auto* failing : {"assert(0)", "assert('')", "assert(null)", "assert(undefined)", "assert()"})
    {
        SCOPED_TRACE (failing);
        EXPECT_TRUE (scripts.consoleAfter (failing).startsWith ("Assertion faillure:\n 0 (native:t:1/1)"));
        EXPECT_EQ (scripts.console->getLineColour (0), levelColour (4));
    }

    for (auto* passing : {"assert('0')", "assert([])", "assert(1)"})
    {
        SCOPED_TRACE (passing);
        EXPECT_EQ (scripts.consoleAfter (passing), "");
    }

    // Close the boxes nobody waited for.
    EXPECT_TRUE (testing_support::waitUntil (
        [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() >= 5; }));
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    testing_support::drainMessages();
}

TEST (GlobalScriptFunctions, TemporaryPathsAreNewFilesInAPrivateFolderNamedByTheirExtensionOnly)
{
    Scripts scripts;

    struct Case
    {
        const char* argument;
        const char* extension;
    };

    const Case cases[] = {{"'wav'", ".wav"}, {"'.wav'", ".wav"}, {"''", ""}, {"'../../etc/x'", "....etcx"}};
    juce::StringArray paths;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.argument);
        const juce::File file (scripts.run (juce::String ("getTempFilePath(") + c.argument + ")"));
        paths.add (file.getFullPathName());
        EXPECT_TRUE (file.getFileName().startsWith ("temp_"));
        EXPECT_EQ (file.getFileExtension(),
                   juce::String (c.extension).fromLastOccurrenceOf (".", true, false));
        EXPECT_TRUE (file.getFileName().endsWith (c.extension));
        EXPECT_FALSE (file.exists());
        EXPECT_EQ (file.getParentDirectory().getFileName(), "selkirt-script-files");

        struct stat info
        {
        };
        ASSERT_EQ (::stat (file.getParentDirectory().getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0700u);
    }

    paths.removeDuplicates (false);
    EXPECT_EQ (paths.size(), 4);
    const auto& features = getProductFeatures();
    const auto flag = [&features] (const char* name)
    { return juce::String (features.isEnabled (name) ? "true" : "false"); };
    EXPECT_EQ (
        scripts.run ("[hasFeature('sampler'), hasFeature('pluginSupport'), hasFeature('nothing')].join()"),
        flag ("sampler") + "," + flag ("pluginSupport") + ",false");
}

TEST (GlobalScriptFunctions, ScriptMadeDataSourcesAndTheirSelectionReachTheHandlers)
{
    Scripts scripts;
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    const juce::String uri ("data://script/made'one");

    scripts.run (
        "var made = createDatasource (\"" + uri +
        "\");"
        "made.addEntry ({ default: 'first', n: 2 }); made.addEntry ({ default: 'second' });"
        "made.addEntry (5); made.replaceEntry (1, 'no object'); made.replaceEntry (9, { default: 'x' });"
        "made.replaceEntry (0, { default: 'changed' });"
        "var other = { addEntry: made.addEntry }; other.addEntry ({ default: 'elsewhere' });");
    auto* source = registry.getDataSource (uri);
    ASSERT_TRUE (registry.isRegistered (uri));
    ASSERT_EQ (source->getNumItems(), 2);
    EXPECT_EQ (source->getStringAt (0, "default"), "changed");
    EXPECT_EQ (source->getStringAt (0, "n"), "") << "the replaced entry keeps nothing of the old one";
    EXPECT_EQ (source->getStringAt (1, "default"), "second");

    // A second source under the URI stays unpublished, and its entries stay its own.
    scripts.run ("var twin = createDatasource (\"" + uri + "\"); twin.addEntry ({ default: 'twin' });");
    EXPECT_EQ (registry.getDataSource (uri), source);
    EXPECT_EQ (source->getNumItems(), 2);

    EXPECT_EQ (scripts.run ("getDataSourceStringAt (\"" + uri + "\", 1) + '|' + getDataSourceStringAt (\"" +
                            uri +
                            "\", 99) + '|' + getFirstSelectedIndexFromDataSource ('data://script/none')"),
               "second||-1");
    scripts.run ("setDataSourceStringAt (\"" + uri +
                 "\", 1, 'default', 'edited'); setDataSourceStringAt (\"" + uri +
                 "\", 7, 'default', 'ignored')");
    EXPECT_EQ (source->getStringAt (1, "default"), "edited");

    scripts.run ("function onSelection (uri, index) { log ('selected ' + uri + ' ' + index); }"
                 "registerDatasourceSelectionHandler (\"" +
                 uri + "\", 'onSelection');");
    // The edit above told the selection's listeners too: that call arrives first.
    EXPECT_TRUE (testing_support::waitUntil (
        [&] { return scripts.console->getText() == "selected " + uri + " -1\n"; }))
        << scripts.console->getText();
    scripts.console->clear();
    scripts.run ("setDataSourceSelectedIndex (\"" + uri + "\", 1)");
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return scripts.console->getText() == "selected " + uri + " 1\n"; }))
        << scripts.console->getText();
    EXPECT_EQ (source->getFirstSelected(), 1);
    scripts.console->clear();
    scripts.run ("setDataSourceSelectedIndex (\"" + uri + "\", 1, false)");
    EXPECT_TRUE (testing_support::waitUntil (
        [&] { return scripts.console->getText() == "selected " + uri + " -1\n"; }))
        << scripts.console->getText();

    scripts.run ("unregisterDatasourceSelectionHandler (\"" + uri + "\", 'onSelection')");
    EXPECT_FALSE (source->hasListener (&scripts.actions));
}

TEST (GlobalScriptFunctions, TimeoutsRunTheirTextOnceUnlessCleared)
{
    Scripts scripts;
    EXPECT_EQ (scripts.run ("[setTimeout ('log (\\'later\\')', 50), setTimeout ('log (\\'never\\')', 50),"
                            " setTimeout (function declared () { log ('called'); }, 0)].join()"),
               "0,1,1");
    scripts.run ("clearTimeout (1)");
    EXPECT_TRUE (testing_support::waitUntil ([&] { return scripts.console->getText().contains ("later"); }));
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_EQ (scripts.run ("typeof declared"), "function") << "the function's text ran as a statement";
    const auto text = scripts.console->getText();
    EXPECT_FALSE (text.contains ("never"));
    EXPECT_FALSE (text.contains ("called"));
    EXPECT_EQ (scripts.run ("setTimeout ('1', -20) + ',' + setTimeout ('1', NaN)"), "1,1")
        << "negative and non-finite delays count as 0";
}

TEST (GlobalScriptFunctions, SettingsAreStoredByTheirKindAndSecretsStayOutOfReach)
{
    skin_testing::TemporarySkinSettings settings;
    maquillage::LayoutManager layout;
    layout.initialise (nullptr, settings.manager.get(),
                       skin_testing::SkinSettingsProvider::kInternalSettingsId,
                       skin_testing::SkinSettingsProvider::kDataSourcesSettingsId, false, true);
    auto* actions = layout.getGuiActionManager();
    auto* console = DeveloperConsole::getInstance();
    console->setAutoShow (false);
    actions->makeContext();

    const auto run = [actions] (const juce::String& script)
    {
        juce::String result;
        actions->executeScript (script, result, "t", 0, true);
        testing_support::drainMessages();
        return result;
    };

    // The skin's own store: numbers as a double's text, flags as a flag's, "" and null keep the old value.
    run ("setSettingValue ('number', 2); setSettingValue ('flag', true); setSettingValue ('text', 'kept');"
         "setSettingValue ('text', ''); setSettingValue ('text', null); setSettingValue ('', 'nothing')");
    EXPECT_EQ (run ("getSettingValue ('number', 'default')"), juce::var (2.0).toString());
    EXPECT_EQ (run ("getSettingValue ('flag')"), juce::var (true).toString());
    EXPECT_EQ (run ("getSettingValue ('text', 'default')"), "kept");
    EXPECT_EQ (run ("getSettingValue ('never', 'default') + '|' + getSettingValue ('never')"), "default|");

    // The program's settings by name; "" is stored there.
    run ("setProgramSettingValue ('skinTestLevel', 4); setProgramSettingValue ('Maquillage DataSources "
         "Settings', '')");
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return run ("getProgramSettingValue ('skinTestLevel')") == "4"; }));
    EXPECT_EQ (run ("getProgramSettingValue ('Maquillage DataSources Settings')"), "");

    for (auto* refused :
         {"setProgramSettingValue ('packArchivePassword', 'x')",
          "setProgramSettingValue ('lastStandaloneBinary', '/tmp/evil')",
          "getProgramSettingValue ('YoutubeAuthToken')", "getProgramSettingValue ('YOUTUBE_CLIENTSECRET')"})
    {
        SCOPED_TRACE (refused);
        console->clear();
        EXPECT_EQ (run (refused), "");
        EXPECT_TRUE (
            testing_support::waitUntil ([&] { return console->getText().contains ("A script may not"); }));
        EXPECT_EQ (console->getLineColour (0), levelColour (3));
    }
}
