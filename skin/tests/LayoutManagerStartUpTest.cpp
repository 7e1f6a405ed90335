/*
 * Drives the layout manager through whole start-ups and shut-downs and checks what is left in its
 * shared state. The manager, the skin manager, the data-source registry and the look-and-feel
 * catalogue are singletons, so what one test leaves behind can reach the next; the tests therefore
 * clear the catalogue or delete the manager themselves. Control runs from initialise, through
 * loading a skin, to saving and deletion. Saved data makes the round trip from settings text to
 * live data source and back. After deletion, singletons are asked for with
 * getInstanceWithoutCreating, because getInstance could build a new one and hide the result.
 */
#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/RecordingScriptEngine.h"
#include "skin/tests/support/SkinSettings.h"
#include "skin/tests/support/SkinWidgets.h"

#include "datasources/DataSourceRegistry.h"
#include "skin/layout/SkinManager.h"
#include "skin/layout/SkinSourceBinaryData.h"
#include "skin/style/LookAndFeelCatalog.h"

#include <gtest/gtest.h>

using maquillage::DataSourceRegistry;
using maquillage::LayoutManager;
using maquillage::SkinManager;
using skin_testing::SkinSettingsProvider;

namespace
{
// Shared by the saved text and the data source registered later: the saved entry is found by this
// URI, so both places must use the same one.
constexpr const char* kKeptUri = "data://test/startUpKept";

/** A persistent list of the data-source states: one user entry saved under kKeptUri. */
juce::String savedStatesWithOneUserEntry()
{
    // The state is nested twice: the source becomes XML text, that text becomes one property value
    // keyed by the URI, and the property set becomes XML again. The entry is marked as
    // user-editable so that it counts as the user's own.
    maquillage::DataSource kept (kKeptUri, 0, 0);
    juce::PropertySet entry;
    entry.setValue ("default", "mine");
    entry.setValue ("userEditableEntryType", true);
    kept.addItem (entry, false);
    juce::PropertySet states;
    states.setValue (kKeptUri, kept.toXmlText (true, true));
    return states.createXml ("maquillageDatasourceSettings")->toString();
}
} // namespace

// The program editor's start-up: the layout manager singleton initialised with the main window, the
// settings manager and the two skin settings, scripting on; the engine's built-in skin as the default.
TEST (LayoutManagerStartUp, TheProgramEditorsStartUpBindsTheSkinSettingsAndShowsTheBody)
{
    skin_testing::TemporarySkinSettings settings;
    skin_testing::ScopedRecordingEngine recording;
    // The saved states must be in the settings before initialise runs, since the registration
    // further down expects to find them already loaded.
    settings.manager->setValue (SkinSettingsProvider::kDataSourcesSettingsId,
                                settings::PropertyValue (savedStatesWithOneUserEntry()), false);
    juce::DocumentWindow window ("main", juce::Colours::black, juce::DocumentWindow::allButtons, true);
    window.setUsingNativeTitleBar (true);

    auto* layout = LayoutManager::getInstance();
    skin_testing::registerTestWidgets (*layout);
    layout->initialise (&window, settings.manager.get(), SkinSettingsProvider::kInternalSettingsId,
                        SkinSettingsProvider::kDataSourcesSettingsId, false, true);
    EXPECT_TRUE (DataSourceRegistry::getInstance().isRegistered ("data://system/fonts")) << "the fonts list";
    // Nothing is added to this second object by hand, so the "mine" read from its first item can
    // only come from the saved states. It is made persistent before it is registered, because
    // registration is the moment it receives them.
    maquillage::DataSource kept (kKeptUri, 0, 0);
    kept.setPersistent (true);
    ASSERT_TRUE (DataSourceRegistry::getInstance().registerDataSource (&kept, false));
    EXPECT_EQ (kept.getStringAt (0, {}), "mine") << "the saved states were loaded from 0xff020013";
    EXPECT_TRUE (layout->getInternalSettings().isBound());
    EXPECT_EQ (layout->getCommandManager(), nullptr) << "the host's own commands serve";
    ASSERT_NE (layout->getGuiActionManager(), nullptr);
    ASSERT_NE (layout->getTouchbarManager(), nullptr);

    layout->animationsEnabled = false;
    auto* skins = SkinManager::getInstance();
    // Ownership of the default source moves to the skin manager here. The source has to be set
    // before useDefaultSkin selects it, and selected before loadCurrentSkin reads it.
    skins->setDefaultSkinSource (std::make_unique<maquillage::SkinSourceBinaryData> (""));
    skins->useDefaultSkin();
    ASSERT_TRUE (skins->loadCurrentSkin());
    layout->animationsEnabled = true;

    auto* body = layout->getBodyComponent();
    ASSERT_NE (body, nullptr);
    EXPECT_EQ (window.getContentComponent(), body);
    EXPECT_EQ (body->getBounds(), juce::Rectangle<int> (0, 0, 850, 700));
    EXPECT_EQ (window.getContentComponent()->getBounds().getWidth(), 850);
    EXPECT_GE (layout->getGuiActionManager()->getStateRequestCount(), 1) << "every state is asked for again";
    // The log is read only once the action manager is idle, as the script it looks for may still
    // be waiting to run.
    ASSERT_TRUE (layout->getGuiActionManager()->waitUntilIdle (5000));
    EXPECT_TRUE (recording.log->sources().contains ("env"));

    // The order matters: the entry is changed while the source is registered, saveState writes it
    // out, and only then is the source unregistered. The changed text found in the settings shows
    // that the live object was saved and not the text loaded at the start.
    kept.getEditableItem (0).setValue ("default", "mine, changed");
    layout->saveState();
    DataSourceRegistry::getInstance().unregisterDataSource (&kept);
    EXPECT_TRUE (settings.manager->getValueCopy (SkinSettingsProvider::kDataSourcesSettingsId)
                     .getString()
                     .contains ("mine, changed"))
        << "the data sources were saved";
    // parseXML returns null for text it cannot parse, so the pointer is asserted before the root
    // tag and its children are looked at. The child is found by the skin's identifier, which ties
    // the stored values to one skin.
    auto stored = juce::parseXML (settings.storedText());
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getTagName(), "maquillageInternalSettings");
    EXPECT_NE (stored->getChildByAttribute ("name", skins->getSkinSource()->getSkinIdentifier()), nullptr)
        << "the built-in skin's parameter values";

    LayoutManager::deleteInstance();
    EXPECT_EQ (DataSourceRegistry::getInstanceWithoutCreating(), nullptr) << "the registry went last";
}

// The documents overlap on purpose: "shared" is in both look-and-feel files and "deep" only in the
// nested one. The answers main.svg and nested.svg together show that both were read and which one
// has priority. missing.xml has no entry in the source, and the load still returns 0.
TEST (LayoutManagerStartUp, LookAndFeelAndTouchBarDocumentsAreReadFromTheHead)
{
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    manager.initialise (nullptr, nullptr, -1, -1, false, false);
    // This source is a local object, unlike the heap-allocated one in the listener test, so it
    // must outlive the manager's use of it and must not be handed to an owner.
    skin_testing::MemorySkinSource source ("", {{"manifest.xml", "<application/>"},
                                                {"application.xml", R"(<application><head>
                   <lookAndFeel source="laf.xml"/><group><lookAndFeel source="nested.xml"/></group>
                   <lookAndFeel source="missing.xml"/>
                   <touchbar source="bar.xml"/><group><touchbar source="deep.xml"/></group>
                 </head><body/></application>)"},
                                                {"laf.xml", R"(<c><lookAndFeel name="main"><icons active="true">
                                                     <shared icon="main.svg"/></icons></lookAndFeel></c>)"},
                                                {"nested.xml", R"(<c><lookAndFeel name="nested"><icons active="true">
                                                     <shared icon="nested.svg"/><deep icon="nested.svg"/>
                                                   </icons></lookAndFeel></c>)"},
                                                {"bar.xml", "<touchbar name=\"transport\"/>"},
                                                {"deep.xml", "<touchbar name=\"deep\"/>"}});
    // The catalogue is shared by the whole process, so icons from an earlier skin could otherwise
    // answer the lookups below.
    auto& catalogue = maquillage::LookAndFeelCatalog::getInstance();
    catalogue.clear();

    ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);
    // Both documents are read, the head's own one first: a name both declare answers its path.
    EXPECT_EQ (catalogue.getIconPath ("shared"), "main.svg");
    EXPECT_EQ (catalogue.getIconPath ("deep"), "nested.svg");
    EXPECT_EQ (manager.getTouchbarManager()->getNumTouchbars(), 0) << "kept waiting for a window peer";
    EXPECT_FALSE (source.requested.contains ("deep.xml")) << "only the head's direct children";

    // Clearing the manager also empties the shared catalogue: the path that was main.svg a moment
    // ago is now an empty string.
    manager.clear (true, true, true, false);
    EXPECT_EQ (catalogue.getIconPath ("shared"), "");
}

TEST (LayoutManagerStartUp, SelfRegisteringListenersFollowTheProgramsManager)
{
    // The inherited constructors give two ways to make a listener: with true it registers itself
    // with the program's manager, without an argument it stays unattached until someone adds it.
    struct Counting : maquillage::LayoutManagerListener
    {
        using LayoutManagerListener::LayoutManagerListener;
        void layoutInitializationComplete (LayoutManager*) override { ++completed; }
        int completed = 0;
    };

    // The program's manager hands its source to the skin manager, which owns it from then on.
    auto* source = new skin_testing::MemorySkinSource (
        "", {{"manifest.xml", "<application/>"}, {"application.xml", "<application><body/></application>"}});
    Counting byHand;
    {
        // The inner scope destroys this listener while the manager is still alive, which covers
        // the usual order of destruction. The next block covers the reverse.
        Counting registered (true);
        auto* layout = LayoutManager::getInstanceWithoutCreating();
        ASSERT_NE (layout, nullptr) << "a self-registering listener makes the manager";
        ASSERT_EQ (layout->loadSkin (source, -1, true, false, true, nullptr), 0);
        EXPECT_EQ (registered.completed, 1);
        EXPECT_EQ (byHand.completed, 0) << "not added, so not told";
    }

    {
        // The manager is deleted first and the listener's destructor runs at the closing brace.
        // That destructor must look for the manager without creating it, or the check below would
        // find a fresh instance.
        Counting outliving (true);
        LayoutManager::deleteInstance();
    }

    EXPECT_EQ (LayoutManager::getInstanceWithoutCreating(), nullptr) << "its destruction made no new manager";
}
