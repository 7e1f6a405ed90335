#include "application/ProgramEditor.h"
#include "application/TorvaneMenuBar.h"

#include "engine/session/LearningSkin.h"
#include "engine/session/Session.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "library/Collection.h"
#include "packs/Collection.h"
#include "library/tests/support/LibraryTestSupport.h"
#include "skin/layout/LayoutManager.h"
#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tree/DesktopRecords.h"
#include "skin/tree/LayoutComponent.h"

#include "control/ControlCenter.h"
#include "program/Program.h"
#include "settings/Localisation.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsFile.h"

#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/Window.h"
#include "foundation/vice/WindowUtilities.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace program_editor_test
{

using torvane_program::ProgramEditor;

/** The current program, for the application name and the accessors. */
class NamedProgram : public program::Program
{
public:
    NamedProgram()
        : Program ("Selkirt Pro", "Halvorn", "com.halvorn.selkirt-pro", {}, {1, 4, 10, "Release"},
                   juce::URL(), juce::URL())
    {
    }

    int run (const lube::Properties&, const lube::Values&) override { return 0; }
};

/** An about window whose modal loop Escape ends; it notes on which thread it was shown. */
class FakeAboutWindow : public juce::TopLevelWindow
{
public:
    FakeAboutWindow() : juce::TopLevelWindow ("about", false) { setSize (300, 200); }

    void visibilityChanged() override
    {
        if (isVisible())
            shownOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key != juce::KeyPress (juce::KeyPress::escapeKey))
            return false;

        setVisible (false);
        exitModalState (0);
        return true;
    }

    std::atomic<bool> shownOnMessageThread{false};
};

/** A preferences window that records the pages asked for and, closed, tells its listeners and goes. */
class FakePreferencesWindow : public juce::DocumentWindow, public juce::ChangeBroadcaster
{
public:
    FakePreferencesWindow() : juce::DocumentWindow ("preferences", juce::Colours::grey, allButtons, true)
    {
        setSize (400, 300);
    }

    void closeButtonPressed() override
    {
        sendSynchronousChangeMessage();
        delete this;
    }

    juce::StringArray pages;
};

/** Presses Escape in the modal component, or answers the modal alert, once one is up. */
class ModalAnswer : private juce::Timer
{
public:
    explicit ModalAnswer (std::function<void (juce::Component&)> answerWith) : answer (std::move (answerWith))
    {
        startTimer (10);
    }

    juce::String title, message;
    bool answered = false;

private:
    void timerCallback() override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();

        if (modal == nullptr || answered)
            return;

        answered = true;
        stopTimer();
        title = modal->getName();
        message = modal->getDescription();
        answer (*modal);
    }

    std::function<void (juce::Component&)> answer;
};

/** The editor's world: a temporary library and settings, a control centre and the main window's content
    component; the editor goes first. */
struct EditorWorld
{
    explicit EditorWorld (ProductFeatures productFeatures = {}) : features (productFeatures)
    {
        torvane_engine::TorvaneSettingsProvider provider (features, folder.getFolder());
        settings.addProvider (provider);
        parent.setSize (1024, 640);
    }

    ~EditorWorld() { editor.reset(); }

    ProgramEditor& build (bool withParent = true)
    {
        ProgramEditor::ProgramParts parts;
        parts.createAboutWindow = [this]
        {
            auto made = std::make_unique<FakeAboutWindow>();
            about = made.get();
            return std::unique_ptr<juce::TopLevelWindow> (std::move (made));
        };
        parts.createPreferencesWindow = [this]
        {
            preferences = new FakePreferencesWindow();
            return preferences.getComponent();
        };
        parts.showPreferencesPage = [] (juce::DocumentWindow& window, const juce::String& page)
        { dynamic_cast<FakePreferencesWindow&> (window).pages.add (page); };
        if (skinSource)
            parts.createSkinSource = skinSource;
        editor = std::make_unique<ProgramEditor> (withParent ? &parent : nullptr, parts, features, &settings);
        return *editor;
    }

    bool perform (int id)
    {
        juce::ApplicationCommandTarget::InvocationInfo info (id);
        return editor->perform (info);
    }

    bool setting (int id) { return settings.getValueCopy (id).getBool(); }

    NamedProgram program;
    ProductFeatures features;
    testing_support::TempDirectory folder;
    library_testing::LibraryFolder library;
    control::ControlCenter centre;
    settings::SettingsFile settings{juce::PropertySet(), folder.getFolder().getChildFile ("editor.settings")};
    juce::Component parent;
    std::function<std::unique_ptr<maquillage::SkinSource>()> skinSource;
    FakeAboutWindow* about = nullptr;
    juce::Component::SafePointer<FakePreferencesWindow> preferences;
    std::unique_ptr<ProgramEditor> editor;
};

TEST (ProgramEditor, DeclaresTheTabledCommandsAndMakesTheSessionTheCommandRoot)
{
    EditorWorld world;
    auto& editor = world.build();

    struct Row
    {
        int id;
        const char *shortName, *description, *category;
    };
    const Row rows[] = {
        {0x20001, "Preferences", "Preferences...", "General"},
        {0x20002, "Video preferences", "Video preferences...", "General"},
        {0x20003, "Recording preferences", "Recording preferences...", "General"},
        {0x20004, "About", "About", "General"},
        {0x20005, "FAQ", "FAQ", "General"},
        {0x20006, "Install as plugins (AU and VST) plugin", "Install as plugins (LV2 and VST3)", "General"},
        {0x20007, "Locate VST plugin", "Locate VST plugin", "General"},
        {0x20008, "Install default sample packs", "Install default sample packs", "General"},
        {0x20009, "Import Pack/Sample", "Import Pack/Sample", "File"},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.shortName);
        juce::ApplicationCommandInfo info (row.id);
        ASSERT_TRUE (world.centre.findCommandInfo (row.id, info));
        EXPECT_EQ (info.shortName, row.shortName);
        EXPECT_EQ (info.description, row.description);
        EXPECT_EQ (ProgramEditor::makeCommandInfo (row.id, {}).categoryName, row.category);
        EXPECT_EQ (info.flags, ProgramEditor::kSilentCommandFlag);
    }

    juce::ApplicationCommandInfo tutorials (0x2000a);
    EXPECT_FALSE (world.centre.findCommandInfo (0x2000a, tutorials)) << "only the video edition has them";
    EXPECT_FALSE (world.perform (0x2000a));
    EXPECT_FALSE (world.perform (0x2000b));
    ProductFeatures video;
    video.selkirt = true;
    EXPECT_EQ (ProgramEditor::makeCommandInfo (0x2000a, video).shortName, "Watch tutorials");
    EXPECT_EQ (world.centre.getCommandTarget(), editor.getSession());
}

TEST (ProgramEditor, LoadsTheSkinIntoItsParentAndUnloadsItAtShutDown)
{
    EditorWorld world;
    testing::internal::CaptureStderr();
    auto& editor = world.build();
    EXPECT_NE (testing::internal::GetCapturedStderr().find ("Loading builtInSkinSource skin file"),
               std::string::npos);

    ASSERT_NE (world.about, nullptr);
    EXPECT_FALSE (world.about->isOnDesktop()); // until it is shown
    EXPECT_FALSE (world.about->isVisible());

    auto* body = editor.getBodyComponent();
    ASSERT_NE (body, nullptr);
    EXPECT_EQ (body->getParentComponent(), &world.parent);
    EXPECT_EQ (maquillage::getDesktopReferenceComponent(), body);

    // The pads answer to the aliases the skin names them by, so a click reaches them.
    auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating();
    ASSERT_NE (layout, nullptr);
    control::ControlAddress address;
    ASSERT_TRUE (layout->translateAddress ("fam(PadColumn1)[0x1].State", address));
    auto pads = layout->getComponentsById ("pad_1_1");
    ASSERT_FALSE (pads.isEmpty());
    EXPECT_EQ (pads.getFirst()->getControlAddresses(), juce::StringArray (address.toString()));
    auto buttons = layout->getComponentsById ("preferences");
    ASSERT_FALSE (buttons.isEmpty());
    EXPECT_EQ (buttons.getFirst()->getControlAddresses(),
               juce::StringArray (
                   control::ControlAddress (control::ControlAddress::applicationTag, 0x20001u).toString()));

    // Learning sees the skin through the layout manager: its nodes, and a plain layer's styles.
    auto* learning = torvane_engine::LearningSkin::getInstance();
    ASSERT_NE (learning, nullptr);
    EXPECT_EQ (learning->getBodyComponent(), body);
    EXPECT_EQ (learning->getComponent ("pad_1_1"), pads.getFirst());
    EXPECT_TRUE (learning->isLayoutNode (*pads.getFirst()));
    EXPECT_TRUE (learning->getAttributes (*pads.getFirst()).learnable);
    juce::Component layer;
    body->addChildComponent (layer);
    learning->setFullSizeStyle (layer);
    learning->setVisibleStyle (layer, true);
    learning->updateLayout();
    EXPECT_EQ (layer.getBounds(), body->getLocalBounds());
    EXPECT_TRUE (layer.isVisible());
    EXPECT_FALSE (learning->isLayoutNode (layer));
    body->removeChildComponent (&layer);

    editor.prepareForShutdown();
    EXPECT_EQ (editor.getBodyComponent(), nullptr);
    EXPECT_EQ (maquillage::getDesktopReferenceComponent(), nullptr);
    EXPECT_FALSE (layout->hasBody());

    world.editor.reset();
    EXPECT_EQ (torvane_engine::LearningSkin::getInstance(), nullptr);
    EXPECT_EQ (torvane_engine::Session::getInstance(), nullptr);
    EXPECT_EQ (maquillage::LayoutManager::getInstanceWithoutCreating(), nullptr);
}

TEST (ProgramEditor, ASkinThatFailsToLoadLeavesTheCommandsAndTheQuitPath)
{
    EditorWorld world;
    world.skinSource = []
    {
        return std::make_unique<skin_testing::MemorySkinSource> (
            "broken", std::map<juce::String, juce::String>{{"application.xml", "<application><body"}});
    };
    auto& editor = world.build();

    juce::ApplicationCommandInfo info (0x20001);
    EXPECT_TRUE (world.centre.findCommandInfo (0x20001, info));
    EXPECT_TRUE (editor.confirmQuit (true));
}

TEST (ProgramEditor, AnotherInstanceHoldingTheLibraryLeavesEverythingButTheSessionUnmade)
{
    EditorWorld world;
    world.library.open();
    world.library.collection.reset();
    library_testing::OtherInstance other (world.library.libraryFile());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return other.holds(); }));

    auto& editor = world.build();
    EXPECT_TRUE (editor.isAnotherInstanceRunning());
    EXPECT_EQ (editor.getBodyComponent(), nullptr);
    juce::ApplicationCommandInfo info (0x20001);
    EXPECT_FALSE (world.centre.findCommandInfo (0x20001, info));
    world.settings.setValue (ProgramEditor::kShowTooltipsId, settings::PropertyValue (true));
    EXPECT_EQ (editor.getTooltipWindow(), nullptr) << "not listening to the settings";
    world.editor.reset();
    EXPECT_EQ (torvane_engine::Session::getInstance(), nullptr);
}

TEST (ProgramEditor, ACommandFromAnotherThreadRunsLaterOnTheMessageThread)
{
    EditorWorld world;
    world.build();

    for (const int id : {ProgramEditor::commandAbout, ProgramEditor::commandPreferences})
    {
        bool answered = false;
        std::thread worker ([&] { answered = world.perform (id); });
        worker.join();
        EXPECT_TRUE (answered);
        EXPECT_FALSE (world.about->isVisible());
        EXPECT_EQ (world.preferences.getComponent(), nullptr);
    }

    // The About loop runs first and Escape ends it; the preferences open after it.
    ModalAnswer escape ([] (juce::Component& modal)
                        { modal.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); });
    ASSERT_TRUE (testing_support::waitUntil ([&] { return world.preferences.getComponent() != nullptr; }));
    EXPECT_TRUE (escape.answered);
    EXPECT_TRUE (world.about->shownOnMessageThread);
    EXPECT_TRUE (world.preferences->isVisible());

    ModalAnswer again ([] (juce::Component& modal)
                       { modal.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); });
    EXPECT_TRUE (world.perform (ProgramEditor::commandAbout)) << "the modal loop ended by Escape";
}

TEST (ProgramEditor, TheApplicationsAboutWindowIsOnTheDesktopOnlyWhileItIsShown)
{
    EditorWorld world;
    world.build();
    ASSERT_NE (world.about, nullptr);
    EXPECT_FALSE (world.about->isOnDesktop());

    for (int time = 0; time < 2; ++time)
    {
        SCOPED_TRACE (time);
        bool shownOnDesktop = false;
        ModalAnswer escape (
            [&] (juce::Component& modal)
            {
                shownOnDesktop = modal.isOnDesktop() && modal.isVisible();
                modal.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            });
        EXPECT_TRUE (world.perform (ProgramEditor::commandAbout));
        EXPECT_TRUE (escape.answered);
        EXPECT_TRUE (shownOnDesktop);
        EXPECT_FALSE (world.about->isVisible());
        EXPECT_FALSE (world.about->isOnDesktop());
    }
}

// A plug-in's host may set it up and delete it without a display, or delete it while the window is up.
TEST (ProgramEditor, InAPlugInTheAboutWindowReachesTheDesktopOnlyWhenShownAndRunsNoLoopOfItsOwn)
{
    ProductFeatures features;
    features.audioPluginSpec = true;
    EditorWorld world (features);
    world.build();
    ASSERT_NE (world.about, nullptr);
    EXPECT_FALSE (world.about->isOnDesktop());

    // The command returns with the window up and modal: no loop of its own held the call (one would end
    // only when this answer closed the window).
    ModalAnswer lastResort ([] (juce::Component& modal)
                            { modal.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); });
    EXPECT_TRUE (world.perform (ProgramEditor::commandAbout));
    EXPECT_FALSE (lastResort.answered);
    EXPECT_TRUE (world.about->isOnDesktop());
    EXPECT_TRUE (world.about->isVisible());
    EXPECT_TRUE (world.about->isCurrentlyModal (false));

    // The program's end ends it.
    world.editor.reset();
    testing_support::drainMessages();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (ProgramEditor, TheFaqOpensOverHttpsOnTheResourcesServer)
{
    struct Case
    {
        const char *server, *expected;
        bool video;
    };
    const Case cases[] = {
        {"https://res.example.org", "https://res.example.org/quellon/faq/faq_selkirt_mac.php", true},
        {"http://res.example.org/any/path", "https://res.example.org/quellon/faq/faq_torvane_mac.php", false},
        {"ftp://res.example.org", "https://packs.selkirt.app/quellon/faq/faq_torvane_mac.php", false},
        {"", "https://packs.selkirt.app/quellon/faq/faq_selkirt_mac.php", true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.server);
        ProductFeatures features;
        features.selkirt = c.video;
        EXPECT_EQ (ProgramEditor::makeFaqAddress (c.server, features), c.expected);
    }

    // The desktop's opener is handed the page.
    EditorWorld world;
    world.build();
    const testing_support::StandInTools tools;
    const auto record = tools.file ("opened");
    tools.add ("xdg-open", "echo \"$1\" > '" + record.getFullPathName() + "'");

    EXPECT_TRUE (world.perform (ProgramEditor::commandFaq));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return record.loadFileAsString().isNotEmpty(); }));
    EXPECT_EQ (record.loadFileAsString().trim(), "https://packs.selkirt.app/quellon/faq/faq_torvane_mac.php");
}

TEST (ProgramEditor, ThePreferencesToggleBetweenShownAndHiddenAndShowTheirPages)
{
    EditorWorld world;
    auto& editor = world.build();
    const auto opened = [&] { return world.setting (ProgramEditor::kPreferencesAreOpenedId); };
    const auto file = world.folder.getFolder().getChildFile ("editor.settings");

    EXPECT_TRUE (world.perform (ProgramEditor::commandPreferences));
    ASSERT_NE (world.preferences.getComponent(), nullptr);
    EXPECT_TRUE (world.preferences->isVisible());
    EXPECT_TRUE (world.preferences->isAlwaysOnTop());
    EXPECT_TRUE (opened());

    file.deleteFile();
    editor.togglePreferencesWindow();
    EXPECT_FALSE (editor.isPreferencesWindowVisible());
    EXPECT_FALSE (opened());
    EXPECT_TRUE (file.existsAsFile()) << "hiding saves the settings";

    editor.togglePreferencesWindow();
    EXPECT_TRUE (editor.isPreferencesWindowVisible());
    EXPECT_TRUE (opened());

    // Asked for a page while shown, the window comes back on that page and counts as open.
    for (const auto& [id, page] : {std::pair{ProgramEditor::commandVideoPreferences, "Video"},
                                   std::pair{ProgramEditor::commandRecordingPreferences, "Recording"}})
    {
        SCOPED_TRACE (page);
        EXPECT_TRUE (world.perform (id));
        EXPECT_TRUE (editor.isPreferencesWindowVisible());
        EXPECT_EQ (world.preferences->pages.strings.getLast(), page);
        EXPECT_TRUE (opened());
    }

    // Closed by the user, the window goes and the editor forgets it.
    world.preferences->closeButtonPressed();
    EXPECT_EQ (editor.getPreferencesWindow(), nullptr);
    EXPECT_FALSE (editor.isPreferencesWindowVisible());
}

/** A job that holds the collection's pool until released. */
class HeldJob : public juce::ThreadPoolJob
{
public:
    HeldJob() : juce::ThreadPoolJob ("held") {}

    JobStatus runJob() override
    {
        while (!release.wait (10))
            if (shouldExit())
                break;

        return jobHasFinished;
    }

    juce::WaitableEvent release;
};

TEST (ProgramEditor, QuittingWhileJobsRunAsksEvenWhenForced)
{
    EditorWorld world;
    auto& editor = world.build();
    auto* collection = dynamic_cast<torvane_engine::Collection*> (editor.getSession()->getCollection());
    ASSERT_NE (collection, nullptr);
    auto* job = new HeldJob();
    collection->getPool().addJob (job, false);
    ASSERT_TRUE (collection->hasRunningJobs());

    bool secondAnswer = true;
    ModalAnswer no (
        [&] (juce::Component& modal)
        {
            secondAnswer = editor.confirmQuit (true);
            dynamic_cast<juce::AlertWindow&> (modal).exitModalState (0);
        });
    EXPECT_FALSE (editor.confirmQuit (true));
    EXPECT_FALSE (secondAnswer) << "a second request while the question is open";
    EXPECT_EQ (no.title, "Quit Selkirt Pro?");
    EXPECT_EQ (no.message, "Some import/export tasks are still running (1)");

    ModalAnswer yes (
        [] (juce::Component& modal)
        { dynamic_cast<juce::AlertWindow&> (modal).triggerButtonClick (juce::translate ("Yes")); });
    EXPECT_TRUE (editor.confirmQuit (true));
    EXPECT_TRUE (yes.answered);
    EXPECT_FALSE (editor.confirmQuit (true)) << "quitting already";

    job->release.signal();
    collection->getPool().removeJob (job, true, 10000);
    delete job;
}

TEST (ProgramEditor, SecurityModeAsksAnUnforcedQuitWithAnEmptyMessage)
{
    EditorWorld world;
    auto& editor = world.build();
    world.settings.setValue (ProgramEditor::kSecurityModeId, settings::PropertyValue (true));

    ModalAnswer no ([] (juce::Component& modal)
                    { dynamic_cast<juce::AlertWindow&> (modal).exitModalState (0); });
    EXPECT_FALSE (editor.confirmQuit (false));
    EXPECT_TRUE (no.answered);
    EXPECT_EQ (no.title, "Quit Selkirt Pro?");
    EXPECT_EQ (no.message, "");

    EXPECT_TRUE (editor.confirmQuit (true)) << "forced, without jobs, nothing is asked";
}

// Inside a plug-in the host decides when the program goes, and may delete it while a question is up: a quit
// asks nothing, with jobs running or in security mode.
TEST (ProgramEditor, InAPlugInAQuitAsksNothing)
{
    ProductFeatures features;
    features.audioPluginSpec = true;
    EditorWorld world (features);
    auto& editor = world.build();
    world.settings.setValue (ProgramEditor::kSecurityModeId, settings::PropertyValue (true));
    auto* collection = dynamic_cast<torvane_engine::Collection*> (editor.getSession()->getCollection());
    ASSERT_NE (collection, nullptr);
    auto* job = new HeldJob();
    collection->getPool().addJob (job, false);

    ModalAnswer no ([] (juce::Component& modal)
                    { dynamic_cast<juce::AlertWindow&> (modal).exitModalState (0); });
    EXPECT_TRUE (editor.confirmQuit (false));
    EXPECT_FALSE (no.answered);

    job->release.signal();
    collection->getPool().removeJob (job, true, 10000);
    delete job;
}

TEST (ProgramEditor, ShowTooltipsMakesAndDeletesTheTooltipWindow)
{
    EditorWorld world;
    auto& editor = world.build();
    EXPECT_EQ (editor.getTooltipWindow(), nullptr);

    world.settings.setValue (ProgramEditor::kShowTooltipsId, settings::PropertyValue (true));
    ASSERT_NE (editor.getTooltipWindow(), nullptr);
    EXPECT_EQ (editor.getTooltipWindow()->getParentComponent(), nullptr);

    world.settings.setValue (ProgramEditor::kShowTooltipsId, settings::PropertyValue (false));
    EXPECT_EQ (editor.getTooltipWindow(), nullptr);
}

TEST (ProgramEditor, TheGraphicsMessageAttachesTheContextToTheMainWindowOnlyWhenItCameIntoBeing)
{
    EditorWorld world;
    auto& editor = world.build();
    const auto post = [&] (int kind)
    {
        auto* message = new vice::MessageListener::Message();
        message->type = kind;
        editor.postMessage (vice::MessageListener::MessagePtr (message));
        testing_support::drainMessages();
    };

    post (ProgramEditor::kAttachGraphicsMessage);
    EXPECT_FALSE (editor.getOpenGLContext().isAttached()) << "no main window, nothing attached";

    vice::Window window ("main", juce::Colours::black, juce::DocumentWindow::allButtons, true);
    window.setSize (400, 300);
    window.setVisible (true);
    vice::Window::setMainWindow (&window);
    post (7);
    EXPECT_EQ (editor.getOpenGLContext().getTargetComponent(), nullptr) << "other kinds are ignored";

    post (ProgramEditor::kAttachGraphicsMessage);
    auto& context = editor.getOpenGLContext();
    EXPECT_EQ (context.getTargetComponent(), context.isAttached() ? &window : nullptr);

    editor.detachGraphics();
    EXPECT_EQ (context.getTargetComponent(), nullptr);
    vice::Window::setMainWindow (nullptr);
}

TEST (ProgramEditor, TheMenusHoldTheCommandsInOrder)
{
    const auto itemsOf = [] (const juce::PopupMenu& menu)
    {
        juce::Array<int> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.add (it.getItem().isSeparator ? 0 : it.getItem().itemID);
        return items;
    };

    for (const bool plugin : {false, true})
    {
        SCOPED_TRACE (plugin ? "plug-in" : "standalone");
        ProductFeatures features;
        features.audioPluginSpec = plugin;
        EditorWorld world (features);
        world.build();
        torvane_program::TorvaneMenuBar menus (features);

        EXPECT_EQ (menus.getMenuBarNames(), plugin ? juce::StringArray ("General", "File")
                                                   : juce::StringArray ("Selkirt Pro", "File"));
        EXPECT_EQ (menus.getMenuBarComponent() != nullptr, plugin);

        juce::Array<int> general{0x20004, 0x20005, 0, 0x20001, 0, 0x20008};
        if (!plugin)
            general.add (0x20006);
        EXPECT_EQ (itemsOf (menus.getMenuForIndex (0, {})), general);
        EXPECT_EQ (itemsOf (menus.getMenuForIndex (1, {})), juce::Array<int> (0x20009));
    }
}

/** Counts the model's changes. */
struct MenuChanges : juce::MenuBarModel::Listener
{
    void menuBarItemsChanged (juce::MenuBarModel*) override { ++changes; }
    void menuCommandInvoked (juce::MenuBarModel*,
                             const juce::ApplicationCommandTarget::InvocationInfo&) override
    {
    }
    int changes = 0;
};

TEST (ProgramEditor, ALanguageChangeRebuildsTheMenusAndLeavesTheHostsMenuAlone)
{
    static const char german[] = "language: German\n\"File\" = \"Datei\"\n";
    auto* localisation = babylon::Localisation::getInstance();
    localisation->registerLanguage (babylon::kGerman, german, static_cast<int> (sizeof (german)) - 1);

    for (const bool plugin : {false, true})
    {
        SCOPED_TRACE (plugin ? "plug-in" : "standalone");
        ProductFeatures features;
        features.audioPluginSpec = plugin;
        torvane_program::TorvaneMenuBar menus (features);
        MenuChanges changes;
        menus.addListener (&changes);

        localisation->setLanguage (plugin ? babylon::kGerman : babylon::kEnglish);
        localisation->setLanguage (plugin ? babylon::kEnglish : babylon::kGerman);
        EXPECT_TRUE (testing_support::waitUntil ([&] { return changes.changes > 0; }));
        EXPECT_EQ (menus.getMenuBarNames()[1], plugin ? "File" : "Datei");
        EXPECT_EQ (vice::getMainMenu(), plugin ? nullptr : &menus);

        vice::clearMainMenu();
        menus.removeListener (&changes);
    }

    delete babylon::Localisation::getInstanceWithoutCreating();
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

} // namespace program_editor_test
