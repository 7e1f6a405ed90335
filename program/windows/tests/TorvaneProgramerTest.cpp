/*
 * Drives the program object through start-up, settings changes and shut-down in temporary folders,
 * and checks what each step leaves in process-wide state such as the analytics tracker and the
 * default look and feel. TestProgram redirects settings and data into the test's folder, and
 * RunningProgram wraps the JUCE application's start and shut-down around it. Declare them in the
 * order folder, program, running: each one uses the one before, and C++ destroys them in reverse.
 * Two analytics tests add a loopback server and look at the requests it received. The remaining
 * tests cover the product's identity, its data folder and the controller factory's single
 * instance.
 */
#include "program/windows/SelkirtProgram.h"
#include "program/windows/TorvaneProgramer.h"

#include "program/ProgramAccessors.h"

#include "engine/graph/TesselAudioIO.h"
#include "mapping/controllers/ControllerFactory.h"
#include "settings/Analytics.h"
#include "settings/Machine.h"
#include "settings/SettingsFile.h"
#include "settings/Tracker.h"
#include "settings/tests/support/LoopbackHttpServer.h"
#include "skin/style/LookAndFeelCatalog.h"

#include "foundation/sys/FileWatchService.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/MessageMemoryFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <thread>
#include <vector>

namespace
{

// The product with its settings and data in a test's folder, a plain editor and no about window.
class TestProgram final : public SelkirtProgram
{
public:
    TestProgram (const juce::File& root, bool isStandaloneProgram = false,
                 const ProgramVersion& programVersion = {1, 4, 10, "Release"})
        : SelkirtProgram (programVersion, "com.halvorn.selkirt-pro", "XX-00000000-00", isStandaloneProgram),
          folder (root)
    {
    }

    juce::File getSettingsFolder() override { return folder.getChildFile ("settings"); }
    juce::File getUserDataFolder() override { return dataFolder; }
    juce::Component* createEditor (vice::KioskController*, juce::DocumentWindow*) override
    {
        return new juce::Component();
    }
    juce::Component* createAboutWindow() override { return nullptr; }
    juce::String getUpdateApplicationId() override { return {}; }
    // Counts the calls, so a test can tell one notification from none or from two.
    void settingsVersionChanged() override { ++versionChanges; }

    juce::File folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order. It is a plain member so that a test can replace it before start-up.
    juce::File dataFolder{folder.getChildFile ("data")};
    int versionChanges = 0;
};

// Starts the program's main-window application and shuts it down with the object.
struct RunningProgram
{
    explicit RunningProgram (TestProgram& p) : program (p), application (p)
    {
        // Calling through a base reference makes the base's declaration of initialiseApp the one
        // that is looked up, whatever the derived application classes declare.
        static_cast<juce::JUCEApplicationBase&> (application).initialiseApp();
    }
    ~RunningProgram() { shutDown(); }

    void shutDown()
    {
        // The flag lets a test shut down early to inspect the state afterwards; the destructor's
        // second call then does nothing.
        if (!done)
            application.shutdown();
        done = true;
    }

    TestProgram& program;
    torvane_program::TorvaneProgramer::EngineApplication application;
    bool done = false;
};

// Gives null both when there is no tracker and when the installed one is of another type, such as
// the dummy, so a non-null result proves that the real tracker is in place.
google_analytics::Tracker* realTracker()
{
    return dynamic_cast<google_analytics::Tracker*> (google_analytics::getTracker());
}

} // namespace

// No RunningProgram here: these expectations must hold after the constructor alone, before the
// application is initialised.
TEST (TorvaneProgramer, ConstructionStartsTheServicesMessagesNeed)
{
    testing_support::TempDirectory folder;
    TestProgram program (folder.getFolder());

    EXPECT_EQ (program::Program::getInstance(), &program);
    EXPECT_EQ (program.getAliasTranslator(), &program.getAliasRegistry());
    EXPECT_NE (juce::MessageMemoryFactory::getInstalled(), nullptr);
    EXPECT_NE (sys::FileWatchService::getInstance(), nullptr);
    EXPECT_NE (program.getSettingsUpgrader(), nullptr);
    EXPECT_TRUE (program.isSingleInstance());
}

TEST (TorvaneProgramer, StartsItsServicesAndTakesThemDownAgain)
{
    for (const bool standalone : {false, true})
    {
        SCOPED_TRACE (standalone ? "application" : "plug-in");
        testing_support::TempDirectory folder;
        TestProgram program (folder.getFolder(), standalone);
        // Taken before start-up, as the reference for two checks: the program replaces the default
        // look while it runs and puts this one back at shut-down.
        auto* frameworkLookAndFeel = &juce::LookAndFeel::getDefaultLookAndFeel();
        RunningProgram running (program);

        EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), frameworkLookAndFeel);
        auto* tracker = realTracker();
        ASSERT_NE (tracker, nullptr);
        EXPECT_EQ (tracker->getClientId(), juce::String (machine::getComputerId (false)));
        // Compares two truth values: the audio object must exist in the application pass and must
        // be absent in the plug-in pass.
        EXPECT_EQ (torvane_engine::TesselAudioIO::getExistingInstance() != nullptr, standalone);
        EXPECT_TRUE (program.dataFolder.isDirectory());
        EXPECT_TRUE (program.getSettingsFolder().getChildFile ("Controllers/Midi").isDirectory());

        // Shut down by hand so that the checks below run while the program object still exists.
        // Both passes share the process-wide state, so anything left over here would also disturb
        // the next pass.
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
    // Without a preceding initialise there is no tracker or audio object to take down, so each
    // step of the shut-down has to cope with finding nothing.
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
    // Both pointers are dereferenced below, so the test has to stop here when either is null.
    ASSERT_TRUE (settingsFile != nullptr && tracker != nullptr);
    // The folder is new and holds no stored choice, so this checks the default, which is opted in.
    EXPECT_FALSE (tracker->isOptedOut());

    // The tracker is read straight after setValue with no message loop in between, so the setting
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
        // The handler captures release by reference, so the event is declared before the server
        // and outlives it.
        http_test_support::LoopbackHttpServer server (
            [&release] (int, const http_test_support::Request& request) -> std::pair<int, juce::String>
            {
                // Holds back only the reply to the session's end, for up to 20 seconds or until
                // release is signalled; other requests are answered at once.
                if (request.field ("sc") == "end")
                    release.wait (20000);
                return {200, {}};
            });

        testing_support::TempDirectory folder;
        TestProgram program (folder.getFolder());
        program.setAnalyticsEndpoint (server.address());
        // Bounds the wait for the held reply. Without a limit the agreed pass could stay in
        // shutDown until the handler's 20 seconds ran out, because release is signalled only after
        // shutDown returns.
        program.setAnalyticsFlushLimit (200);
        RunningProgram running (program);
        program.getSettingsFile()->setValue (torvane_program::TorvaneProgramer::kSendAnonymousDataId,
                                             settings::PropertyValue (agreed));

        running.shutDown();
        // Frees a handler that is still waiting, so that the server need not sit out the rest of
        // the 20 seconds.
        release.signal();
        EXPECT_EQ (google_analytics::getTracker(), nullptr);

        // Declining sent its one notice, and nothing after it.
        const auto requests = server.requests();
        // Has to be an assertion, since requests[0] would be out of range on an empty list.
        ASSERT_EQ (requests.size(), 1u);
        // The two fields tell the passes apart: agreed gives sc \"end\" and an empty ea, declined
        // gives an empty sc and ea \"Opt-out\".
        EXPECT_EQ (requests[0].field ("sc"), agreed ? "end" : "");
        EXPECT_EQ (requests[0].field ("ea"), agreed ? "" : "Opt-out");
    }
}

TEST (TorvaneProgramer, AUserWhoSwitchedAnalyticsOffSendsNothingAtTheNextStart)
{
    http_test_support::LoopbackHttpServer server;
    testing_support::TempDirectory folder;
    {
        // The first run sits in its own block so that it is shut down and destroyed before the
        // second program reads the same settings folder.
        TestProgram program (folder.getFolder());
        program.setAnalyticsEndpoint (server.address());
        RunningProgram running (program);
        program.getSettingsFile()->setValue (torvane_program::TorvaneProgramer::kSendAnonymousDataId,
                                             settings::PropertyValue (false));
    }
    // Read after the first run has ended, so the opt-out notice sent there is part of the baseline
    // and the second run is compared with this count, not with zero.
    const auto sentBefore = server.count();

    TestProgram program (folder.getFolder());
    program.setAnalyticsEndpoint (server.address());
    RunningProgram running (program);
    auto* tracker = realTracker();
    ASSERT_NE (tracker, nullptr);
    EXPECT_TRUE (tracker->isOptedOut()) << "the stored choice holds from the start";
    // Shut down before counting, so that a request sent only at the end of the session would show
    // up too.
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
        // Leaves 1.4.9 in the settings for the next program. The pair 1.4.9 and 1.4.10 is telling:
        // 10 is greater than 9 as a number, but \"1.4.10\" sorts before \"1.4.9\" as text.
        TestProgram older (folder.getFolder(), false, {1, 4, 9, "Release"});
        RunningProgram running (older);
        EXPECT_EQ (older.getSettingsFile()->getValue (versionId).getString(), "1.4.9");
    }

    TestProgram program (folder.getFolder());
    RunningProgram running (program);
    auto* settingsFile = program.getSettingsFile();
    EXPECT_EQ (settingsFile->getValue (versionId).getString(), "1.4.10");
    // The counter belongs to this object, so the change seen by the older program is not included.
    EXPECT_EQ (program.versionChanges, 1);
    EXPECT_TRUE (settingsPath.loadFileAsString().contains ("1.4.10"));

    // The same version again writes nothing.
    ASSERT_TRUE (settingsPath.deleteFile());
    program.mainWindowShown();
    EXPECT_FALSE (settingsPath.exists());
    EXPECT_EQ (program.versionChanges, 1);

    // A stored text that is no version is a new version.
    settingsFile->setValue (versionId, settings::PropertyValue (juce::String ("garbage\n<1.x")));
    // Puts the garbage on disk first. The next check confirms that the file no longer holds
    // 1.4.10, so finding it there at the end proves a fresh save.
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
    // Three ways to fail and one to succeed: no path at all, a path whose parent is a file and so
    // can't be created, a path that is itself a file, and a path with two missing levels.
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
        // The \"new\" folder does not exist before the check, so this also shows that
        // checkUserDataFolder creates what is missing, parents included.
        EXPECT_EQ (c.folder.isDirectory(), c.usable);
    }

    // The program does not start on it, and makes nothing anywhere else instead.
    TestProgram program (folder.getFolder());
    // Replaced after construction but before initialise, which has to return 1 and keep the
    // problem's text for getUserDataFolderProblem.
    program.dataFolder = juce::File();
    EXPECT_EQ (program.initialise(), 1);
    EXPECT_TRUE (program.getUserDataFolderProblem().isNotEmpty());
    EXPECT_EQ (google_analytics::getTracker(), nullptr);
    // Shutting down after a refused start has to work as well, with only part of the program set
    // up.
    program.shutdown();
}

TEST (SelkirtProgram, KeepsTheUsersDataInTheCompanysFolderOfTheVideosFolder)
{
    // TestProgram can't serve here, because it overrides getUserDataFolder, the very method under
    // test.
    struct Product final : SelkirtProgram
    {
        Product() : SelkirtProgram ({1, 4, 10, "Release"}, "com.halvorn.selkirt-pro", {}) {}
        juce::Component* createAboutWindow() override { return nullptr; }
    };

    for (const bool namedByTheUser : {false, true})
    {
        SCOPED_TRACE (namedByTheUser ? "named in user-dirs.dirs" : "the default");
        testing_support::TempDirectory home;
        // Has to be in place before the product is made and asked for its folder, so that the
        // lookup sees the temporary home and not the real one.
        const testing_support::ScopedHome scopedHome (home.getFolder());
        auto videos = home.getFolder().getChildFile ("Videos");

        if (namedByTheUser)
        {
            videos = home.getFolder().getChildFile ("Filme");
            ASSERT_TRUE (videos.createDirectory().wasOk());
            const auto dirs = home.getFolder().getChildFile (".config/user-dirs.dirs");
            ASSERT_TRUE (dirs.getParentDirectory().createDirectory().wasOk());
            // $HOME is written literally, so the reader of the file has to expand it: the expected
            // result is Filme in the temporary home, then Halvorn.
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
    // The qualified name bypasses TestProgram's override, which returns an empty id.
    EXPECT_EQ (program.SelkirtProgram::getUpdateApplicationId(), "SELKIRT");
    EXPECT_TRUE (window.resizable && window.titleTextCentred);
    EXPECT_EQ (window.size.width, 800);
    EXPECT_EQ (window.size.height, 500);
    EXPECT_TRUE (program.getBuiltInSkinPath().isEmpty());
    EXPECT_NE (program.createBuiltInSkinSource(), nullptr);
    EXPECT_TRUE (program.getPluginBundleName().isEmpty() && program.getPluginResourceName().isEmpty());
    EXPECT_EQ (program.getMidiSettingsKind(), 0);

    std::vector<torvane_program::TorvaneProgramer::BuiltInControllerDocument> documents;
    program.getBuiltInControllerDocuments (documents);
    // The order matters: document i is compared with model i, and the size check before the loop
    // keeps the index within this array.
    const char* const models[] = {"APC 40", "APC 40 mkII", "APC Mini", "Base II (Velocity)", "Launchpad MK2"};
    ASSERT_EQ (documents.size(), std::size (models));
    for (size_t i = 0; i < documents.size(); ++i)
    {
        SCOPED_TRACE (models[i]);
        ASSERT_NE (documents[i].data, nullptr);
        EXPECT_FALSE (documents[i].flag);
        // The length is passed along, so the test does not rely on the data ending in a null
        // character.
        const auto text = juce::String::fromUTF8 (documents[i].data, documents[i].size);
        // The closing quote is part of the search text; without it \"APC 40\" would also be found
        // in the document of \"APC 40 mkII\".
        EXPECT_TRUE (text.contains ("Model=\"" + juce::String (models[i]) + "\"")) << text.substring (0, 300);
        EXPECT_TRUE (text.contains ("Publisher=\"Halvorn\""));
    }
}

TEST (SelkirtProgram, InsideAHostItIsSelkirtWithoutWindowSizes)
{
    testing_support::TempDirectory folder;
    TestProgram program (folder.getFolder(), false);
    // Default-constructed options serve as the reference, so the test keeps working when the
    // defaults change.
    const vice::WindowOptions defaults;

    EXPECT_EQ (program.getName(), "Selkirt");
    EXPECT_EQ (program.getSettingsFilePath().getFileName(), "selkirt.settings");
    EXPECT_EQ (program.getWindowOptions().size.width, defaults.size.width);
    EXPECT_EQ (program.getWindowOptions().resizable, defaults.resizable);
}

TEST (ControllerFactory, EightThreadsGetOneFactoryAndShutDownDeletesIt)
{
    // Sized up front, so each thread writes its own element without a lock; the elements are read
    // only after every thread has been joined.
    std::vector<control::ControllerFactory*> seen (8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = &control::ControllerFactory::getInstance(); });
    for (auto& thread : threads)
        thread.join();
    for (auto* factory : seen)
        EXPECT_EQ (factory, seen[0]);

    // The second call covers deleting when there is no instance. The factory is then made once
    // more, to show that it can come back after a deletion, and removed again.
    control::ControllerFactory::deleteInstance();
    control::ControllerFactory::deleteInstance();
    control::ControllerFactory::getInstance();
    control::ControllerFactory::deleteInstance();
}
