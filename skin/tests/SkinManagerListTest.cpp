/*
 * Drives the layout manager and skin manager singletons over temporary folders and settings, and
 * checks how skins are listed, switched, saved, exported and searched for icons. A fixture writes
 * the folder skins; its start() then binds the settings and installs the built-in source, which
 * the tests that load skins or store values need first. In the list the two built-in skins hold
 * positions 0 and 1 and user folders follow from 2. The tests see which skin is loaded by the id
 * of its one block, and see script calls through a recording engine.
 */
#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/RecordingScriptEngine.h"
#include "skin/tests/support/SkinSettings.h"
#include "skin/tests/support/SkinWidgets.h"

#include "datasources/DataSourceRegistry.h"
#include "skin/layout/SkinManager.h"
#include "skin/style/LookAndFeelCatalog.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using maquillage::LayoutManager;
using maquillage::SkinManager;
using skin_testing::SkinSettingsProvider;

namespace
{
const char* const kIconSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                             "<rect width=\"4\" height=\"4\" fill=\"#ff0000\"/></svg>";

// Two built-in skins, "One" with a keyword and a script parameter, "Two" with a keyword.
std::unique_ptr<skin_testing::MemorySkinSource> makeBuiltInSkins()
{
    // The keys are paths below the source's root, and each relativeRootPath in the top manifest
    // names the folder of one skin. Only "one" holds icons/play.svg, so an icon lookup succeeds
    // for that skin and for no other skin here.
    return std::make_unique<skin_testing::MemorySkinSource> (
        "",
        std::map<juce::String, juce::String>{
            {"manifest.xml",
             "<manifest hasMultipleSkins=\"yes\"><skin><relativeRootPath>one</relativeRootPath>"
             "</skin><skin><relativeRootPath>two</relativeRootPath></skin></manifest>"},
            {"one/manifest.xml", "<manifest default=\"true\"><name>One</name><description>First</description>"
                                 "<parameters><keyword paramName=\"BG\" defaultParamValue=\"black\"/>"
                                 "<script paramName=\"showGrid\" defaultParamValue=\"false\"/></parameters>"
                                 "</manifest>"},
            {"two/manifest.xml",
             "<manifest><name>Two</name><parameters>"
             "<keyword paramName=\"BG\" defaultParamValue=\"white\"/></parameters></manifest>"},
            {"one/application.xml", "<application><head/><body><block id=\"one\"/></body></application>"},
            {"two/application.xml", "<application><head/><body><block id=\"two\"/></body></application>"},
            {"one/icons/play.svg", kIconSvg}});
}

// The name doubles as the block id, which lets bodyChildId tell whose layout is loaded. Both name
// and parameters go into the XML as they are, so they must already be valid markup. Calling this
// again for the same folder replaces its files, which is how a test changes a manifest between two
// loads.
void writeFolderSkin (const juce::File& folder, const juce::String& name, const juce::String& parameters)
{
    folder.createDirectory();
    folder.getChildFile ("manifest.xml")
        .replaceWithText ("<manifest><name>" + name + "</name><parameters>" + parameters +
                          "</parameters></manifest>");
    folder.getChildFile ("application.xml")
        .replaceWithText ("<application><head/><body><block id=\"" + name + "\"/></body></application>");
}

/** The program's layout manager and skin manager over a temporary settings file, with the built-in skins
    as default and two folder skins A and B (B in a folder whose name has a blank). */
struct ProgramSkins
{
    // Prepares files and fetches the managers but binds no settings, so a test can look at the
    // skin manager in its unbound state before it calls start().
    ProgramSkins()
    {
        writeFolderSkin (root.file ("A"), "A", "<keyword paramName=\"size\" defaultParamValue=\"10\"/>");
        writeFolderSkin (root.file ("my skins/B"), "B",
                         "<keyword paramName=\"tone\" defaultParamValue=\"warm\"/>");
        juce::Image preview (juce::Image::RGB, 2, 2, true);
        juce::PNGImageFormat png;
        // The image lies in the root, beside folder A and not inside it, because a preview is
        // looked up next to the entry's path. The stream writes out what it has buffered when it
        // is destroyed at the end of the constructor.
        juce::FileOutputStream out (root.file ("preview.png"));
        png.writeImageToStream (preview, out);

        layout = LayoutManager::getInstance();
        skins = SkinManager::getInstance();
        skin_testing::registerTestWidgets (*layout);
    }

    // The order matters: initialise binds the settings store that user entries depend on, and the
    // default source has to be installed before useDefaultSkin can turn to it.
    void start()
    {
        layout->initialise (nullptr, settings.manager.get(), SkinSettingsProvider::kInternalSettingsId,
                            SkinSettingsProvider::kDataSourcesSettingsId, false, true);
        skins->setDefaultSkinSource (makeBuiltInSkins());
        skins->useDefaultSkin();
    }

    // This body runs before the members are destroyed, so the layout manager goes away while the
    // settings, the folders and the recording engine still exist. The catalog is a process-wide
    // singleton and is emptied so that icons declared by one test don't reach the next.
    ~ProgramSkins()
    {
        LayoutManager::deleteInstance();
        maquillage::LookAndFeelCatalog::getInstance().clear();
    }

    juce::String pathA() { return root.file ("A").getFullPathName(); }
    juce::String pathB() { return root.file ("my skins/B").getFullPathName(); }

    // The id of the one block the skins' bodies hold.
    juce::String bodyChildId() const
    {
        for (auto id : {"one", "two", "A", "B"})
            if (!layout->getComponents (id).isEmpty())
                return id;

        return {};
    }

    // Members are built from top to bottom and destroyed in reverse, so the recording engine is in
    // place before the constructor body fetches the managers and is the last member to go.
    skin_testing::ScopedRecordingEngine recording;
    testing_support::TempDirectory root;
    skin_testing::TemporarySkinSettings settings;
    LayoutManager* layout = nullptr;
    SkinManager* skins = nullptr;
};
} // namespace

TEST (SkinManagerList, BuiltInSkinsComeFirstThenTheUsersFolders)
{
    ProgramSkins program;
    program.skins->setDefaultSkinSource (makeBuiltInSkins());
    program.skins->addUserSkin (program.pathA());
    EXPECT_EQ (program.skins->getSkinCount(), 2) << "user entries count only while the store is bound";

    program.start();
    auto* skins = program.skins;
    skins->addUserSkin (program.pathA());
    skins->addUserSkin (program.pathB());
    skins->addUserSkin (program.pathA());
    ASSERT_EQ (skins->getSkinCount(), 4) << "a path added twice is listed once";

    // Position 4 is one past the end of the four entries; it yields the placeholder name instead
    // of failing.
    const char* names[] = {"One", "Two", "A", "B", "Invalid Skin"};

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (skins->getSkinName (i), names[i]) << i;

    EXPECT_EQ (skins->getSkinDescriptionText (0), "First");
    EXPECT_EQ (skins->getSkinDescriptionText (1), "");
    EXPECT_EQ (skins->getSkinDescriptionText (4), "Invalid Skin");
    EXPECT_FALSE (skins->isUserSkinAt (1));
    EXPECT_TRUE (skins->isUserSkinAt (2));
    EXPECT_TRUE (skins->getSkinPreview (2).isValid()) << "the preview.png beside the entry's path";
    // The index counts only within the source that the path names. An empty path stands for the
    // built-in source, so "" with 1 gives "Two", while a folder path with 0 gives that folder's
    // own skin.
    EXPECT_EQ (skins->getSkinNameForPath (program.pathB(), 0), "B");
    EXPECT_EQ (skins->getSkinNameForPath ("", 1), "Two");
    EXPECT_EQ (skins->getSkinNameForPath (program.root.file ("gone").getFullPathName(), 0), "Invalid Skin");
    // Position 4 is past the end and position 1 is built in; only user entries can be removed.
    EXPECT_FALSE (skins->removeUserSkinAt (4));
    EXPECT_FALSE (skins->removeUserSkinAt (1));

    // A folder skin that is not listed.
    skins->setSkinFromPath (program.root.file ("my skins/B").getFullPathName() + "/", 0);
    // The trailing slash makes this spelling differ from the listed one, so the folder isn't found
    // in the list although it stands at 3. The next call uses the listed spelling and gets that
    // position.
    EXPECT_EQ (skins->getCurrentListIndex(), -1);
    skins->setSkinFromPath (program.pathB(), 0);
    EXPECT_EQ (skins->getCurrentListIndex(), 3);
    EXPECT_TRUE (skins->isUserSkinSource());
    EXPECT_EQ (skins->getCurrentSkinRootPath(), program.pathB());

    // Removing A moves B from 3 to 2, so a second removal at the same position empties the user
    // list.
    EXPECT_TRUE (skins->removeUserSkinAt (2));
    EXPECT_EQ (skins->getSkinName (2), "B");
    EXPECT_TRUE (skins->removeUserSkinAt (2));
    // B is still the current skin but no longer listed. While the user list had entries, an
    // unlisted skin gave -1.
    EXPECT_EQ (skins->getCurrentListIndex(), 1) << "with an empty user list: the last built-in position";

    skins->addUserSkin (program.root.file ("gone").getFullPathName());
    EXPECT_EQ (skins->getSkinName (2), "Invalid Skin") << "a user entry whose folder is gone";
}

TEST (SkinManagerList, LoadingAPositionReloadsOrSwitchesSources)
{
    ProgramSkins program;
    program.start();
    auto* skins = program.skins;
    skins->addUserSkin (program.pathA());
    ASSERT_TRUE (skins->loadCurrentSkin());
    EXPECT_EQ (program.bodyChildId(), "one");
    // Kept only to compare addresses. Returning to position 0 after a folder skin must give this
    // same object, which shows that the default source outlives a switch away from it.
    auto* builtIn = skins->getSkinSource();

    EXPECT_TRUE (skins->loadSkinAt (1));
    EXPECT_EQ (skins->getSkinSource(), builtIn) << "a built-in position reloads the default source";
    EXPECT_EQ (skins->getCurrentListIndex(), 1);
    EXPECT_EQ (program.bodyChildId(), "two");

    EXPECT_TRUE (skins->loadSkinAt (2));
    EXPECT_EQ (skins->getCurrentSkinRootPath(), program.pathA());
    EXPECT_EQ (skins->getCurrentListIndex(), 2);
    EXPECT_EQ (program.bodyChildId(), "A");

    EXPECT_TRUE (skins->loadSkinAt (0));
    EXPECT_EQ (skins->getSkinSource(), builtIn);
    EXPECT_EQ (program.bodyChildId(), "one");
    // Two built-in skins and one folder fill positions 0 to 2, so 3 is refused and the loaded
    // layout stays. Once another folder is added below, 3 is a valid position, and the load fails
    // for the different reason that its folder doesn't exist.
    EXPECT_FALSE (skins->loadSkinAt (3)) << "past the end";
    EXPECT_EQ (program.bodyChildId(), "one");

    skins->addUserSkin (program.root.file ("gone").getFullPathName());
    EXPECT_FALSE (skins->loadSkinAt (3)) << "a gone folder loads an empty skin";
}

TEST (SkinManagerList, ParameterValuesFollowTheirSkinAcrossSwitches)
{
    ProgramSkins program;
    program.start();
    auto* skins = program.skins;
    skins->addUserSkin (program.pathA());
    skins->addUserSkin (program.pathB());
    ASSERT_TRUE (skins->loadCurrentSkin());

    // Nothing here saves these values explicitly; the switch to another skin below has to store
    // them under this skin's identifier.
    skins->getSkinSource()->setKeywordParameterValue ("BG", "red");
    skins->getSkinSource()->setScriptParameterValue ("showGrid", "true");
    // Taken before the switch, because afterwards getSkinSource() returns the source of another
    // skin.
    const auto builtInIdentifier = skins->getSkinSource()->getSkinIdentifier();

    ASSERT_TRUE (skins->loadSkinAt (2));
    EXPECT_EQ (skins->getSkinSource()->getKeywordParameterValue ("size"), "10");
    skins->getSkinSource()->setKeywordParameterValue ("size", "20");

    ASSERT_TRUE (skins->loadSkinAt (3));
    const auto identifierB = skins->getSkinSource()->getSkinIdentifier();
    EXPECT_TRUE (identifierB.containsChar (' ')) << identifierB;
    skins->getSkinSource()->setKeywordParameterValue ("tone", "cold");

    // Back to the built-in skin: its edited values come back, and the script value runs on restore
    // (waiting for the context) and again once the layout is loaded.
    writeFolderSkin (program.root.file ("A"), "A",
                     "<keyword paramName=\"size\" defaultParamValue=\"10\"/>"
                     "<keyword paramName=\"gained\" defaultParamValue=\"new\"/>");
    // Lets script work queued by the earlier loads finish before the log is cleared; otherwise
    // late entries could mix with those of the load under test. The second wait, after the load,
    // makes sure its own calls have been recorded before they are compared.
    ASSERT_TRUE (program.layout->getGuiActionManager()->waitUntilIdle (5000));
    program.recording.log->clear();
    ASSERT_TRUE (skins->loadSkinAt (0));
    ASSERT_TRUE (program.layout->getGuiActionManager()->waitUntilIdle (5000));
    EXPECT_EQ (skins->getSkinSource()->getKeywordParameterValue ("BG"), "red");
    EXPECT_EQ (program.recording.log->entries().joinIntoString (" "),
               "env|var operating_system = 'linux'; native:skinParameter|showGrid(true) "
               "native:skinParameter|showGrid(true)");

    // The stored text: root named by the identifier, both kinds as one-line documents.
    auto stored = program.layout->getInternalXmlValue (builtInIdentifier);
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getTagName(), maquillage::InternalSettings::toElementName (builtInIdentifier));
    ASSERT_EQ (stored->getNumChildElements(), 2);
    EXPECT_EQ (stored->getChildElement (0)->getStringAttribute ("name"), "keyword");
    EXPECT_EQ (stored->getChildElement (1)->getStringAttribute ("name"), "script");

    for (auto* kind : stored->getChildIterator())
    {
        const auto document = kind->getStringAttribute ("val");
        EXPECT_TRUE (document.startsWith ("<?xml")) << document;
        EXPECT_FALSE (document.containsAnyOf ("\r\n")) << document;
    }

    // A manifest that gained a parameter since: the saved set replaces the values entirely.
    ASSERT_TRUE (skins->loadSkinAt (2));
    // The value 20 was saved before A's manifest was rewritten. The parameter "gained" came with
    // that rewrite, so the saved set lacks it, and its default "new" is not merged in.
    EXPECT_EQ (skins->getSkinSource()->getKeywordParameterValue ("size"), "20");
    EXPECT_FALSE (skins->getSkinSource()->hasParameterValue ("gained"));

    // A path with a blank makes no element name: its values still come back.
    ASSERT_TRUE (skins->loadSkinAt (3));
    EXPECT_EQ (skins->getSkinSource()->getKeywordParameterValue ("tone"), "cold");
}

TEST (SkinManagerList, StoredScriptValuesReachScriptsOnlyAsLiterals)
{
    struct Case
    {
        const char* name;
        const char* value;
        const char* call;
    };

    // A value that is a simple script literal, such as true, null, a number or 'big', is passed on
    // unchanged. Anything else becomes a double-quoted string with its quotes and backslashes
    // escaped, so alert(1) arrives as text and isn't run. Numbers need a digit: "5." and ".5"
    // pass, while ".", "1e" and "-" are quoted. A name must be identifiers joined by single dots;
    // otherwise no call is made.
    const Case cases[] = {{"showGrid", "true", "showGrid(true)"},
                          {"ui.zoom", "-1.5e2", "ui.zoom(-1.5e2)"},
                          {"label", "'big'", "label('big')"},
                          {"label", "null", "label(null)"},
                          {"label", "alert(1)", "label(\"alert(1)\")"},
                          {"label", "'a'+steal()+'b'", "label(\"'a'+steal()+'b'\")"},
                          {"label", "\"x\\\"); evil(\"", "label(\"\\\"x\\\\\\\"); evil(\\\"\")"},
                          {"n", "5.", "n(5.)"},
                          {"n", ".5", "n(.5)"},
                          {"n", ".", "n(\".\")"},
                          {"n", "1e", "n(\"1e\")"},
                          {"n", "-", "n(\"-\")"},
                          {"a.$b_1", "1", "a.$b_1(1)"},
                          {"bad name", "1", ""},
                          {"x);evil(", "1", ""},
                          {"a..b", "1", ""},
                          {"a.1b", "1", ""},
                          {"a.", "1", ""},
                          {"", "1", ""}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " = " + c.value);
        // A refused name gives no value, which is compared as "". This can't be confused with a
        // real call, which contains at least its parentheses.
        EXPECT_EQ (SkinManager::makeParameterCall (c.name, c.value).value_or (""), c.call);
    }
}

TEST (SkinManagerList, AVeryLongNameOrNumberIsCheckedInOnePass)
{
    // A check that recursed per character would end the process on texts this long.
    const auto longName = juce::String::repeatedString ("a", 100000);
    const auto longNumber = juce::String::repeatedString ("7", 100000);

    // The blank at the very end is the only bad character, so the check has to walk through all
    // 100000 letters before it can refuse the name.
    EXPECT_EQ (SkinManager::makeParameterCall (longName + " ", "1"), std::nullopt);
    EXPECT_EQ (SkinManager::makeParameterCall (longName, "1").value_or (""), longName + "(1)");
    EXPECT_EQ (SkinManager::makeParameterCall ("n", longNumber).value_or (""), "n(" + longNumber + ")");
}

TEST (SkinManagerList, OneIconIsOneDrawableUntilTheSkinChanges)
{
    ProgramSkins program;
    program.start();
    auto* skins = program.skins;
    // Declares "play" as an icon of the active set and leaves "stop" undeclared. The path is
    // relative to the selected skin, so skin 0 has to be chosen next for the lookup to find its
    // file.
    maquillage::LookAndFeelCatalog::getInstance().read (
        R"(<c><lookAndFeel name="icons"><icons active="true"><play icon="icons/play.svg"/></icons></lookAndFeel></c>)");
    skins->getSkinSource()->selectSkin (0);

    auto first = skins->getIcon ("play");
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (skins->getIcon ("play"), first);
    EXPECT_EQ (skins->getNumCachedIcons(), 1);
    EXPECT_EQ (skins->getIcon ("stop"), nullptr) << "not declared";
    EXPECT_NE (skins->loadIconDrawable ("play"), nullptr);

    // Four threads looking the same icons up: one cached entry at most per load race, always an answer.
    std::atomic<int> found{0}, missing{0};
    std::vector<std::thread> threads;

    // Each pass adds one count for "play" being present and one for "stop" being absent, so 4
    // threads with 500 passes make 4000 when every answer is right. The lookups for "stop" leave
    // no entry in the cache, which still holds one icon afterwards.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back (
            [&]
            {
                for (int i = 0; i < 500; ++i)
                {
                    (skins->getIcon ("play") != nullptr ? found : missing)++;
                    (skins->getIcon ("stop") == nullptr ? found : missing)++;
                }
            });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (found.load(), 4000);
    EXPECT_EQ (skins->getNumCachedIcons(), 1);

    // An icon taken before a switch stays whole after it.
    skins->setSkinFromPath (program.pathA(), 0);
    EXPECT_EQ (skins->getNumCachedIcons(), 0) << "switching skins empties the cache";
    // Emptying the cache dropped its reference, so the one held by this test is the last, and it
    // alone keeps the drawing alive.
    EXPECT_NE (first->getDrawable(), nullptr);
    EXPECT_EQ (first->getReferenceCount(), 1);
    EXPECT_EQ (skins->getIcon ("play"), nullptr) << "skin A has no such drawing";

    // Lookups from another thread while the message thread switches skins back and forth.
    std::atomic<bool> done{false};
    std::thread looker (
        [&]
        {
            // A null icon is a normal answer here, since skin A has none. When there is one, the
            // local variable holds a reference for the whole check, so a switch in the meantime
            // can't take the drawing away.
            while (!done)
            {
                if (auto icon = skins->getIcon ("play"))
                {
                    EXPECT_NE (icon->getDrawable(), nullptr);
                }
            }
        });

    for (int i = 0; i < 20; ++i)
    {
        // The empty path returns to the built-in source, so each round moves from a skin with the
        // icon to one without it.
        skins->setSkinFromPath ({}, 0);
        skins->setSkinFromPath (program.pathA(), 0);
    }

    // The flag has to be set before the join, since the other thread leaves its loop only when it
    // sees it.
    done = true;
    looker.join();
}

TEST (SkinManagerList, SavingStateWritesValuesThenTheStoreThenTheDataSources)
{
    ProgramSkins program;
    program.start();
    auto* skins = program.skins;
    ASSERT_TRUE (skins->loadCurrentSkin());
    skins->getSkinSource()->setKeywordParameterValue ("BG", "green");
    const auto identifier = skins->getSkinSource()->getSkinIdentifier();

    // A persistent source notes the store at the moment the data sources are saved.
    struct WatchedSource : maquillage::DataSource
    {
        explicit WatchedSource (std::function<void()> watch)
            : DataSource ("data://test/watched", 0, 0), onSave (std::move (watch))
        {
            setPersistent (true);
        }
        juce::String toXmlText (bool onlyUserEditableItems, bool wrapInCdata) const override
        {
            // Runs before the text is built, so the callback sees the store as it is at the moment
            // the registry asks this source for its content.
            onSave();
            return DataSource::toXmlText (onlyUserEditableItems, wrapInCdata);
        }
        std::function<void()> onSave;
    };
    juce::String storedWhenSaved;
    // The callback refers to two locals by reference; both are declared before the source and
    // therefore outlive it.
    WatchedSource watched ([&] { storedWhenSaved = program.settings.storedText(); });
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    ASSERT_TRUE (registry.registerDataSource (&watched, false));
    program.layout->saveState();
    // The source lives on this test's stack, so it has to leave the process-wide registry before
    // the test returns.
    registry.unregisterDataSource (&watched);

    // The copy was taken while the data sources were being saved. Finding both the skin's
    // identifier and the edited value in it proves that the two earlier steps were already
    // complete.
    EXPECT_TRUE (storedWhenSaved.contains ("name=\"" + identifier + "\"")) << storedWhenSaved;
    EXPECT_TRUE (storedWhenSaved.contains ("green")) << "the values were saved before the store";
}

TEST (SkinManagerList, TheCurrentSkinServesItsFilesAndExportsIntoTheList)
{
    ProgramSkins program;
    program.start();
    auto* skins = program.skins;
    EXPECT_FALSE (skins->exportCurrentSkin (program.root.file ("exported"))) << "no skin index chosen yet";

    skins->setSkinFromPath (program.pathA(), 0);
    // An empty name means the skin's application.xml for text only; the image and drawable loaders
    // below return nothing for it.
    EXPECT_EQ (skins->loadSkinText (""), "<application><head/><body><block id=\"A\"/></body></application>");
    EXPECT_TRUE (skins->loadSkinText ("manifest.xml").contains ("<name>A</name>"));
    EXPECT_FALSE (skins->loadSkinImage ("").isValid());
    EXPECT_EQ (skins->loadSkinDrawable (""), nullptr);

    ASSERT_TRUE (skins->exportCurrentSkin (program.root.file ("exported")));
    EXPECT_TRUE (program.root.file ("exported/application.xml").existsAsFile());
    // The two built-in skins plus the exported folder make three. A was set as the current skin by
    // path but never added, so it doesn't count.
    EXPECT_EQ (skins->getSkinCount(), 3);
    EXPECT_EQ (skins->getSkinName (2), "A") << "the exported folder is listed";

    skins->releaseCurrentSkin();
    // With the source released there is nothing to read from: text comes back empty and an export
    // is refused.
    EXPECT_EQ (skins->loadSkinText (""), "");
    EXPECT_FALSE (skins->exportCurrentSkin (program.root.file ("again")));
}
