/*
 * Runs whole programs in temporary folders and checks what their start, use and shutdown leave in
 * the settings file, the analytics server, the windows and the controls. The input tests bind a
 * delivered controller document, send a key press or a MIDI message, and wait until the value in
 * the control centre differs from the one read before. The tracker, the MIDI set-up and the
 * default look and feel are process-wide, so one program is shut down before the next starts. Fake
 * devices are installed before the program that uses them and removed after it has ended.
 */
#include "application/SelkirtProgram.h"
#include "application/TorvaneProgramer.h"

#include "application/ComponentHolder.h"
#include "application/ControllerBindings.h"
#include "application/ControllerSettings.h"
#include "application/tests/support/ProgramRig.h"

#include "program/MainWindow.h"
#include "program/ProgramAccessors.h"
#include "program/SingleInstance.h"

#include "audio/CachedMemoryPool.h"
#include "control/ControlAction.h"
#include "control/ControlCenter.h"
#include "control/ControllerInfo.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/graph/TesselAudioIO.h"
#include "engine/pads/PadPlayMode.h"
#include "engine/session/Osc.h"
#include "engine/session/Session.h"
#include "engine/session/VstMidi.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "engine/tests/support/FakeAudioDevice.h"
#include "engine/tests/support/PadTestRig.h"
#include "library/Collection.h"
#include "library/tests/support/LibraryTestSupport.h"
#include "mapping/controllers/BuiltinDocuments.h"
#include "mapping/controllers/ControllerFactory.h"
#include "mapping/keyboard/KeyboardControllerList.h"
#include "mapping/keyboard/KeyboardControllerMapping.h"
#include "mapping/keyboard/KeyboardEventMappingSet.h"
#include "mapping/keyboard/KeyboardPresetRegistry.h"
#include "mapping/keyboard/KeyboardState.h"
#include "mapping/presets/PresetCircuit.h"
#include "midi/MidiControllerList.h"
#include "midi/MidiEventMappingSet.h"
#include "midi/MidiPresetListModel.h"
#include "midi/MidiPresetRegistry.h"
#include "midi/MidiSetup.h"
#include "midi/MidiSetupComponent.h"
#include "mididevices/FakeMidiBackend.h"
#include "mididevices/MidiInputs.h"
#include "settings/Analytics.h"
#include "settings/Machine.h"
#include "settings/SettingsFile.h"
#include "settings/Tracker.h"
#include "settings/tests/support/LoopbackHttpServer.h"
#include "skin/layout/LayoutManager.h"
#include "skin/style/LookAndFeelCatalog.h"
#include "skin/tests/support/WidgetSkins.h"

#include "foundation/sys/FileWatchService.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/MessageMemoryFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

namespace
{

using windows_test_support::RunningProgram;
using windows_test_support::TestProgram;

// Gives null both when no tracker is installed and when the installed one is of another class, so
// callers check the pointer before they read through it.
google_analytics::Tracker* realTracker()
{
    return dynamic_cast<google_analytics::Tracker*> (google_analytics::getTracker());
}

} // namespace

TEST (TorvaneProgramer, ConstructionStartsTheServicesMessagesNeed)
{
    testing_support::TempDirectory folder;
    // Construction is the whole of the set-up here: no initialise is called, so what the checks
    // find was put in place by the constructor.
    TestProgram program (folder.getFolder());

    EXPECT_EQ (program::Program::getInstance(), &program);
    EXPECT_EQ (program.getAliasTranslator(), &program.getAliasRegistry());
    EXPECT_NE (juce::MessageMemoryFactory::getInstalled(), nullptr);
    EXPECT_NE (sys::FileWatchService::getInstance(), nullptr);
    EXPECT_NE (program.getSettingsUpgrader(), nullptr);
    EXPECT_TRUE (program.isSingleInstance());
}

TEST (TorvaneProgramer, AProgramThatNeverRanEndsTheIdentityThreadItStarted)
{
    // A program that ends without running (the command line's help) leaves the process right after: a
    // thread still computing the identity then reads what the process's end destroys.
    const auto before = machine::getNumIdentityRetrieversCreated();
    {
        // The folder is declared first, so it is deleted after the program that was given it. The
        // program ends at this scope's brace without having been initialised.
        testing_support::TempDirectory folder;
        TestProgram program (folder.getFolder());
    }
    // The count has to rise by two, from 3 to 5 for example: one retriever for the program in the
    // scope above and one for this call. A thread still at work from the first would show as a
    // smaller rise.
    machine::initialise (true);
    EXPECT_EQ (machine::getNumIdentityRetrieversCreated(), before + 2)
        << "the first program's identity thread outlived it";
    machine::shutdown();
}

TEST (TorvaneProgramer, StartsItsServicesAndTakesThemDownAgain)
{
    for (const bool standalone : {false, true})
    {
        SCOPED_TRACE (standalone ? "application" : "plug-in");
        testing_support::TempDirectory folder;
        TestProgram program (folder.getFolder(), standalone);
        // Taken before the start, because the start replaces the default look and feel; the
        // shutdown has to put this very object back.
        auto* frameworkLookAndFeel = &juce::LookAndFeel::getDefaultLookAndFeel();
        RunningProgram running (program);

        EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), frameworkLookAndFeel);
        auto* tracker = realTracker();
        ASSERT_NE (tracker, nullptr);
        EXPECT_EQ (tracker->getClientId(), juce::String (machine::getComputerId (false)));
        // The program's own audio input and output exists in the application alone. In the loop's
        // first pass, the plug-in, the instance has to be absent while the program runs, not just
        // after it.
        EXPECT_EQ (torvane_engine::TesselAudioIO::getExistingInstance() != nullptr, standalone);
        EXPECT_TRUE (program.dataFolder.isDirectory());
        EXPECT_TRUE (program.getSettingsFolder().getChildFile ("Controllers/Midi").isDirectory());

        running.shutDown();
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), frameworkLookAndFeel);
        EXPECT_EQ (google_analytics::getTracker(), nullptr);
        EXPECT_EQ (torvane_engine::TesselAudioIO::getExistingInstance(), nullptr);
    }
}

TEST (TorvaneProgramer, ShutDownOfAProgramNeverStartedCompletesEveryStep)
{
    testing_support::TempDirectory folder;
    TestProgram program (folder.getFolder(), true);
    // Shutdown follows construction directly, so its steps meet services that initialise would
    // have created and that are absent here.
    program.shutdown();
    EXPECT_EQ (google_analytics::getTracker(), nullptr);
    EXPECT_EQ (torvane_engine::TesselAudioIO::getExistingInstance(), nullptr);
}

TEST (TorvaneProgramer, TheAnalyticsSwitchOptsOutAndInAgain)
{
    testing_support::TempDirectory folder;
    TestProgram program (folder.getFolder());
    RunningProgram running (program);
    auto* settingsFile = program.getSettingsFile();
    auto* tracker = realTracker();
    ASSERT_TRUE (settingsFile != nullptr && tracker != nullptr);
    EXPECT_FALSE (tracker->isOptedOut());

    // The tracker is checked right after setValue with no wait, so a change of the stored value
    // has to reach it within the call.
    settingsFile->setValue (torvane_program::TorvaneProgramer::kSendAnonymousDataId,
                            settings::PropertyValue (false));
    EXPECT_TRUE (tracker->isOptedOut());
    settingsFile->setValue (torvane_program::TorvaneProgramer::kSendAnonymousDataId,
                            settings::PropertyValue (true));
    EXPECT_FALSE (tracker->isOptedOut());
}

TEST (TorvaneProgramer, ShutDownEndsTheAnalyticsSessionOnlyWhenTheUserAgreed)
{
    for (const bool agreed : {true, false})
    {
        SCOPED_TRACE (agreed ? "agreed" : "declined");
        // A server that does not answer the session's end.
        juce::WaitableEvent release;
        // The handler holds the reply to the session's end until the event is signalled or the
        // scaled 20 seconds pass, which makes the shutdown run against a silent server. The event
        // is declared before the server and therefore outlives the handler that refers to it.
        http_test_support::LoopbackHttpServer server (
            [&release] (int, const http_test_support::Request& request) -> std::pair<int, juce::String>
            {
                if (request.field ("sc") == "end")
                    release.wait ((int)testing_support::scaledDeadline (std::chrono::seconds (20)).count());
                return {200, {}};
            });

        testing_support::TempDirectory folder;
        TestProgram program (folder.getFolder());
        // Endpoint and flush limit are set before RunningProgram starts the program, so the
        // tracker created by the start already uses them.
        program.setAnalyticsEndpoint (server.address());
        program.setAnalyticsFlushLimit (200);
        RunningProgram running (program);
        program.getSettingsFile()->setValue (torvane_program::TorvaneProgramer::kSendAnonymousDataId,
                                             settings::PropertyValue (agreed));

        running.shutDown();
        // The event is signalled after shutDown has returned, so the reply was still held back
        // while the shutdown ran; the handler can then end before the server is destroyed.
        release.signal();
        EXPECT_EQ (google_analytics::getTracker(), nullptr);

        // Declining sent its one notice, and nothing after it.
        const auto requests = server.requests();
        // Exactly one request is expected in both passes: the end of the session when the user
        // agreed, the opt-out notice when not. A session end sent after declining would make it
        // two.
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].field ("sc"), agreed ? "end" : "");
        EXPECT_EQ (requests[0].field ("ea"), agreed ? "" : "Opt-out");
    }
}

TEST (TorvaneProgramer, AUserWhoSwitchedAnalyticsOffSendsNothingAtTheNextStart)
{
    http_test_support::LoopbackHttpServer server;
    testing_support::TempDirectory folder;
    {
        TestProgram program (folder.getFolder());
        program.setAnalyticsEndpoint (server.address());
        RunningProgram running (program);
        program.getSettingsFile()->setValue (torvane_program::TorvaneProgramer::kSendAnonymousDataId,
                                             settings::PropertyValue (false));
    }
    // Counted after the first run has ended, because switching off sends a notice of its own; what
    // the second run adds is compared with this number.
    const auto sentBefore = server.count();

    TestProgram program (folder.getFolder());
    program.setAnalyticsEndpoint (server.address());
    RunningProgram running (program);
    auto* tracker = realTracker();
    ASSERT_NE (tracker, nullptr);
    EXPECT_TRUE (tracker->isOptedOut()) << "the stored choice holds from the start";
    running.shutDown();
    EXPECT_EQ (server.count(), sentBefore);
}

TEST (TorvaneProgramer, ANewVersionIsStoredAndSavedOnce)
{
    testing_support::TempDirectory folder;
    const auto settingsPath = folder.getFolder()
                                  .getChildFile ("settings")
                                  .getChildFile ("selkirt.settings"); // the plug-in's "Selkirt"
    constexpr int versionId = torvane_program::TorvaneProgramer::kProgramVersionId;

    {
        // Order as text and order as version differ for this pair: 1.4.10 sorts before 1.4.9 as
        // text, since 1 comes before 9, yet it is the later version.
        TestProgram older (folder.getFolder(), false, {1, 4, 9, "Release"});
        RunningProgram running (older);
        EXPECT_EQ (older.getSettingsFile()->getValue (versionId).getString(), "1.4.9");
    }

    TestProgram program (folder.getFolder());
    RunningProgram running (program);
    auto* settingsFile = program.getSettingsFile();
    EXPECT_EQ (settingsFile->getValue (versionId).getString(), "1.4.10");
    EXPECT_EQ (program.versionChanges, 1);
    EXPECT_TRUE (settingsPath.loadFileAsString().contains ("1.4.10"));

    // The same version again writes nothing.
    ASSERT_TRUE (settingsPath.deleteFile());
    // With the file deleted, a save would bring it back, so its absence after the call proves that
    // nothing was written.
    program.mainWindowShown();
    EXPECT_FALSE (settingsPath.exists());
    EXPECT_EQ (program.versionChanges, 1);

    // A stored text that is no version is a new version.
    settingsFile->setValue (versionId, settings::PropertyValue (juce::String ("garbage\n<1.x")));
    // The garbage is saved first, so 1.4.10 is gone from the disk. The check at the end then shows
    // that mainWindowShown saved the file itself, not that an older save was still there.
    ASSERT_TRUE (program.saveSettings());
    ASSERT_FALSE (settingsPath.loadFileAsString().contains ("1.4.10"));
    program.mainWindowShown();
    EXPECT_EQ (settingsFile->getValue (versionId).getString(), "1.4.10");
    EXPECT_EQ (program.versionChanges, 2);
    EXPECT_TRUE (settingsPath.loadFileAsString().contains ("1.4.10"));
}

TEST (TorvaneProgramer, AnUnusableUserDataFolderIsRefusedWithAMessage)
{
    testing_support::TempDirectory folder;
    const auto aFile = folder.getFolder().getChildFile ("a file");
    ASSERT_TRUE (aFile.replaceWithText ("x"));

    struct Case
    {
        const char* name;
        juce::File folder;
        bool usable;
    };
    // The first three folders cannot be had: an empty path, a path below an ordinary file, and a
    // path that is itself a file. The last one lacks its parent too, so checkUserDataFolder has to
    // create two levels, Videos and then the folder in it.
    const Case cases[] = {
        {"none", juce::File(), false},
        {"under a file", aFile.getChildFile ("Halvorn"), false},
        {"a file", aFile, false},
        {"new", folder.getFolder().getChildFile ("Videos").getChildFile ("Halvorn"), true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto problem = torvane_program::TorvaneProgramer::checkUserDataFolder (c.folder);
        EXPECT_EQ (problem.isEmpty(), c.usable) << problem;
        // The check is not a mere query: a usable folder exists after it. For the refused cases it
        // must not have left a directory.
        EXPECT_EQ (c.folder.isDirectory(), c.usable);
    }

    // The program does not start on it, and makes nothing anywhere else instead.
    TestProgram program (folder.getFolder());
    // An empty data folder makes initialise return 1 and keep the reason in
    // getUserDataFolderProblem. No tracker is created, and shutdown is called directly because no
    // RunningProgram stands around this start.
    program.dataFolder = juce::File();
    EXPECT_EQ (program.initialise(), 1);
    EXPECT_TRUE (program.getUserDataFolderProblem().isNotEmpty());
    EXPECT_EQ (google_analytics::getTracker(), nullptr);
    program.shutdown();
}

TEST (SelkirtProgram, KeepsTheUsersDataInTheCompanysFolderOfTheVideosFolder)
{
    // Overrides the about window alone, so getUserDataFolder is the product's own and not a folder
    // of the test.
    struct Product final : SelkirtProgram
    {
        Product() : SelkirtProgram ({1, 4, 10, "Release"}, "com.halvorn.selkirt-pro", {}) {}
        juce::Component* createAboutWindow() override { return nullptr; }
    };

    for (const bool namedByTheUser : {false, true})
    {
        SCOPED_TRACE (namedByTheUser ? "named in user-dirs.dirs" : "the default");
        testing_support::TempDirectory home;
        // The home folder is redirected before the product is built and stays so until the end of
        // the pass, so the lookups below resolve against the temporary home.
        const testing_support::ScopedHome scopedHome (home.getFolder());
        auto videos = home.getFolder().getChildFile ("Videos");

        if (namedByTheUser)
        {
            // Here the videos folder has another name than the default, so a path that was merely
            // put together from the home folder and Videos would fail. The dirs file names it with
            // $HOME, which has to be expanded to the temporary home.
            videos = home.getFolder().getChildFile ("Filme");
            ASSERT_TRUE (videos.createDirectory().wasOk());
            const auto dirs = home.getFolder().getChildFile (".config/user-dirs.dirs");
            ASSERT_TRUE (dirs.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (dirs.replaceWithText ("XDG_VIDEOS_DIR=\"$HOME/Filme\"\n"));
        }

        Product product;
        EXPECT_EQ (product.getUserDataFolder(), videos.getChildFile ("Halvorn"));
        EXPECT_EQ (torvane_program::getUserDataFolder(), videos.getChildFile ("Halvorn"));
    }
}

TEST (SelkirtProgram, ItsIdentityAndMainWindow)
{
    testing_support::TempDirectory folder;
    TestProgram program (folder.getFolder(), true);
    const auto& window = program.getWindowOptions();

    EXPECT_EQ (program.getName(), "Selkirt Pro");
    EXPECT_EQ (program.getCompany(), "Halvorn");
    EXPECT_EQ (program.getSettingsFilePath().getFileName(), "selkirt pro.settings");
    // Naming the class switches virtual dispatch off, so this reads the product's own identifier
    // whatever TestProgram returns.
    EXPECT_EQ (program.SelkirtProgram::getUpdateApplicationId(), "SELKIRT");
    EXPECT_TRUE (window.resizable && window.titleTextCentred);
    EXPECT_EQ (window.size.width, 800);
    EXPECT_EQ (window.size.height, 500);
    EXPECT_TRUE (program.getBuiltInSkinPath().isEmpty());
    EXPECT_NE (program.createBuiltInSkinSource(), nullptr);
    EXPECT_TRUE (program.getPluginBundleName().isEmpty() && program.getPluginResourceName().isEmpty());
    EXPECT_EQ (program.getMidiSettingsKind(), 0);

    std::vector<torvane_program::TorvaneProgramer::BuiltInControllerDocument> documents;
    // Order matters as well as content: document i must describe model i. The sizes are compared
    // first, since the loop indexes models with the documents' count.
    program.getBuiltInControllerDocuments (documents);
    const char* const models[] = {"APC 40", "APC 40 mkII", "APC Mini", "Base II (Velocity)", "Launchpad MK2"};
    ASSERT_EQ (documents.size(), std::size (models));
    for (size_t i = 0; i < documents.size(); ++i)
    {
        SCOPED_TRACE (models[i]);
        ASSERT_NE (documents[i].data, nullptr);
        EXPECT_FALSE (documents[i].flag);
        const auto text = juce::String::fromUTF8 (documents[i].data, documents[i].size);
        EXPECT_TRUE (text.contains ("Model=\"" + juce::String (models[i]) + "\"")) << text.substring (0, 300);
        EXPECT_TRUE (text.contains ("Publisher=\"Halvorn\""));
    }
}

TEST (SelkirtProgram, InsideAHostItIsSelkirtWithoutWindowSizes)
{
    testing_support::TempDirectory folder;
    TestProgram program (folder.getFolder(), false);
    const vice::WindowOptions defaults;

    EXPECT_EQ (program.getName(), "Selkirt");
    EXPECT_EQ (program.getSettingsFilePath().getFileName(), "selkirt.settings");
    EXPECT_EQ (program.getWindowOptions().size.width, defaults.size.width);
    EXPECT_EQ (program.getWindowOptions().resizable, defaults.resizable);
}

TEST (ControllerFactory, EightThreadsGetOneFactoryAndShutDownDeletesIt)
{
    // Each thread writes its own element of seen, so no lock is needed, and the joins come before
    // the first read. The threads compete for the instance, and the eight calls have to give one
    // object.
    std::vector<control::ControllerFactory*> seen (8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = &control::ControllerFactory::getInstance(); });
    for (auto& thread : threads)
        thread.join();
    for (auto* factory : seen)
        EXPECT_EQ (factory, seen[0]);

    // From here on the pointers in seen are stale, so the comparison comes before. The second call
    // finds no instance and has to do nothing; the get and delete after it show that a new
    // instance can be made once the old one is gone.
    control::ControllerFactory::deleteInstance();
    control::ControllerFactory::deleteInstance();
    control::ControllerFactory::getInstance();
    control::ControllerFactory::deleteInstance();
}

namespace
{

/** The product with the real editor: its settings, library and data in a test's folder, the tracker on a
    loopback server, and the application's or the plug-in's features. */
class EditorProgram final : public SelkirtProgram
{
public:
    // Whether the program counts as standalone is the opposite of audioPluginSpec. The base is
    // given the parameter and not the member features, because members are built after the base
    // class. For the same reason the folder overrides below work from the end of construction on,
    // not while the base's constructor runs.
    EditorProgram (const juce::File& root, const ProductFeatures& productFeatures)
        : SelkirtProgram ({1, 4, 10, "Release"}, "com.halvorn.selkirt-pro", "XX-00000000-00",
                          !productFeatures.audioPluginSpec),
          folder (root), features (productFeatures)
    {
    }

    juce::File getSettingsFolder() override { return folder.getChildFile ("settings"); }
    juce::File getUserDataFolder() override { return folder.getChildFile ("data"); }
    juce::Component* createAboutWindow() override { return nullptr; }
    juce::String getUpdateApplicationId() override { return {}; }
    const ProductFeatures& getFeatures() const override { return features; }
    // Counts the calls and then does the product's real set-up, so tests can tell one set-up from
    // two or from none.
    void setUpControllers() override
    {
        ++controllerSetUps;
        SelkirtProgram::setUpControllers();
    }

    juce::File folder;
    ProductFeatures features;
    int controllerSetUps = 0;
};

// The audio edition: the program's start does not depend on the video engine.
ProductFeatures applicationFeatures()
{
    return {};
}

ProductFeatures pluginFeatures()
{
    auto features = applicationFeatures();
    features.audioPluginSpec = true;
    return features;
}

/** The start events the server received, by their label. */
int startEvents (const http_test_support::LoopbackHttpServer& server, const juce::String& label)
{
    int count = 0;
    for (const auto& request : server.requests())
        if (request.field ("ec") == "PROGRAM" && request.field ("ea") == "Type" &&
            request.field ("el") == label)
            ++count;
    return count;
}

/** Answers every modal question with Cancel, noting the texts of its labels. */
class QuestionRecorder : private juce::Timer
{
public:
    // The timer fires on the message thread every 5 milliseconds, so questions are answered while
    // the test waits in a way that lets messages run.
    QuestionRecorder() { startTimer (5); }

    juce::StringArray questions;

private:
    void timerCallback() override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        if (modal == nullptr)
            return;

        // Joins the texts of the direct child labels without a separator; labels deeper down are
        // not looked at. exitModalState ends the modal state, so the same question is not noted
        // again at the next tick.
        juce::String text;
        for (auto* child : modal->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                text << label->getText();
        questions.add (text);
        modal->exitModalState (0);
    }
};

/** A test's folder, the library in it, and the tracker's loopback server. */
struct StartWorld
{
    // Opens the library once and then drops its collection, so that the file exists and the
    // program under test can open it for itself.
    StartWorld() { library.open(), library.collection.reset(); }

    testing_support::TempDirectory folder;
    library_testing::LibraryFolder library;
    http_test_support::LoopbackHttpServer server;
};

} // namespace

TEST (TorvaneProgramer, TheApplicationsEditorIsTheWindowsSkinAndItsStartIsReportedOnce)
{
    StartWorld world;
    EditorProgram program (world.folder.getFolder(), applicationFeatures());
    program.setAnalyticsEndpoint (world.server.address());
    RunningProgram running (program);

    auto* editor = program.getProgramEditor();
    ASSERT_NE (editor, nullptr);
    auto* window = running.application.getMainWindow();
    ASSERT_NE (window, nullptr);
    ASSERT_NE (editor->getBodyComponent(), nullptr);
    EXPECT_EQ (window->getContentComponent(), editor->getBodyComponent());
    EXPECT_NE (brio::CachedMemoryPool::getInstanceWithoutCreating(), nullptr);
    EXPECT_FALSE (juce::Desktop::isScreenSaverEnabled());
    EXPECT_EQ (program.controllerSetUps, 1);

    // The controllers: the program's aliases, the keyboard's binding, the MIDI controllers of the product
    // and the OSC service.
    auto* centre = program.getControlCenter();
    EXPECT_EQ (centre->getAliasTranslator(), &program.getAliasRegistry());
    EXPECT_NE (centre->getControllerMapping (control::ControllerMapping::Kinds::keyboard, 0), nullptr);
    ASSERT_NE (midi::MidiControllerList::getInstance(), nullptr);
    // The product brings five documents of its own, and the check leaves room for further
    // controllers in the list.
    EXPECT_GE (midi::MidiControllerList::getInstance()->getNumControllers (true), 5);
    ASSERT_TRUE (midi::MidiSetup::exists());
    EXPECT_EQ (midi::MidiSetup::getInstance().getControlCenter(), centre);
    EXPECT_EQ (midi::MidiSetup::getInstance().getAliasTranslator(), &program.getAliasRegistry());
    EXPECT_TRUE (torvane_engine::isMidiRestored());
    EXPECT_NE (torvane_engine::Osc::getInstanceWithoutCreating(), nullptr);

    // The preferences' Midi page holds the MIDI set-up's page with the help link, which switches soft
    // take-over on.
    auto* midiGroup = program.getSettingsFile()->getGroup ("Midi");
    ASSERT_NE (midiGroup, nullptr);
    {
        const auto midiPage = midiGroup->createComponent();
        auto* container = dynamic_cast<torvane_engine::MidiSettingsContainer*> (midiPage.get());
        ASSERT_NE (container, nullptr);
        auto* setupPage = dynamic_cast<midi::MidiSetupComponent*> (container->getSetupComponent());
        ASSERT_NE (setupPage, nullptr);
        EXPECT_EQ (setupPage->getHelpLink().getURL().toString (false),
                   torvane_engine::MidiSettings::kHelpLink);
        EXPECT_TRUE (centre->isTakeOverEnabled());
    }
    control::ControllerInfo pictureless;
    pictureless.fillDefaults();
    EXPECT_TRUE (pictureless.getIcon().isValid()) << "the delivered default picture";
    EXPECT_EQ (program.getSettingsFile()
                   ->getValue (torvane_engine::TorvaneSettingsProvider::kLastStandaloneBinaryId)
                   .getString(),
               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName())
        << "the step after the window ran";

    // Two steps prove the number: wait until the first report has arrived, then let messages run
    // for another 50 milliseconds and count again. Without the second step a duplicate that comes
    // late would go unseen.
    ASSERT_TRUE (
        testing_support::waitUntil ([&world] { return startEvents (world.server, "Standalone") == 1; }));
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (startEvents (world.server, "Standalone"), 1);

    // The session's start and the event, each with the user, the application and its version.
    int sessionStarts = 0;
    // Requests that are neither the start event nor the session's start are passed over. The sum
    // counts the session starts and must be 1, so a second session or a report without one fails.
    for (const auto& request : world.server.requests())
    {
        if (request.field ("el") != "Standalone" && request.field ("sc") != "start")
            continue;
        sessionStarts += request.field ("sc") == "start" ? 1 : 0;
        EXPECT_EQ (request.field ("uid"), juce::String (machine::getComputerId (false)));
        EXPECT_EQ (request.field ("aid"), "com.halvorn.selkirt-pro");
        EXPECT_EQ (request.field ("an"), program.getFullName());
        EXPECT_EQ (request.field ("av"), program.getVersion().toString (true, false, true));
    }
    EXPECT_EQ (sessionStarts, 1);

    // The quit question's answer, after the skin's state is kept, and the preferences window toggled through
    // the program's hooks.
    maquillage::LayoutManager::getInstance()->setInternalValue ("asked", "kept when asked");
    // The value was set just before and is looked for straight after the question, while the
    // program still runs, so the state must be stored by quitRequested and not first by the
    // shutdown.
    EXPECT_TRUE (program.quitRequested (true));
    EXPECT_TRUE (program.getSettingsFile()
                     ->getValueCopy (torvane_program::ProgramEditor::kInternalSkinSettingsId)
                     .toString()
                     .contains ("kept when asked"));
    EXPECT_FALSE (program.isAuxiliaryWindowVisible());
    program.toggleAuxiliaryWindow();
    EXPECT_TRUE (program.isAuxiliaryWindowVisible());
    EXPECT_TRUE (torvane_program::isPreferencesVisible());
    program.toggleAuxiliaryWindow();
    EXPECT_FALSE (program.isAuxiliaryWindowVisible());

    // A later start's archives open one by one, a name with a blank whole; anything else opens nothing.
    const auto withBlank = world.folder.getFolder().getChildFile ("my pack.zip");
    const auto plain = world.folder.getFolder().getChildFile ("other.tvnl");
    ASSERT_TRUE (withBlank.replaceWithText ("PK") && plain.replaceWithText ("PK"));
    QuestionRecorder recorder;
    // Five arguments are joined into one command line: two archives, a folder, a path that does
    // not exist and an empty text. Two questions are expected, in the order of the archives.
    program.anotherInstanceStarted (program::SingleInstance::joinCommandLine (
        {withBlank.getFullPathName(), plain.getFullPathName(), world.folder.getFolder().getFullPathName(),
         "/nowhere/gone.zip", ""}));
    // Waiting for two or more and then for no open question lets a third one show itself before
    // the exact count is asserted. The first question is for the name with the blank, which would
    // have come apart if the line were split at spaces.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return recorder.questions.size() >= 2; }));
    EXPECT_TRUE (
        testing_support::waitUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    ASSERT_EQ (recorder.questions.size(), 2) << recorder.questions.joinIntoString ("|");
    EXPECT_TRUE (recorder.questions[0].contains ("my pack.zip"));
    EXPECT_TRUE (recorder.questions[1].contains ("other.tvnl"));

    // A quit by signal asks nothing and still keeps the skin's state.
    auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating();
    ASSERT_NE (layout, nullptr);
    layout->setInternalValue ("probe", "kept at the quit");
    const auto settingsPath = program.getSettingsFilePath();
    running.shutDown();
    EXPECT_TRUE (settingsPath.loadFileAsString().contains ("kept at the quit"));
}

TEST (TorvaneProgramer, TheMasterFadersVolumeIsSavedAtTheQuitAndComesBackAtTheNextStart)
{
    StartWorld world;
    // Carried from the first pass to the second, as each pass has a program of its own in the same
    // world.
    float dragged = 0.0f;
    juce::File settingsPath;

    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE (start);
        EditorProgram program (world.folder.getFolder(), applicationFeatures());
        program.setAnalyticsEndpoint (world.server.address());
        RunningProgram running (program);
        auto* editor = program.getProgramEditor();
        ASSERT_NE (editor, nullptr);
        auto* session = editor->getSession();
        ASSERT_NE (session, nullptr);

        if (start == 2)
        {
            EXPECT_FLOAT_EQ ((float)session->getMasterVolume(), dragged);
            running.shutDown();
            break;
        }

        auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating();
        ASSERT_NE (layout, nullptr);
        const auto found = layout->getComponentsById ("masterVolume");
        ASSERT_FALSE (found.isEmpty());
        auto* fader = dynamic_cast<juce::Slider*> (found.getFirst()->getComponent());
        ASSERT_NE (fader, nullptr);

        // A drag from the fader's top to two thirds of its height.
        const auto before = (float)session->getMasterVolume();
        // The drag runs along the middle of the fader's width. As y grows downwards, the mouse
        // moves from the top to a point with a third of the height left below it.
        const auto x = (float)fader->getWidth() / 2.0f;
        fader->mouseDown (skin_testing::mouseEventAt (*fader, {x, 0.0f}));
        fader->mouseDrag (skin_testing::mouseEventAt (*fader, {x, (float)fader->getHeight() * 2.0f / 3.0f}));
        fader->mouseUp (skin_testing::mouseEventAt (*fader, {x, (float)fader->getHeight() * 2.0f / 3.0f}));
        // The fader's position is read back as a proportion from 0 to 1, because the volume is
        // compared on that scale and the fader's own range may differ.
        dragged = (float)fader->valueToProportionOfLength (fader->getValue());
        // Guards against a drag that changed nothing: with volume and fader both unmoved, the
        // comparisons after it would pass without proof.
        ASSERT_GT (std::abs (dragged - before), 0.05f) << "the drag moved the fader";
        ASSERT_TRUE (testing_support::waitUntil (
            [&] { return std::abs ((float)session->getMasterVolume() - dragged) < 1e-4f; }))
            << session->getMasterVolume() << " for " << dragged;
        // From here the session's own value counts, which may differ from the fader's by less than
        // 0.0001. The saved and the restored volume are compared with it.
        dragged = (float)session->getMasterVolume();

        settingsPath = program.getSettingsFilePath();
        running.shutDown();
        // The file is parsed after shutDown, as the volume is saved at the quit. The entry is
        // found by its name attribute and the number stands in val.
        const auto saved = juce::parseXML (settingsPath);
        ASSERT_NE (saved, nullptr);
        const auto* value = saved->getChildByAttribute ("name", "masterVolume");
        ASSERT_NE (value, nullptr);
        EXPECT_FLOAT_EQ ((float)value->getDoubleAttribute ("val"), dragged) << "the volume in use is saved";
    }
}

namespace
{

/** The delivered (read-only) controllers of the list. */
std::vector<core::Ref<control::Controller>> builtInsOf (control::ControllerList& list)
{
    // Holds references of its own, so callers can bind the controllers while they loop over the
    // result and not over the live list.
    std::vector<core::Ref<control::Controller>> builtIns;
    for (int i = 0; i < list.getNumControllers (true); ++i)
        if (list.getController (i)->isReadOnly())
            builtIns.push_back (list.getController (i));
    return builtIns;
}

std::string modelOf (const core::Ref<control::Controller>& controller)
{
    return controller->getDocument()
        ->getInfo()
        .getPropertyValue (control::ControllerInfo::model)
        .toStdString();
}

/** The application started in a world of its own, running until the end of the scope. */
struct StartedProgram
{
    // The order of the members is the order of the start. At the end it runs backwards: running
    // shuts the program down, then the program is destroyed, then its folder and server.
    StartWorld world;
    EditorProgram program{world.folder.getFolder(), applicationFeatures()};
    RunningProgram running{program};
};

/** A MIDI controller mapping of the set-up bound to the document, with an input named after it. */
core::Ref<midi::MidiControllerMapping> bindMidiDocument (midi::MidiSetup& setUp,
                                                         const core::Ref<control::Controller>& controller)
{
    // The input's name and the document are set before the mapping is added to the set-up, so it
    // is complete when it gets there. A device that a test plugs under the same name is matched
    // with it.
    auto mapping = setUp.createControllerMapping();
    mapping->getMidiInputPin().setValue ("In " + juce::String (modelOf (controller)));
    mapping->setController (controller);
    setUp.addControllerMapping (mapping);
    return mapping;
}

/** The control aliases an input mapping element of a delivered document names: the keyboard's "control"
    attribute, or each "control" of its "controls". */
juce::StringArray aliasesOf (const juce::XmlElement& mapping)
{
    // Both forms are read, one after the other. A keyboard mapping gives one name, a MIDI mapping
    // one for each control element, and a mapping with neither gives an empty list, which the test
    // reports as a mapping of no control.
    juce::StringArray aliases;
    if (mapping.hasAttribute ("control"))
        aliases.add (mapping.getStringAttribute ("control"));
    if (const auto* controls = mapping.getChildByName ("controls"))
        for (const auto* control : controls->getChildWithTagNameIterator ("control"))
            aliases.add (control->getStringAttribute ("alias"));
    return aliases;
}

/** The action type a mapping element's preset is set to perform (the "action" option of its circuit's
    action object: "action" in keyboard presets, "action-0" in MIDI ones), or empty when the preset's own
    action stands. */
juce::String actionOptionOf (const juce::XmlElement& mapping)
{
    // The pointer first holds the preset element and is then moved to its parameters child; either
    // may be absent. Cutting at the first hyphen makes action of action-0 and leaves a plain
    // action as it is, since the text is returned whole when there is no hyphen.
    if (const auto* parameters = mapping.getChildByName ("preset"))
        if ((parameters = parameters->getChildByName ("parameters")) != nullptr)
            for (const auto* parameter : parameters->getChildWithTagNameIterator ("parameter"))
                if (parameter->getStringAttribute ("object").upToFirstOccurrenceOf ("-", false, false) ==
                        "action" &&
                    parameter->getStringAttribute ("key") == "action")
                    return parameter->getStringAttribute ("value");
    return {};
}

int32_t typeNamed (const juce::String& name)
{
    // Type numbers run from 0 to count - 1. An unknown name gives none, and the caller then
    // asserts on the type object looked up for it.
    for (int32_t type = 0; type < control::ControlAction::Types::count; ++type)
        if (control::ControlAction::typeName (type) == name)
            return type;
    return control::ControlAction::Types::none;
}

} // namespace

TEST (TorvaneProgramer, EveryDeliveredControllerDocumentBindsEachMappingToAControlOfTheStartedProgram)
{
    StartWorld world;
    EditorProgram program (world.folder.getFolder(), applicationFeatures());
    RunningProgram running (program);
    ASSERT_NE (program.getProgramEditor(), nullptr);

    auto* keyboard = torvane_engine::getKeyboardMapping();
    ASSERT_NE (keyboard, nullptr);
    const auto keyboards = builtInsOf (control::KeyboardControllerList::getInstance());
    ASSERT_FALSE (keyboards.empty());
    for (const auto& controller : keyboards)
    {
        SCOPED_TRACE (modelOf (controller));
        keyboard->setController (controller);
        const auto& circuit = keyboard->getKeyboardMappings().getCircuit();
        EXPECT_EQ (circuit.getKeptCount(), 0) << "mappings that did not load";
        // Compares what was loaded with the number of elements in the document, so a mapping
        // dropped without a report fails too.
        EXPECT_EQ (circuit.getMappingCount(),
                   controller->getDocument()->getInputMappings()->getNumChildElements());
        EXPECT_EQ (circuit.getReadProblems().joinIntoString ("\n"), "") << "what the reader reported";
    }

    auto& setUp = midi::MidiSetup::getInstance();
    const auto controllers = builtInsOf (*midi::MidiControllerList::getInstance());
    ASSERT_FALSE (controllers.empty());
    for (const auto& controller : controllers)
    {
        SCOPED_TRACE (modelOf (controller));
        auto mapping = bindMidiDocument (setUp, controller);
        ASSERT_EQ (mapping->getController(), controller);

        auto* inputs = dynamic_cast<midi::MidiEventMappingSet*> (&mapping->getInputMappings());
        ASSERT_NE (inputs, nullptr);
        EXPECT_EQ (inputs->getMappingStore().countPending(), 0) << "mappings waiting for a control";
        ASSERT_NE (inputs->getOutputMappingSet(), nullptr);
        EXPECT_EQ (inputs->getOutputMappingSet()->getUnresolvedCount(), 0) << "output mappings set aside";
        auto problems = inputs->getReadProblems();
        problems.addArray (inputs->getOutputMappingSet()->getReadProblems());
        EXPECT_EQ (problems.joinIntoString ("\n"), "") << "what the readers reported";
    }
}

// A preset whose action the control's kind refuses loads and binds, and then does nothing when its key or
// note arrives; the learn window's own preset lists say which presets suit a control.
TEST (TorvaneProgramer, EveryDeliveredMappingNamesAControlOfTheStartedProgramWithAPresetThatSuitsItsKind)
{
    StartedProgram started;
    ASSERT_NE (started.program.getProgramEditor(), nullptr);
    auto* centre = started.program.getControlCenter();
    ASSERT_NE (centre, nullptr);
    auto* translator = centre->getAliasTranslator();
    ASSERT_NE (translator, nullptr);

    // Runs the checks that keyboard and MIDI documents share and hands each resolved control to
    // visit. An ASSERT in here leaves this lambda and not the test, so after a fatal failure the
    // caller goes on.
    const auto eachInputMapping = [&] (const core::Ref<control::Controller>& controller, auto&& visit)
    {
        const auto* inputs = controller->getDocument()->getInputMappings();
        ASSERT_NE (inputs, nullptr);
        for (const auto* element : inputs->getChildWithTagNameIterator ("mapping"))
        {
            const auto aliases = aliasesOf (*element);
            SCOPED_TRACE (aliases.joinIntoString (", ").toStdString());
            EXPECT_FALSE (aliases.isEmpty()) << "a mapping of no control";
            for (const auto& alias : aliases)
            {
                // The alias has to resolve before its kind is asked for, as the address is filled
                // in by findAddress. The action is looked at when the document sets one; without
                // it the preset's own action stands and is judged by the preset lists further
                // down.
                control::ControlAddress address;
                EXPECT_TRUE (translator->findAddress (alias, address)) << "no such control";
                const auto kind = centre->getControlValueKind (address);
                EXPECT_NE (kind, control::ControlValue::Kind::none) << "a control of no kind";
                const auto action = actionOptionOf (*element);
                if (action.isNotEmpty())
                {
                    const auto* type = control::ControlAction::getTypeObject (typeNamed (action));
                    ASSERT_NE (type, nullptr) << "no action " << action;
                    EXPECT_TRUE (type->isApplicableTo (kind)) << action << " on a control of kind " << kind;
                }
                visit (*element, address);
            }
        }
    };

    std::vector<core::Ref<control::Controller>> keyboards, midiControllers;
    size_t count = 0;
    const auto* delivered = control::getBuiltinDocuments (count);
    // Goes through the built-in documents and not through the lists of the program, so documents
    // that no list shows are covered too. The kind in the document decides which of the two
    // vectors takes the controller.
    for (size_t i = 0; i < count; ++i)
        if (juce::String (delivered[i].name).endsWith (".mappings"))
        {
            auto controller = control::ControllerFactory::getInstance().createBuiltinController (
                delivered[i].data, delivered[i].size);
            ASSERT_NE (controller, nullptr) << delivered[i].name;
            (controller->getDocument()->getKind() == control::ControllerMapping::Kinds::keyboard
                 ? keyboards
                 : midiControllers)
                .push_back (controller);
        }
    ASSERT_FALSE (keyboards.empty());
    ASSERT_FALSE (midiControllers.empty());

    const auto& keyboardPresets = control::KeyboardPresetRegistry::getInstance();
    for (const auto& controller : keyboards)
    {
        SCOPED_TRACE (modelOf (controller));
        eachInputMapping (controller,
                          [&] (const juce::XmlElement& element, const control::ControlAddress& address)
                          {
                              const auto* presetElement = element.getChildByName ("preset");
                              ASSERT_NE (presetElement, nullptr);
                              const auto presetName = presetElement->getStringAttribute ("name");
                              const auto* preset = keyboardPresets.findByName (presetName);
                              ASSERT_NE (preset, nullptr) << "no preset " << presetName;

                              // A mapping with the command alone, and no key, is enough to ask
                              // which presets are offered for the control. indexOfPreset gives a
                              // negative number for a preset that the filter took out.
                              control::EventMapping mapping;
                              mapping.addCommand (control::ControlCommand (address));
                              control::KeyboardPresetListModel offered (centre, mapping);
                              offered.filterForControl();
                              EXPECT_GE (offered.indexOfPreset (preset->getId()), 0)
                                  << presetName << " on a control of kind "
                                  << centre->getControlValueKind (address);
                          });
    }

    auto& setUp = midi::MidiSetup::getInstance();
    for (const auto& controller : midiControllers)
    {
        SCOPED_TRACE (modelOf (controller));
        // The visitor is empty because the MIDI presets are judged below on the loaded mappings,
        // where the parameters of the circuit are at hand.
        eachInputMapping (controller, [] (const juce::XmlElement&, const control::ControlAddress&) {});

        auto bound = bindMidiDocument (setUp, controller);
        auto* inputs = dynamic_cast<midi::MidiEventMappingSet*> (&bound->getInputMappings());
        ASSERT_NE (inputs, nullptr);
        const auto& store = inputs->getMappingStore();
        ASSERT_GT (store.getNumMappings(), 0);
        for (int i = 0; i < store.getNumMappings(); ++i)
        {
            const auto& mapping = store.getMapping (i)->getEventMapping();
            const auto& parameters = store.getMapping (i)->getCircuit().getParameters();
            SCOPED_TRACE (translator->getAlias (mapping.getFirstCommand().getAddress()).toStdString());
            midi::MidiPresetListModel offered (*centre, mapping, midi::MidiPresetRegistry::getInstance());
            offered.setMapping (mapping, parameters);
            EXPECT_GE (offered.indexOfPreset (parameters.getPresetId()), 0)
                << parameters.getPresetName() << " on a control of kind "
                << centre->getControlValueKind (mapping.getFirstCommand().getAddress());
        }
    }
}

// An option stored under an object or a port its preset's circuit lacks is dropped when the mapping loads:
// the mapping then does what the preset does by default, not what its document says.
TEST (TorvaneProgramer, EachOptionOfADeliveredMappingSetsAPortOfItsPresetsCircuit)
{
    StartedProgram started;
    ASSERT_NE (started.program.getProgramEditor(), nullptr);

    size_t count = 0;
    const auto* delivered = control::getBuiltinDocuments (count);
    for (size_t i = 0; i < count; ++i)
    {
        if (!juce::String (delivered[i].name).endsWith (".mappings"))
            continue;
        SCOPED_TRACE (delivered[i].name);
        auto controller = control::ControllerFactory::getInstance().createBuiltinController (
            delivered[i].data, delivered[i].size);
        ASSERT_NE (controller, nullptr);
        const bool keyboard =
            controller->getDocument()->getKind() == control::ControllerMapping::Kinds::keyboard;
        for (const auto* element :
             controller->getDocument()->getInputMappings()->getChildWithTagNameIterator ("mapping"))
        {
            const auto* presetElement = element->getChildByName ("preset");
            ASSERT_NE (presetElement, nullptr);
            const auto name = presetElement->getStringAttribute ("name");
            SCOPED_TRACE (name.toStdString());
            // The order counts: the preset is chosen first, then the document's options are read
            // into the parameters, then the circuit is built from both. The cast to MappingPreset
            // gives the two arms of the choice a common type.
            mapping::PresetParameters parameters;
            parameters.setPreset (keyboard
                                      ? static_cast<mapping::MappingPreset*> (
                                            control::KeyboardPresetRegistry::getInstance().findByName (name))
                                      : midi::MidiPresetRegistry::getInstance().findByName (name));
            ASSERT_NE (parameters.getPreset(), nullptr) << "no preset";
            parameters.readXml (*presetElement);
            const mapping::PresetCircuit circuit (parameters);
            ASSERT_NE (circuit.getGraph(), nullptr);
            // Walks a map of maps, object name to option to value. An option counts as applied
            // when the built circuit has the object and the object has a port of that name; the
            // port's value is fetched but not compared.
            for (const auto& [object, values] : parameters.getObjectParameterMap())
            {
                const auto model = circuit.getGraph()->findObjectByName (object);
                for (const auto& [key, value] : values)
                {
                    juce::String now;
                    EXPECT_TRUE (model != nullptr && model->getPortValue (key, now))
                        << object << "." << key << " = " << value << " sets no port of the circuit";
                }
            }
        }
    }
}

// Driven from a device: each note and controller of a delivered document changes the control it names.
TEST (TorvaneProgramer, EachEventOfTheDeliveredMidiDocumentsChangesItsControlInTheStartedProgram)
{
    midi::FakeMidiBackend backend;
    // The fake back end is installed before the program starts, so the program finds it instead of
    // the system's. The inner scope ends the program first; Unset then takes the back end away,
    // also when an ASSERT leaves the test early, and the back end itself is destroyed last.
    midi::MidiDeviceLayer::setBackend (&backend);
    struct Unset
    {
        ~Unset() { midi::MidiDeviceLayer::setBackend (nullptr); }
    } unset;
    {
        StartedProgram started;
        ASSERT_NE (started.program.getProgramEditor(), nullptr);
        auto* centre = started.program.getControlCenter();
        ASSERT_NE (centre, nullptr);

        int driven = 0;
        for (const auto& controller : builtInsOf (*midi::MidiControllerList::getInstance()))
        {
            SCOPED_TRACE (modelOf (controller));
            // The device gets the same name that bindMidiDocument writes into the mapping's input
            // pin; the two waits then make sure that the mapping has found it and that its input
            // is open, since a message sent earlier would reach nobody.
            const auto device = backend.plugInput ("In " + juce::String (modelOf (controller)));
            auto bound = bindMidiDocument (midi::MidiSetup::getInstance(), controller);
            ASSERT_TRUE (testing_support::waitUntil ([&] { return bound->isPlugged(); }));
            ASSERT_TRUE (testing_support::waitUntil ([&] { return backend.getOpenInputCount (device) > 0; }))
                << "the device's input is opened";

            auto* inputs = dynamic_cast<midi::MidiEventMappingSet*> (&bound->getInputMappings());
            ASSERT_NE (inputs, nullptr);
            const auto& store = inputs->getMappingStore();
            for (int i = 0; i < store.getNumMappings(); ++i)
            {
                const auto& mapping = store.getMapping (i)->getEventMapping();
                const auto address = mapping.getFirstCommand().getAddress();
                // A pad's State and the clock's StartStop read back what the playing engine does, and this
                // world plays without a sound device: those mappings are left out here.
                const auto alias = centre->getAliasTranslator()->getAlias (address);
                if (alias.endsWith (".State") || alias.endsWith (".StartStop"))
                    continue;
                ++driven;
                SCOPED_TRACE (alias.toStdString());
                const auto* event = dynamic_cast<const midi::MidiEvent*> (mapping.getFirstEvent());
                ASSERT_NE (event, nullptr);
                // The event's message is copied because a controller message is exchanged for one
                // with another value. A control at 0.8 is sent 20 of 127, about 0.16, and one at
                // 0.3 is sent 100, about 0.79; at exactly 0.5 it is 100.
                auto message = event->getMessage();
                control::ControlValue before;
                ASSERT_TRUE (centre->getValue (address, before));
                // A fader's controller goes to the other half of its range, so the control moves.
                if (message.isController())
                    message = juce::MidiMessage::controllerEvent (message.getChannel(),
                                                                  message.getControllerNumber(),
                                                                  before.getNormal() > 0.5 ? 20 : 100);
                // Sent after before was read. The wait asks for a different value and not for a
                // certain one, so it holds for switches and faders alike.
                backend.send (device, message);
                ASSERT_TRUE (testing_support::waitUntil (
                    [&]
                    {
                        control::ControlValue now;
                        return centre->getValue (address, now) && now != before;
                    }))
                    << message.getDescription() << " left " << before.toString();
                if (message.isNoteOn())
                    backend.send (device,
                                  juce::MidiMessage::noteOff (message.getChannel(), message.getNoteNumber()));
            }
        }
        // Fails if the list was empty or the filter above left out each mapping, in which case the
        // loops would have checked nothing.
        EXPECT_GT (driven, 0);
    }
}

namespace
{

/** The whole grid the audio edition plays: every column and row a delivered document names. */
constexpr int kWholeGrid = 10;

/** Installs the devices a playing program meets, before it starts: the fake MIDI back end, and a sound
    device type whose one device plays only the blocks a thread of the test delivers. */
struct PlayingDevices
{
    // The hook keeps a pointer to this object and is called when the program sets up its audio
    // devices. The object therefore has to stay where it is until the destructor has removed the
    // hook, and has to exist before the program starts.
    PlayingDevices()
    {
        midi::MidiDeviceLayer::setBackend (&midiBackend);
        torvane_engine::TesselAudioIO::setDeviceTypesHook (
            [this] (juce::AudioDeviceManager& manager)
            { manager.addAudioDeviceType (std::make_unique<fake_device::Type> (audio)); });
    }

    ~PlayingDevices()
    {
        torvane_engine::TesselAudioIO::setDeviceTypesHook ({});
        midi::MidiDeviceLayer::setBackend (nullptr);
    }

    midi::FakeMidiBackend midiBackend;
    fake_device::Control audio;
};

/** The started program playing: a pack of the whole grid made current, every pad on the same short loop,
    and a thread standing in for the sound device's, delivering blocks as fast as it can until the end of
    the scope. */
struct PlayingProgram
{
    PlayingProgram()
    {
        EXPECT_TRUE (writeLoop()) << "the loop is written";
        auto* collection = samples::Collection::getInstance();
        auto* session = getSession();
        // A constructor cannot use the ASSERT macros because of the return statement they contain,
        // so the failure is added by hand and the constructor returns. The audio thread is then
        // not started, which the destructor allows for.
        if (collection == nullptr || collection->getDatabase() == nullptr || session == nullptr ||
            devices.audio.running == nullptr)
        {
            ADD_FAILURE() << "the program started without a library, a session or a sound device";
            return;
        }
        // The start's own pack loads after the start returns: the whole grid's is made current after it.
        EXPECT_TRUE (testing_support::waitUntil ([session] { return session->getCurrentPack() != nullptr; }))
            << "the start loaded a pack";
        // The rows depend on each other by id: the session names the pack, the grid names the
        // session, and a pad names the grid and the track. The pads share one track and therefore
        // one file; 10 columns by 10 rows make 100 pads.
        auto& db = *collection->getDatabase();
        const auto pack = library_testing::insertRow (db, "samplePacks", {{"name", "Whole grid"}});
        const auto sampleSession = library_testing::insertRow (db, "sampleSessions",
                                                               {{"samplePackId", pack},
                                                                {"isDefault", 1},
                                                                {"rowCount", kWholeGrid},
                                                                {"columnCount", kWholeGrid}});
        const auto grid =
            library_testing::insertRow (db, "sampleGrids", {{"sampleSessionId", sampleSession}});
        const auto track = library_testing::insertRow (
            db, "sampleTracks", {{"name", "loop"}, {"filePath", loopFile().getFullPathName()}});
        for (int column = 0; column < kWholeGrid; ++column)
            for (int row = 0; row < kWholeGrid; ++row)
                library_testing::insertRow (db, "samplePads",
                                            {{"sampleTrackId", track},
                                             {"sampleGridId", grid},
                                             {"columnNo", column},
                                             {"rowNo", row},
                                             {"playModeId", (int)torvane_engine::PadPlayMode::loop}});
        // Made current after the last pad row is in, so the session reads a complete pack. The
        // wait that follows covers 100 pads, and its limit is set to 30 seconds for that.
        session->setSamplePackId (pack);
        EXPECT_TRUE (testing_support::waitUntil (
            [session]
            {
                for (int column = 0; column < kWholeGrid; ++column)
                    for (int row = 0; row < kWholeGrid; ++row)
                        if (!session->hasMedia (column, row))
                            return false;
                return true;
            },
            std::chrono::milliseconds (30000)))
            << "every pad of the pack holds the loop";

        // The thread works with this plain pointer, so the device must not go away before the
        // thread has been joined. The member started, which owns the program, is destroyed after
        // the destructor's body, where the join is.
        auto* device = devices.audio.running;
        audioThread = std::thread (
            [this, device]
            {
                std::vector<std::vector<float>> inputs (2,
                                                        std::vector<float> ((size_t)devices.audio.blockSize));
                std::vector<std::vector<float>> outputs (2);
                while (!stopAudio.load())
                {
                    device->runBlock (inputs, outputs, devices.audio.blockSize);
                    ++blocks;
                }
            });
        // The pads' files may still be read when the first key goes in, as a user's press may come then.
        EXPECT_TRUE (testing_support::waitUntil ([this] { return blocks.load() > 0; })) << "the device plays";
    }

    ~PlayingProgram()
    {
        // The flag ends the loop after the block in hand. joinable is false when the constructor
        // gave up early; a thread that is still joinable when destroyed would end the process, so
        // the join may not be left out.
        stopAudio = true;
        if (audioThread.joinable())
            audioThread.join();
    }

    torvane_engine::Session* getSession()
    {
        auto* editor = started.program.getProgramEditor();
        return editor != nullptr ? editor->getSession() : nullptr;
    }

    juce::File loopFile() const { return started.world.folder.getFolder().getChildFile ("loop.wav"); }

    bool writeLoop() const { return pad_test::writePadWav (loopFile(), 88200, pad_test::padSine()); }

    // This order is needed: the devices are installed before started brings the program up, and
    // they are removed after the program has ended.
    PlayingDevices devices;
    StartedProgram started;
    std::atomic<bool> stopAudio{false};
    std::atomic<int> blocks{0};
    std::thread audioThread;
};

/** How long a playing program's answer may take: a start or stop waits for the grid's next point, and its
    feedback follows the states the program posts, which a busy machine delivers late. */
constexpr std::chrono::milliseconds kEngineDeadline{20000};

/** Waits until the control's value is another than before. */
bool changesFrom (control::ControlCenter& centre, const control::ControlAddress& address,
                  const control::ControlValue& before)
{
    // The caller reads before first and acts afterwards; with the other order the change could
    // already be in before, and the wait would run out.
    return testing_support::waitUntil (
        [&]
        {
            control::ControlValue now;
            return centre.getValue (address, now) && now != before;
        },
        kEngineDeadline);
}

/** The MIDI message an output mapping of the document sends when the control takes that value, or none. */
std::optional<juce::MidiMessage> feedbackOf (control::Controller& controller, const juce::String& alias,
                                             bool value)
{
    const auto* outputs = controller.getDocument()->getOutputMappings();
    if (outputs == nullptr)
        return std::nullopt;
    // The alias, the value and the type Note must all fit, and the first such element wins.
    // Elements without a control or midi child are skipped before their attributes are read.
    for (const auto* element : outputs->getChildWithTagNameIterator ("mapping"))
    {
        const auto* controlElement = element->getChildByName ("control");
        const auto* midiElement = element->getChildByName ("midi");
        if (controlElement == nullptr || midiElement == nullptr ||
            controlElement->getStringAttribute ("alias") != alias ||
            controlElement->getBoolAttribute ("value") != value ||
            midiElement->getStringAttribute ("type") != "Note")
            continue;
        // Channel and note are written in hexadecimal, so 0x10 is read as 16, while the velocity
        // in value is a decimal number.
        const auto number = [midiElement] (const char* name)
        { return midiElement->getStringAttribute (name).getHexValue32(); };
        return juce::MidiMessage::noteOn (number ("channel"), number ("parameter"),
                                          (juce::uint8)midiElement->getIntAttribute ("value"));
    }
    return std::nullopt;
}

/** Whether the last message the device was sent on the feedback's channel and note is the feedback. */
bool lastSentIs (const midi::FakeMidiBackend& backend, const juce::String& device,
                 const juce::MidiMessage& wanted)
{
    // Searches from the newest message back, and the first one on the same channel and note
    // decides, even if an older one would fit. A note-off counts as velocity 0, because a note-on
    // with velocity 0 means the same in MIDI: a wanted velocity of 0 is met by either form, and
    // one of 5 by a note-on with 5.
    const auto sent = backend.getSentMessages (device);
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
        if (it->isNoteOnOrOff() && it->getChannel() == wanted.getChannel() &&
            it->getNoteNumber() == wanted.getNoteNumber())
            return (it->isNoteOn() ? it->getVelocity() : 0) == wanted.getVelocity();
    return false;
}

} // namespace

// A pad's note starts its loop and lights the pad, the same note stops it and darkens the pad; while a pad
// plays, the clock's note stops the clock and starts it again (from a clock at rest it starts nothing: only
// a pad does). Every pad of the grid, so a note for a pad past the first columns and rows reaches that pad.
TEST (TorvaneProgramer, EachPadAndClockNoteOfTheDeliveredMidiDocumentsPlaysAndLightsBackInAPlayingProgram)
{
    PlayingProgram playing;
    auto* centre = playing.started.program.getControlCenter();
    ASSERT_NE (centre, nullptr);
    ASSERT_NE (playing.getSession(), nullptr);
    auto& backend = playing.devices.midiBackend;

    // The listed documents, and the plug-in's, which a host's MIDI drives.
    auto controllers = builtInsOf (*midi::MidiControllerList::getInstance());
    size_t count = 0;
    const auto* delivered = control::getBuiltinDocuments (count);
    for (size_t i = 0; i < count; ++i)
        if (juce::String (delivered[i].name) == "VST.mappings")
            controllers.push_back (control::ControllerFactory::getInstance().createBuiltinController (
                delivered[i].data, delivered[i].size));
    // The plug-in's document is expected at the end, where push_back put it; another model here
    // means it was not found among the built-in documents.
    ASSERT_EQ (modelOf (controllers.back()), "VST");

    for (const auto& controller : controllers)
    {
        SCOPED_TRACE (modelOf (controller));
        const auto model = juce::String (modelOf (controller));
        // The device's input and output on one client, as the system lists a controller: the set-up pairs
        // them by the client.
        const auto client = 100 + (int)(&controller - controllers.data());
        // The client number is 100 plus the controller's index, so 100, 101 and so on: the two
        // ports of one device share it and no two devices do. The boolean tells the input port
        // from the output port.
        const auto in = backend.plugPort ("In " + model, true, client);
        const auto out = backend.plugPort ("In " + model, false, client);
        auto bound = bindMidiDocument (midi::MidiSetup::getInstance(), controller);
        bound->getMidiOutputDeviceNamePin().setValueText ("In " + model, true);
        bound->getMidiOutputEnablingPin().setValueText ("on", true);
        ASSERT_TRUE (
            testing_support::waitUntil ([&] { return bound->isPlugged() && bound->hasMidiOutput(); }));
        ASSERT_TRUE (testing_support::waitUntil ([&] { return backend.getOpenInputCount (in) > 0; }));

        // One press of the mapping's button: its note, then the note's release; a control that plays only
        // while its note is held gets the note alone, or the release alone. Waits until the control's value
        // changed and the document's feedback for the new value came back.
        const auto pressOnce = [&] (const control::EventMapping& mapping, bool releaseAlone)
        {
            // A control ending in .State gets note and release in both calls, so the first call
            // starts it and the second stops it. For .DirectPlayState the call with releaseAlone
            // false sends the note and leaves it held, and the call with true sends the release.
            const auto address = mapping.getFirstCommand().getAddress();
            const auto alias = centre->getAliasTranslator()->getAlias (address);
            const bool whileHeld = alias.endsWith (".DirectPlayState");
            const auto* event = dynamic_cast<const midi::MidiEvent*> (mapping.getFirstEvent());
            ASSERT_NE (event, nullptr);
            // A note-on with velocity 0 would be taken as a release. setVelocity scales 1.0 to the
            // full 127.
            auto press = event->getMessage();
            if (press.getVelocity() == 0)
                press.setVelocity (1.0f); // the document takes any velocity
            control::ControlValue before;
            ASSERT_TRUE (centre->getValue (address, before));
            if (!whileHeld || !releaseAlone)
                backend.send (in, press);
            if (!whileHeld || releaseAlone)
                backend.send (in, juce::MidiMessage::noteOff (press.getChannel(), press.getNoteNumber()));
            ASSERT_TRUE (changesFrom (*centre, address, before))
                << alias << ": " << press.getDescription() << " left " << before.toString();
            // Read again because the feedback depends on the value the control has now. A document
            // without an output mapping for this alias and value yields no message, and then the
            // change of the value is the whole check.
            control::ControlValue now;
            ASSERT_TRUE (centre->getValue (address, now));
            if (const auto feedback = feedbackOf (*controller, alias, now.getLogic()))
            {
                EXPECT_TRUE (testing_support::waitUntil ([&] { return lastSentIs (backend, out, *feedback); },
                                                         kEngineDeadline))
                    << alias << ": " << feedback->getDescription() << " was not sent back for "
                    << now.toString();
            }
        };

        // The cast to a reference throws if the mappings are of another class, so no null check
        // follows. store and the pointers taken from it below are used while bound is still in the
        // set-up.
        const auto& store =
            dynamic_cast<midi::MidiEventMappingSet&> (bound->getInputMappings()).getMappingStore();
        // Clock mappings are put aside in the loop because a clock at rest does not react, and
        // after the two presses for a pad that pad has stopped again. The first pad is remembered
        // to start the playing for them.
        const control::EventMapping* firstPad = nullptr;
        std::vector<const control::EventMapping*> clocks;
        for (int i = 0; i < store.getNumMappings(); ++i)
        {
            const auto& mapping = store.getMapping (i)->getEventMapping();
            const auto alias =
                centre->getAliasTranslator()->getAlias (mapping.getFirstCommand().getAddress());
            if (alias.endsWith (".StartStop"))
            {
                clocks.push_back (&mapping);
            }
            else if (alias.endsWith (".State") || alias.endsWith (".DirectPlayState"))
            {
                firstPad = firstPad != nullptr ? firstPad : &mapping;
                // The wrapper is needed since an ASSERT inside pressOnce returns from the lambda
                // alone; it makes the test stop here too.
                ASSERT_NO_FATAL_FAILURE (pressOnce (mapping, false));
                ASSERT_NO_FATAL_FAILURE (pressOnce (mapping, true));
            }
        }
        ASSERT_NE (firstPad, nullptr);
        if (!clocks.empty())
        {
            // Pad on, each clock twice, pad off. For a pad that plays while held, the false leaves
            // its note down during the clock presses and the true lets it go.
            ASSERT_NO_FATAL_FAILURE (pressOnce (*firstPad, false));
            for (const auto* clock : clocks)
            {
                ASSERT_NO_FATAL_FAILURE (pressOnce (*clock, false));
                ASSERT_NO_FATAL_FAILURE (pressOnce (*clock, false));
            }
            ASSERT_NO_FATAL_FAILURE (pressOnce (*firstPad, true));
        }
        // Takes the document's mapping out before the next document is bound, so the two do not
        // act on the same pads side by side.
        midi::MidiSetup::getInstance().removeControllerMapping (bound);
    }
}

namespace
{

/** The one key a test holds down, as the keyboard mapping reads the keyboard. */
struct HeldKey
{
    // Static, because KeyboardState::replace is given plain functions, which cannot carry an
    // object. One key at a time can be held, and code 0 means that none is.
    static inline int code = 0;
    static inline int modifiers = 0;

    // Without the test for 0, a question about key code 0 would be answered with yes while nothing
    // is held.
    static bool isDown (int keyCode) { return keyCode != 0 && keyCode == code; }
    static int modifiersNow() { return modifiers; }

    /** Holds the key (or the key of the held code, when the press names it otherwise) while the keyboard
        mapping's pool takes its press, then lets it go. */
    static void press (control::KeyboardControllerMapping& keyboard, const juce::KeyPress& key,
                       int heldCode = 0)
    {
        // The live state is set before the press is delivered, because the mapping reads the
        // keyboard through it, and cleared before keyStateChanged, so that the mapping finds the
        // key up and sees the release. A heldCode of 0 stands for the key's own code.
        code = heldCode != 0 ? heldCode : key.getKeyCode();
        modifiers = key.getModifiers().getRawFlags();
        keyboard.getEventPool().keyPressed (key, nullptr);
        code = 0;
        modifiers = 0;
        keyboard.getEventPool().keyStateChanged (false, nullptr);
    }

    /** Holds the key while the window's peer delivers its press, as the display's key does (to the component
        with the keyboard focus, in whichever window), then lets it go. */
    static void pressIn (juce::Component& window, const juce::KeyPress& key)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr) << "the window is on the display";
        code = key.getKeyCode();
        modifiers = key.getModifiers().getRawFlags();
        peer->handleKeyPress (key);
        code = 0;
        modifiers = 0;
        peer->handleKeyUpOrDown (false);
    }
};

/** The keyboard's live state is the held key's until the end of the scope. */
struct HoldingKeys
{
    HoldingKeys() { control::KeyboardState::replace (&HeldKey::isDown, &HeldKey::modifiersNow); }
    ~HoldingKeys() { control::KeyboardState::replace (nullptr, nullptr); }
};

/** Every delivered keyboard layout, as the factory builds it. */
std::vector<core::Ref<control::Controller>> deliveredKeyboardLayouts()
{
    // Builds controllers straight from the built-in documents, so it needs no list of the program.
    // A document from which no controller can be made is skipped; the null check comes first
    // because the kind is read through the pointer.
    std::vector<core::Ref<control::Controller>> layouts;
    size_t count = 0;
    const auto* delivered = control::getBuiltinDocuments (count);
    for (size_t i = 0; i < count; ++i)
        if (auto controller = control::ControllerFactory::getInstance().createBuiltinController (
                delivered[i].data, delivered[i].size);
            controller != nullptr &&
            controller->getDocument()->getKind() == control::ControllerMapping::Kinds::keyboard)
            layouts.push_back (controller);
    return layouts;
}

/** The key presses the keyboard mapping's circuit binds to the control. */
std::vector<juce::KeyPress> keysBoundTo (control::KeyboardControllerMapping& keyboard,
                                         const control::ControlAddress& address)
{
    // The answer comes from the circuit as it stands, so setController has to have been called for
    // the layout in question. Events that are not keyboard events are left out, and a control with
    // no key gives an empty list, on which callers assert.
    std::vector<control::EventPtr> events;
    keyboard.getKeyboardMappings().getCircuit().getEvents (control::ControlCommand (address), events);
    std::vector<juce::KeyPress> keys;
    for (const auto& event : events)
        if (const auto* key = dynamic_cast<const control::KeyboardEvent*> (event.get()))
            keys.push_back (key->getKeyPress());
    return keys;
}

} // namespace

// Every pad, column mute and clock key of the delivered layouts, pressed and let go through the main
// window's key listener: a pad's key starts and stops its loop, a mute's key mutes its column and lets it
// sound again, and while a pad plays the clock's key stops the clock and starts it again. The grid is the
// whole one, so the keys of the columns and rows past the fourth reach their pads.
TEST (TorvaneProgramer, EachPadMuteAndClockKeyOfTheDeliveredKeyboardLayoutsActsInAPlayingProgram)
{
    PlayingProgram playing;
    auto* centre = playing.started.program.getControlCenter();
    ASSERT_NE (centre, nullptr);
    auto* keyboard = torvane_engine::getKeyboardMapping();
    ASSERT_NE (keyboard, nullptr);
    HoldingKeys holding;

    const auto layouts = deliveredKeyboardLayouts();
    ASSERT_FALSE (layouts.empty());
    for (const auto& controller : layouts)
    {
        SCOPED_TRACE (modelOf (controller));
        keyboard->setController (controller);

        // One press of the key and its release; waits until the control's value changed.
        const auto pressOnce =
            [&] (const control::ControlAddress& address, const juce::KeyPress& key, int heldCode = 0)
        {
            const auto alias = centre->getAliasTranslator()->getAlias (address);
            control::ControlValue before;
            ASSERT_TRUE (centre->getValue (address, before));
            HeldKey::press (*keyboard, key, heldCode);
            ASSERT_TRUE (changesFrom (*centre, address, before))
                << alias << ": \"" << key.getTextDescription() << "\" left " << before.toString();
        };

        // Address and key are kept in pairs, as one control may have several keys and each is
        // pressed. Pads are noted for later use, clocks are put off until a pad plays.
        std::vector<std::pair<control::ControlAddress, juce::KeyPress>> pads, clocks;
        for (const auto* element :
             controller->getDocument()->getInputMappings()->getChildWithTagNameIterator ("mapping"))
        {
            const auto alias = element->getStringAttribute ("control");
            const bool pad = alias.endsWith (".State");
            if (!pad && !alias.endsWith (".ColumnMute") && !alias.endsWith (".StartStop"))
                continue;
            control::ControlAddress address;
            ASSERT_TRUE (centre->getAliasTranslator()->findAddress (alias, address)) << alias;
            // Keys are taken from the loaded circuit and not from the document's text, so a
            // mapping that failed to load shows up as a control with no key.
            const auto keys = keysBoundTo (*keyboard, address);
            ASSERT_FALSE (keys.empty()) << alias << " has no key bound";
            for (const auto& key : keys)
            {
                if (alias.endsWith (".StartStop"))
                {
                    clocks.emplace_back (address, key);
                    continue;
                }
                // Two presses bring the control back: a pad is started and stopped, a mute is set
                // and lifted. The next key so begins from the same state.
                ASSERT_NO_FATAL_FAILURE (pressOnce (address, key));
                ASSERT_NO_FATAL_FAILURE (pressOnce (address, key));
                if (pad)
                    pads.emplace_back (address, key);
            }
        }
        ASSERT_FALSE (pads.empty());
        ASSERT_FALSE (clocks.empty());

        // On Linux the toolkit hands ctrl with the "8" key over as the control character 0x7f, the "8" key
        // held meanwhile; the layout the program binds for a US keyboard mutes the eighth column with it.
        if (modelOf (controller) == "Mac QWERTY")
        {
            control::ControlAddress mute;
            ASSERT_TRUE (centre->getAliasTranslator()->findAddress ("fam(Column)[0x8].ColumnMute", mute));
            const juce::KeyPress controlCharacter (0x7f, juce::ModifierKeys::ctrlModifier, 0);
            // Key code and held code differ here: isDown answers no for 0x7f and yes for '8',
            // which is the state described above. Two presses again leave the column sounding.
            ASSERT_NO_FATAL_FAILURE (pressOnce (mute, controlCharacter, '8'));
            ASSERT_NO_FATAL_FAILURE (pressOnce (mute, controlCharacter, '8'));
        }
        // One pad plays during the clock presses, and its second press afterwards stops it, so the
        // next layout starts with that pad at rest.
        ASSERT_NO_FATAL_FAILURE (pressOnce (pads.front().first, pads.front().second));
        for (const auto& [address, key] : clocks)
        {
            ASSERT_NO_FATAL_FAILURE (pressOnce (address, key));
            ASSERT_NO_FATAL_FAILURE (pressOnce (address, key));
        }
        ASSERT_NO_FATAL_FAILURE (pressOnce (pads.front().first, pads.front().second));
    }
}

// In each delivered layout, each of the view's keys steps the grid to its other view and back, and the
// preferences key opens the preferences window and closes it again. A window closed by its own button opens
// again at the key's next press.
TEST (TorvaneProgramer,
      TheViewAndPreferencesKeysOfTheDeliveredKeyboardLayoutsStepTheGridAndShowThePreferences)
{
    StartedProgram started;
    auto* editor = started.program.getProgramEditor();
    ASSERT_NE (editor, nullptr);
    auto* centre = started.program.getControlCenter();
    ASSERT_NE (centre, nullptr);
    auto* keyboard = torvane_engine::getKeyboardMapping();
    ASSERT_NE (keyboard, nullptr);
    auto* window = started.running.application.getMainWindow();
    ASSERT_NE (window, nullptr);
    HoldingKeys holding;

    control::ControlAddress view, preferences;
    ASSERT_TRUE (centre->getAliasTranslator()->findAddress ("fam(Session)[0x1].GridViewIndex", view));
    ASSERT_TRUE (centre->getAliasTranslator()->findAddress ("fam(Session)[0x1].ShowPrefs", preferences));
    // Both helpers wait, since a window may be shown, hidden or focused some time after the key.
    // They return false when the wait runs out, and the ASSERT at the call reports it.
    const auto shown = [editor] (bool visible)
    { return testing_support::waitUntil ([&] { return editor->isPreferencesWindowVisible() == visible; }); };
    // A window brought to the front takes the keyboard focus, and the display sends the keys to it.
    const auto focused = [editor]
    {
        return testing_support::waitUntil (
            [editor]
            {
                auto* preferencesWindow = editor->getPreferencesWindow();
                auto* focus = juce::Component::getCurrentlyFocusedComponent();
                return preferencesWindow != nullptr &&
                       (focus == preferencesWindow || preferencesWindow->isParentOf (focus));
            });
    };

    const auto layouts = deliveredKeyboardLayouts();
    ASSERT_FALSE (layouts.empty());
    for (const auto& controller : layouts)
    {
        SCOPED_TRACE (modelOf (controller));
        keyboard->setController (controller);

        const auto viewKeys = keysBoundTo (*keyboard, view);
        ASSERT_FALSE (viewKeys.empty()) << "no view key";
        for (const auto& key : viewKeys)
            for (int step = 0; step < 2; ++step)
            {
                control::ControlValue before;
                ASSERT_TRUE (centre->getValue (view, before));
                ASSERT_NO_FATAL_FAILURE (HeldKey::pressIn (*window, key));
                ASSERT_TRUE (changesFrom (*centre, view, before))
                    << "\"" << key.getTextDescription() << "\" left the view at " << before.toString();
            }

        const auto preferencesKeys = keysBoundTo (*keyboard, preferences);
        ASSERT_EQ (preferencesKeys.size(), 1u);
        const auto& key = preferencesKeys.front();
        SCOPED_TRACE (key.getTextDescription());
        // Each pass expects the window to be hidden at its start; the last press in the loop
        // closes it for the next layout.
        ASSERT_TRUE (shown (false));
        ASSERT_NO_FATAL_FAILURE (HeldKey::pressIn (*window, key));
        ASSERT_TRUE (shown (true)) << "the first press opens the preferences";
        // Waiting for the focus decides where the second press goes: it has to close the window
        // from within the preferences, not from the main window.
        ASSERT_TRUE (focused()) << "the preferences have the keyboard focus";
        ASSERT_NO_FATAL_FAILURE (HeldKey::pressIn (*window, key));
        ASSERT_TRUE (shown (false)) << "the second press closes them";

        ASSERT_NO_FATAL_FAILURE (HeldKey::pressIn (*window, key));
        ASSERT_TRUE (shown (true));
        ASSERT_NE (editor->getPreferencesWindow(), nullptr);
        // Hides the window without the key, so the toggle has to go by whether the window is
        // visible; a state remembered from the key's last press would be wrong here.
        editor->getPreferencesWindow()->closeButtonPressed();
        ASSERT_TRUE (shown (false));
        ASSERT_NO_FATAL_FAILURE (HeldKey::pressIn (*window, key));
        ASSERT_TRUE (shown (true)) << "the press after the close button opens the preferences again";
        ASSERT_NO_FATAL_FAILURE (HeldKey::pressIn (*window, key));
        ASSERT_TRUE (shown (false));
    }
}

TEST (TorvaneProgramer, ALibraryHeldElsewhereShowsTheAlertAndLeavesTheHooksNeutral)
{
    StartWorld world;
    library_testing::OtherInstance other (world.library.libraryFile());
    // The start must find the library already held, so the test waits for the other instance to
    // have it before the program is built.
    ASSERT_TRUE (testing_support::waitUntil ([&other] { return other.holds(); }));

    EditorProgram program (world.folder.getFolder(), applicationFeatures());
    program.setAnalyticsEndpoint (world.server.address());
    RunningProgram running (program);

    // The start does not fail: the window is there and shows the alert in the place of the skin.
    // The cast would give null for a different content.
    EXPECT_EQ (program.getProgramEditor(), nullptr);
    auto* alert =
        dynamic_cast<juce::AlertWindow*> (running.application.getMainWindow()->getContentComponent());
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Selkirt Pro already running");
    EXPECT_EQ (alert->getDescription(),
               "Another instance of Selkirt Pro is already running: another process holds the library file");
    EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (alert->getNumButtons(), 0);
    EXPECT_EQ (program.controllerSetUps, 0);
    // Called by hand, since the start did not call it. Without a session it has to leave the
    // control centre with no alias translator.
    program.setUpControllers();
    EXPECT_EQ (program.getControlCenter()->getAliasTranslator(), nullptr) << "nothing without a Session";

    // The hooks have to answer without an editor: quitting is allowed, toggling shows nothing, a
    // second start is passed over and no processor is handed out.
    EXPECT_TRUE (program.quitRequested (false));
    program.toggleAuxiliaryWindow();
    EXPECT_FALSE (program.isAuxiliaryWindowVisible());
    program.anotherInstanceStarted (world.folder.getFolder().getChildFile ("pack.zip").getFullPathName());
    EXPECT_EQ (program.takeSessionProcessor(), nullptr);

    // An event that was sent anyway gets 50 milliseconds to arrive, so the 0 is more than a look
    // taken too early.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (startEvents (world.server, "Standalone"), 0);
}

TEST (TorvaneProgramer, TheLockedLibraryAlertSaysWhyTheLibraryWasLeftAlone)
{
    struct Case
    {
        const char* reason;
        const char* title;
        const char* message;
    };
    // The reason picks the title: an unwritable file gives the text about the library, while a
    // held file and an empty reason give already running. The message ends in a colon and the
    // reason; with an empty reason the colon is left out too.
    const Case cases[] = {
        {"another process holds the library file", "Selkirt Pro already running",
         "Another instance of Selkirt Pro is already running: another process holds the library file"},
        {"the library file cannot be written", "Selkirt Pro cannot use its library",
         "Selkirt Pro cannot use its library: the library file cannot be written"},
        {"", "Selkirt Pro already running", "Another instance of Selkirt Pro is already running"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reason);
        std::unique_ptr<juce::AlertWindow> alert (
            torvane_program::TorvaneProgramer::createLockedLibraryAlert ("Selkirt Pro", c.reason));
        EXPECT_EQ (alert->getName(), c.title);
        EXPECT_EQ (alert->getDescription(), c.message);
        EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (alert->getNumButtons(), 0);
    }
}

TEST (TorvaneProgramer, ThePluginShowsItsSkinInAHolderAndReportsEachOpening)
{
    StartWorld world;
    control::ControlCenter centre;
    EditorProgram program (world.folder.getFolder(), pluginFeatures());
    program.setAnalyticsEndpoint (world.server.address());
    // No RunningProgram here: the plug-in has no application window of its own, so the test calls
    // initialise and later shutdown itself.
    ASSERT_EQ (program.initialise(), 0);

    // The null result is expected for the plug-in: the program editor is made, as the next line
    // shows, but there is no window content to hand back.
    EXPECT_EQ (program.createEditor (nullptr, nullptr), nullptr);
    ASSERT_NE (program.getProgramEditor(), nullptr);
    EXPECT_EQ (program.getMenuBarModel(), nullptr);

    for (int opening = 1; opening <= 2; ++opening)
    {
        SCOPED_TRACE (opening);
        // The test owns the holder, as a host would, while the program keeps a pointer to it,
        // which getPluginHolder gives out. The holder shows the editor's body but does not own it.
        std::unique_ptr<torvane_program::ComponentHolder> holder (program.createPluginEditor());
        ASSERT_NE (holder, nullptr);
        EXPECT_EQ (program.getPluginHolder(), holder.get());
        EXPECT_EQ (holder->getName(), "ComponentHolder");
        auto* body = program.getProgramEditor()->getBodyComponent();
        ASSERT_NE (body, nullptr);
        EXPECT_EQ (holder->getContent(), body);
        holder->setSize (640, 400);
        EXPECT_EQ (body->getBounds(), juce::Rectangle<int> (0, 0, 640, 400));
        // The number of reports has to equal the number of openings: 1 in the first pass and 2 in
        // the second, in contrast to the application, which reports once.
        ASSERT_TRUE (testing_support::waitUntil (
            [&world, opening] { return startEvents (world.server, "Plugin") == opening; }));

        // The host closing the editor deletes the holder, which leaves the skin's body to the skin.
        juce::Component::SafePointer<juce::Component> kept (body);
        // A SafePointer turns to null when its component is deleted, so it can be asked after the
        // holder has gone, where a plain pointer could not.
        holder.reset();
        EXPECT_NE (kept.getComponent(), nullptr);
    }
    EXPECT_EQ (program.getPluginHolder(), nullptr);

    // The processor's first preparation sets the controllers up: the host's MIDI is an input of its own.
    program.setUpControllers();
    EXPECT_TRUE (midi::MidiInputs::getInstance().getInputNames().contains (torvane_engine::VstMidi::kName));

    auto* session = program.getProgramEditor()->getSession();
    ASSERT_NE (session, nullptr);
    // The processor handed out is the session's own and not a copy. The line after rules out that
    // the two are equal because both are null.
    EXPECT_EQ (program.takeSessionProcessor(), session->getAudioProcessor());
    EXPECT_NE (session->getAudioProcessor(), nullptr);
    program.shutdown();
}

TEST (TorvaneProgramer, ThePluginWithoutAnEditorShowsTheAlertInItsHolder)
{
    StartWorld world;
    library_testing::OtherInstance other (world.library.libraryFile());
    ASSERT_TRUE (testing_support::waitUntil ([&other] { return other.holds(); }));
    control::ControlCenter centre;
    EditorProgram program (world.folder.getFolder(), pluginFeatures());
    ASSERT_EQ (program.initialise(), 0);

    EXPECT_EQ (program.createEditor (nullptr, nullptr), nullptr);
    EXPECT_EQ (program.getProgramEditor(), nullptr);
    std::unique_ptr<torvane_program::ComponentHolder> holder (program.createPluginEditor());
    auto* alert = dynamic_cast<juce::AlertWindow*> (holder->getContent());
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Selkirt already running") << "inside a host the product is named Selkirt";
    EXPECT_EQ (program.takeSessionProcessor(), nullptr);
    holder.reset();
    program.shutdown();
}

TEST (TorvaneProgramer, TheFallbackFontsAreListedOnceEachInTheirOrder)
{
    // Read before the first registration, because that may change the name, and the expected
    // result falls back to this one.
    const auto before = juce::Font::getFallbackFontName();
    torvane_program::TorvaneProgramer::registerFallbackFonts();
    torvane_program::TorvaneProgramer::registerFallbackFonts();
    EXPECT_EQ (torvane_program::TorvaneProgramer::getFallbackFontNames(),
               juce::StringArray ("Arial", "Osaka", "LiHei Pro"));

    // JUCE takes one name: the first of them installed, else the one it had.
    const auto installed = juce::Font::findAllTypefaceNames();
    // The loop goes through the list from its end, and a later hit overwrites an earlier one, so
    // Arial wins when it is installed. With Osaka and LiHei Pro the result is Osaka; with none of
    // the three it stays the name read at the start.
    juce::String expected = before;
    for (const auto* name : {"LiHei Pro", "Osaka", "Arial"})
        if (installed.contains (name, true))
            expected = name;
    EXPECT_EQ (juce::Font::getFallbackFontName(), expected);
}
