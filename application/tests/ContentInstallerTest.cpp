/*
 * Checks how ContentInstaller turns opened files, commands and first starts into imports, a stored
 * version number and copied plug-in bundles. Many tests build an InstallerRig, whose installer
 * meets a RecordingCollection in place of the real import and ScriptedDialogs in place of real
 * boxes; they then read the recorded calls, the texts shown and the version. The tests of the
 * shipped packs run an import through FirstStartWorld instead, and those of the standard boxes end
 * real modal windows. A rig changes state of the whole process, such as the library environment,
 * and puts it back in its destructor, so two rigs alive at once would disturb each other.
 */
#include "application/ContentInstaller.h"
#include "application/tests/support/FirstStartWorld.h"
#include "application/tests/support/WindowsTestRig.h"

#include "program/ApplicationExecutableFile.h"

#include "engine/core/DeviceMapper.h"
#include "engine/import/CollectionInterface.h"
#include "engine/import/ImportRequest.h"
#include "engine/import/ImportSession.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "foundation/tests/support/RunTool.h"
#include "library/LibraryEnvironment.h"
#include "library/SampleTrack.h"
#include "packs/Collection.h"
#include "packs/PackReaders.h"
#include "packs/tests/support/PacksTestSupport.h"
#include "sharing/ServiceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <pwd.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace content_installer_test
{

using torvane_program::ContentInstaller;
using Settings = torvane_engine::TorvaneSettingsProvider;

// Keeps the order and any duplicates of the list, so comparing with the result checks the order as
// well as the texts.
juce::StringArray texts (std::initializer_list<juce::String> items)
{
    juce::StringArray result;
    for (const auto& item : items)
        result.add (item);
    return result;
}

/** One importPath call: the text, the request's address and its flags. */
struct ImportCall
{
    juce::String paths;
    // Kept only to compare addresses between calls and not dereferenced, since the request belongs
    // to the caller and may be gone when a test reads this.
    const void* request = nullptr;
    bool loadAfterImport = false, importDefaults = false, overwrite = false, portablePaths = false;
    juce::StringArray excluded;
};

/** A Collection that records the imports it is asked for, handed out by a registered Session double. */
class RecordingCollection : public torvane_engine::CollectionInterface, public torvane_engine::ImportSession
{
public:
    // The registration lasts as long as the object: the destructor passes null, so no pointer to a
    // dead double is left for the tests after.
    RecordingCollection() { setExistingInstance (this); }
    ~RecordingCollection() override { setExistingInstance (nullptr); }

    bool importPath (const juce::String& paths, const torvane_engine::ImportRequest& r) override
    {
        // The flags and excluded paths are copied out now, while the caller's request is certain
        // to exist; of the request itself only the address stays.
        calls.push_back ({paths, &r, r.loadAfterImport, r.importDefaults, r.overwrite, r.portablePaths,
                          r.excluded.getPaths()});
        // The import's end, as a job that put a pack into the library tells it.
        if (r.whenImported)
        {
            // The request is const here, so its outcome is written into a copy. With
            // refusedByTheLibrary set, that copy carries both a pack id and a failed write, the
            // state of an import that was kept in part.
            auto done = r;
            done.packId = 1;
            if (refusedByTheLibrary.isNotEmpty())
                done.failLibraryWrite (refusedByTheLibrary);
            // Called before importPath returns, so a test on the rig can check the version right
            // after starting an install, without waiting for a job or a message.
            r.whenImported (done);
        }
        return true;
    }
    bool importSingleFile (const juce::File&, torvane_engine::ImportRequest&) override { return false; }
    bool analyseTrack (juce::int64) override { return true; }
    void setImportState (bool, const juce::String&) override {}
    double getMaximumSampleLength() const override { return -1.0; }
    void showPackDetails (const juce::String&) override {}

    torvane_engine::CollectionInterface* getCollection() override { return this; }
    void setSamplePackId (juce::int64) override {}
    void loadImportedFiles (const torvane_engine::ImportRequest&, int, int, int,
                            juce::ThreadPoolJob*) override
    {
    }
    double getPackBpm() override { return 0.0; }
    torvane_engine::Video* getVideo() override { return nullptr; }

    std::vector<ImportCall> calls;
    /** A file of the import the library could not keep after it had kept a pack; empty: none. */
    juce::String refusedByTheLibrary;
};

/** Dialogs that record what they were shown and answer from the test's queue. */
struct ScriptedDialogs
{
    // The functions capture this object and read its fields when they are called. A test may
    // therefore change okAnswer or chosen after the installer is built, but the ScriptedDialogs
    // must stay in place for as long as the functions can be called.
    ContentInstaller::Dialogs make()
    {
        ContentInstaller::Dialogs d;
        d.askOkCancel = [this] (const juce::String& title, const juce::String& message,
                                std::function<void (bool)> answered)
        {
            shown.add (title + " | " + message);
            // Answers inside the call, so whatever an OK sets off has been started by the time
            // openFile returns.
            answered (okAnswer);
        };
        d.askYesNo = [this] (const juce::String& title, const juce::String& message,
                             std::function<void (bool)> answered)
        {
            // Unlike askOkCancel, this keeps the answer function for the test to call when it
            // likes, even after the installer is gone. A second question would overwrite a pending
            // one.
            shown.add (title + " | " + message);
            pending = std::move (answered);
        };
        d.showMessage =
            [this] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
        {
            // Any icon but InfoIcon is noted as "warning ". The title follows directly, so a box
            // with an empty title reads "warning  | text", with two spaces before the bar.
            shown.add (juce::String (icon == juce::MessageBoxIconType::InfoIcon ? "info " : "warning ") +
                       title + " | " + message);
        };
        // Hands over the chosen files at once; an empty array stands for a cancelled chooser.
        d.chooseImportFiles = [this] (std::function<void (juce::Array<juce::File>)> answered)
        { answered (chosen); };
        return d;
    }

    juce::StringArray shown;
    bool okAnswer = true;
    std::function<void (bool)> pending;
    juce::Array<juce::File> chosen;
};

/** Whether a box is up once every message posted so far has been delivered (a box the import posts
    before it ends is up by then). Closes any, so that none is left for the tests after. */
bool aBoxIsUpOnceThePostedMessagesAreDelivered()
{
    // Shared with the callback, so that the flag still exists if the message arrives after the
    // wait has given up and this function has returned.
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    // Posted messages are delivered in order, so once this one has run, those posted before it
    // have run too.
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    EXPECT_TRUE (testing_support::waitUntil ([&delivered] { return delivered->load(); }));
    auto* modal = juce::ModalComponentManager::getInstance();
    // Read before the boxes are cancelled, so the result tells what was found and not what the
    // clean-up left.
    const bool up = modal->getNumModalComponents() > 0;
    modal->cancelAllModalComponents();
    EXPECT_TRUE (testing_support::waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
    return up;
}

/** A current program, its settings, a temporary home and resources folder, and an installer over them. */
struct InstallerRig
{
    explicit InstallerRig (bool plugIn = false)
        : settingsRig (plugIn ? windows_test_support::plugIn() : windows_test_support::application())
    {
        auto& environment = samples::LibraryEnvironment::get();
        // The environment belongs to the whole process. It is copied before the change below,
        // whose function captures this rig and must not stay installed once the rig is gone.
        saved = environment;
        environment.defaultSamplePacksFolder = [this] { return packs; };
        places.pluginBundleName = "Selkirt Pro";
        places.pluginResourceName = "selkirt_plugin";
        places.home = folder.file ("home");
        places.resources = folder.file ("Resources");
        places.plugIn = plugIn;
        places.settings = &settingsRig.settings;
        installer = std::make_unique<ContentInstaller> (places, dialogs.make());
    }

    ~InstallerRig()
    {
        // The installer goes first, while the environment, settings and dialogs it was built over
        // are still there; the process-wide state is put back after it.
        installer.reset();
        samples::LibraryEnvironment::get() = saved;
        remote_media::ServiceManager::shutdown();
    }

    // Reads 0 when nothing has been stored, which the test without a packs folder relies on.
    int version() { return settingsRig.settings.getValue (Settings::kLastInstalledPackVersionId).getInt(); }
    void setVersion (int v)
    {
        settingsRig.settings.setValue (Settings::kLastInstalledPackVersionId, settings::PropertyValue (v));
    }

    /** A pack folder in the resources' "Sample Packs". */
    juce::File makePack (const juce::String& name)
    {
        auto pack = packs.getChildFile (name);
        // createDirectory makes the missing parents too, so this also creates the pack's folder
        // and "Sample Packs" itself. makePack ("Beats") leaves Beats/artworks, which an install is
        // expected to exclude, and Beats/Beats.json.
        pack.getChildFile ("artworks").createDirectory();
        pack.getChildFile (name + ".json").replaceWithText ("{}");
        return pack;
    }

    windows_test_support::NamedProgram program;
    windows_test_support::SettingsRig settingsRig;
    testing_support::TempDirectory folder;
    // Initialised from folder, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    juce::File packs = folder.file ("Resources/Sample Packs");
    RecordingCollection collection;
    ScriptedDialogs dialogs;
    ContentInstaller::Places places;
    std::unique_ptr<ContentInstaller> installer;
    samples::LibraryEnvironment saved;
};

TEST (ContentInstaller, OpenedFilesAreImportedOnlyAsPackArchivesAfterAnOk)
{
    struct Case
    {
        const char* name;
        const char* file;
        // The first two set the case up (whether the file exists, what the question is answered),
        // the last two are what is expected.
        bool create, ok, asked, imported;
    };
    // The extension is matched with its case, so "X.TVNL" is passed over without a question
    // although the file exists and the answer would be OK. The missing file shows that existence
    // is checked before asking, not after.
    const Case cases[] = {{"pack", "x.tvnl", true, true, true, true},
                          {"session", "x.tvnv", true, true, true, true},
                          {"zip", "x.zip", true, true, true, true},
                          {"cancelled", "x.tvnl", true, false, true, false},
                          {"capital extension", "X.TVNL", true, true, false, false},
                          {"other extension", "x.txt", true, true, false, false},
                          {"missing", "x.tvnl", false, true, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new rig for each case, so the recorded calls and texts start empty.
        InstallerRig rig;
        const auto file = rig.folder.file (c.file);
        if (c.create)
            file.replaceWithText ("archive");
        rig.dialogs.okAnswer = c.ok;

        rig.installer->openFile (file.getFullPathName());

        // The question names the file without its folder: "x.zip" gives "Import... | Import x.zip
        // ?". Where no question is due, the whole record must be empty.
        EXPECT_EQ (c.asked ? juce::StringArray (juce::String ("Import... | Import ") + c.file + " ?")
                           : juce::StringArray(),
                   rig.dialogs.shown);
        // An ASSERT, because the checks below index the first call and must not run without one.
        ASSERT_EQ (c.imported ? 1u : 0u, rig.collection.calls.size());
        if (c.imported)
        {
            // importPath takes its paths as one text, so splitPaths is used to get the file's path
            // back.
            EXPECT_EQ (file.getFullPathName(),
                       torvane_engine::Collection::splitPaths (rig.collection.calls[0].paths)[0]);
            EXPECT_TRUE (rig.collection.calls[0].loadAfterImport);
        }
    }
}

TEST (ContentInstaller, TheImportDialogImportsEveryChosenFileInOrderWithOneRequest)
{
    InstallerRig rig;
    // The order b, a would show up any sorting, and the name with a bar in it must come back from
    // splitPaths as one path and not as two.
    rig.dialogs.chosen = {rig.folder.file ("b.wav"), rig.folder.file ("a|odd.tvnl")};
    ASSERT_TRUE (rig.installer->perform (ContentInstaller::commandImport));

    ASSERT_EQ (2u, rig.collection.calls.size());
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (juce::StringArray (rig.dialogs.chosen[(int)i].getFullPathName()),
                   torvane_engine::Collection::splitPaths (rig.collection.calls[i].paths));
        // Chosen files are imported without being loaded, unlike a file that was opened, which is
        // loaded after its import.
        EXPECT_FALSE (rig.collection.calls[i].loadAfterImport);
        EXPECT_EQ (rig.collection.calls[0].request, rig.collection.calls[i].request);
    }

    // Cancelling the chooser imports nothing.
    rig.dialogs.chosen.clear();
    rig.installer->showImportDialog();
    EXPECT_EQ (2u, rig.collection.calls.size());
}

TEST (ContentInstaller, TheFirstStartInstallsAsksOrLeavesAloneByTheInstalledVersion)
{
    // The application installs at once at version 0, asks at 1 and does nothing at 2. The plug-in
    // neither installs nor asks at any of the three.
    for (const auto plugIn : {false, true})
        for (const auto version : {0, 1, 2})
        {
            SCOPED_TRACE (juce::String (plugIn ? "plug-in " : "application ") + juce::String (version));
            InstallerRig rig (plugIn);
            rig.makePack ("Beats");
            rig.setVersion (version);

            rig.installer->runFirstStartTasks();

            // The application stores its own executable whatever the version is, while the plug-in
            // leaves the setting empty.
            const auto standalone =
                rig.settingsRig.settings.getValue (Settings::kLastStandaloneBinaryId).getString();
            EXPECT_EQ (plugIn ? juce::String()
                              : torvane_program::getApplicationExecutableFile().getFullPathName(),
                       standalone);
            const auto installs = !plugIn && version == 0, asks = !plugIn && version == 1;
            ASSERT_EQ (installs ? 1u : 0u, rig.collection.calls.size());
            if (installs)
            {
                EXPECT_TRUE (rig.collection.calls[0].loadAfterImport);
            }
            EXPECT_EQ (asks
                           ? juce::StringArray ({"Update default sample packs? | Do you want to install (and "
                                                 "reset) the new default Sample Packs?"})
                           : juce::StringArray(),
                       rig.dialogs.shown);
            // An install moves 0 to 2. At version 1 the question is still unanswered here, so the
            // number must stay 1.
            EXPECT_EQ (installs ? 2 : version, rig.version());
        }
}

// The plug-in has a settings file of its own beside the application's: the application's place reaches it
// through the record both read in that folder.
TEST (ContentInstaller, ThePlugInFindsTheApplicationWhereItsStartRecordedItAndNothingFromABadRecord)
{
    InstallerRig application (false);
    // At version 2 the first start neither imports nor asks, which leaves the recording of the
    // executable as the part under test.
    application.setVersion (2);
    const auto& folder = application.settingsRig.folder;
    // Another settings file in the same folder as the application's: the folder is what the two
    // have in common. The application has not run its first start yet, so the lookup below must
    // give an empty File.
    settings::SettingsFile plugInSettings (juce::PropertySet(), folder.file ("selkirt.settings"));
    EXPECT_EQ (ContentInstaller::getStandaloneExecutable (true, &plugInSettings).getFullPathName(), "");

    application.installer->runFirstStartTasks();
    EXPECT_EQ (ContentInstaller::getStandaloneExecutable (true, &plugInSettings).getFullPathName(),
               torvane_program::getRunningExecutableFile().getFullPathName());

    const auto record = torvane_program::getApplicationLocationRecord (folder.getFolder());
    // Each text replaces the good record: an empty one, a relative path, a path where nothing
    // exists and a folder. None of them names an executable file, so each must give an empty File
    // instead of a path that cannot be started.
    for (const juce::String text : {"", "bin/selkirt", "/no/such/selkirt", "/tmp"})
    {
        SCOPED_TRACE (text);
        ASSERT_TRUE (record.replaceWithText (text));
        EXPECT_EQ (ContentInstaller::getStandaloneExecutable (true, &plugInSettings).getFullPathName(), "");
    }
}

TEST (ContentInstaller, TheInstallCommandAsksAndTheAnswerInstallsOrRecordsTheRefusal)
{
    InstallerRig rig;
    const auto beats = rig.makePack ("Beats"), loops = rig.makePack ("Loops");
    // At version 2 a first start would do nothing; the command must ask all the same.
    rig.setVersion (2);

    ASSERT_TRUE (rig.installer->perform (ContentInstaller::commandInstallDefaultPacks));
    EXPECT_EQ (
        juce::StringArray ({"Install default sample packs? | Do you want to install/reset default Sample "
                            "Packs?"}),
        rig.dialogs.shown);
    // Calling an empty std::function throws, so the test stops here if no question was asked.
    ASSERT_TRUE (rig.dialogs.pending != nullptr);
    EXPECT_TRUE (rig.collection.calls.empty());

    rig.dialogs.pending (true);
    ASSERT_EQ (1u, rig.collection.calls.size());
    const auto& call = rig.collection.calls[0];
    // The packs folder goes in as one path in one call, although it holds two packs.
    EXPECT_EQ (juce::StringArray (rig.packs.getFullPathName()),
               torvane_engine::Collection::splitPaths (call.paths));
    EXPECT_TRUE (call.importDefaults && call.overwrite && call.portablePaths);
    EXPECT_FALSE (call.loadAfterImport);
    // Copied and sorted because the order in which the packs' folders are found is left open;
    // sorted, Beats comes before Loops as in the expected list.
    auto excluded = call.excluded;
    excluded.sort (false);
    EXPECT_EQ (texts ({beats.getChildFile ("artworks").getFullPathName(),
                       loops.getChildFile ("artworks").getFullPathName()}),
               excluded);
    EXPECT_TRUE (rig.settingsRig.folder.file ("test.settings").existsAsFile()); // saved at once

    // No, asked at the update generation, records the refusal.
    rig.setVersion (1);
    rig.installer->installDefaultSamplePacks (true);
    rig.dialogs.pending (false);
    // The refusal moves 1 to 2, the version at which a first start no longer asks. The count of
    // calls is still the one from the install above.
    EXPECT_EQ (2, rig.version());
    EXPECT_EQ (1u, rig.collection.calls.size());
}

TEST (ContentInstaller, WithoutAPacksFolderNothingIsImportedNorRecorded)
{
    // No pack is made in this test, so the folder is absent. With a plain file under its name the
    // path does exist, so checking for existence alone would not be enough.
    for (const auto fileInItsPlace : {false, true})
    {
        SCOPED_TRACE (fileInItsPlace ? "a file in its place" : "no folder");
        InstallerRig rig;
        if (fileInItsPlace)
            rig.packs.create();
        rig.installer->runFirstStartTasks();
        EXPECT_TRUE (rig.collection.calls.empty());
        // The version stays 0, so a later start that finds the packs still installs them.
        EXPECT_EQ (0, rig.version());
    }
}

TEST (ContentInstaller, AnAnswerComingAfterTheInstallerIsGoneChangesNothing)
{
    InstallerRig rig;
    rig.makePack ("Beats");
    rig.setVersion (1);
    rig.installer->runFirstStartTasks();
    ASSERT_TRUE (rig.dialogs.pending != nullptr);

    // The answer function lives on in the dialogs, so it can be called without its installer. Both
    // answers are tried because they would do different things: a No would record version 2, a Yes
    // would import.
    rig.installer.reset();
    rig.dialogs.pending (false);
    rig.dialogs.pending (true);
    EXPECT_EQ (1, rig.version());
    EXPECT_TRUE (rig.collection.calls.empty());
}

TEST (ContentInstaller, TheShippedPackInstallsIntoAFreshLibraryAtTheFirstStart)
{
    const juce::File shipped (SELKIRT_DEFAULT_SAMPLE_PACKS);
    ASSERT_TRUE (shipped.isDirectory());

    windows_test_support::NamedProgram program;
    windows_test_support::FirstStartWorld world (shipped);
    ASSERT_TRUE (world.runFirstStart());
    world.collection->finishJobs(); // every request has ended
    const auto loaded = world.session.packs();
    // Recorded on the message thread once the import has stored the pack.
    const auto version = [&world]
    { return world.settingsRig.settings.getValue (Settings::kLastInstalledPackVersionId).getInt(); };
    EXPECT_TRUE (testing_support::waitUntil ([&] { return version() == 2; }));

    auto& db = world.library.database();
    // findId gives a negative number when no row matches, which the test after this one relies on
    // as well, so any id from 0 up counts as found.
    const auto pack = db.findId ("samplePacks", {{"name", "Starter Clicks"}});
    ASSERT_GE (pack, 0);
    // Goes down from the pack to its default session, then to that session's grid of type 0 and
    // the grid's pads. A step that finds nothing passes a negative id on, and the count of pads
    // below then fails.
    const auto sessionId = db.findId ("sampleSessions", {{"samplePackId", pack}, {"isDefault", 1}});
    const auto grid = db.findId ("sampleGrids", {{"sampleSessionId", sessionId}, {"gridType", 0}});
    const auto pads = db.selectItems ("samplePads", {{"sampleGridId", grid}});
    EXPECT_EQ (4, pads.size());
    EXPECT_EQ (4, db.selectItems ("sampleTracks", {}).size());
    for (auto* track : db.selectItems ("sampleTracks", {}))
    {
        // The path is expanded before it is looked up on disk, as the default packs are imported
        // with portable paths.
        EXPECT_TRUE (juce::File (samples::SampleTrack::expandDefaultSamplePacksPath (
                                     track->values["filePath"].toString()))
                         .existsAsFile())
            << track->values["filePath"].toString();
        // The shipped documents give no durations: the import measures them.
        EXPECT_GT (track->values["duration"].toString().getDoubleValue(), 0.0)
            << track->values["filePath"].toString();
    }
    // The grid shows the installed pack (asked for by each copy of the request that saw it).
    EXPECT_FALSE (loaded.empty());
    // all_of is true for an empty range, so this says something only together with the check above
    // that packs were loaded.
    EXPECT_TRUE (std::all_of (loaded.begin(), loaded.end(), [pack] (auto id) { return id == pack; }));
    // InstallerRig does this in its destructor; a test built on FirstStartWorld has to call it
    // itself.
    remote_media::ServiceManager::shutdown();
}

// A library that takes no write (as on a full disk) holds none of the packs: they are not recorded as
// installed, the user is told, and the next start installs them.
TEST (ContentInstaller, DefaultPacksTheLibraryCannotTakeAreNotRecordedAsInstalledAndTheNextStartInstallsThem)
{
    const juce::File shipped (SELKIRT_DEFAULT_SAMPLE_PACKS);
    ASSERT_TRUE (shipped.isDirectory());

    windows_test_support::NamedProgram program;
    windows_test_support::FirstStartWorld world (shipped);
    auto& db = world.library.database();
    const auto installed = [&world]
    { return world.settingsRig.settings.getValue (Settings::kLastInstalledPackVersionId).getInt(); };

    // Every write of the import fails, as each one does on a full disk.
    db.getConnection()->execute ("PRAGMA query_only = 1");
    ASSERT_TRUE (world.runFirstStart());
    // The notice may come after runFirstStart has returned, so the test waits for it before
    // comparing the text.
    EXPECT_TRUE (testing_support::waitUntil ([&world] { return !world.shown.isEmpty(); }));
    EXPECT_EQ (
        juce::StringArray ({"Default sample packs not installed | The default sample packs could not be "
                            "stored in the library (is the disk full?). The next start installs them "
                            "again."}),
        world.shown);
    EXPECT_FALSE (aBoxIsUpOnceThePostedMessagesAreDelivered()); // the notice is the one message
    // A negative id: no row of the pack was left behind by the failed import.
    EXPECT_LT (db.findId ("samplePacks", {{"name", "Starter Clicks"}}), 0);
    EXPECT_EQ (0, installed());

    db.getConnection()->execute ("PRAGMA query_only = 0");
    // The same world is started again, now with writes allowed. The version is still 0, so this
    // start installs without a question.
    ASSERT_TRUE (world.runFirstStart());
    world.collection->finishJobs();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return installed() == 2; }));
    EXPECT_GE (db.findId ("samplePacks", {{"name", "Starter Clicks"}}), 0);
    // Still the one notice from the failed start: the successful one adds no message.
    EXPECT_EQ (1, world.shown.size());
    remote_media::ServiceManager::shutdown();
}

// A library that kept one pack and then refused the next: the install is not whole, so it is not recorded,
// and the user is told once.
TEST (ContentInstaller, DefaultPacksTheLibraryKeptOnlyInPartAreToldOnceAndNotRecordedAsInstalled)
{
    InstallerRig rig;
    rig.makePack ("Beats");
    rig.makePack ("Loops");
    // One importPath call covers both packs, so the double reports both outcomes in one request:
    // pack id 1 for what was kept and this file for what was refused.
    rig.collection.refusedByTheLibrary = rig.packs.getChildFile ("Loops/Loops.json").getFullPathName();

    rig.installer->runFirstStartTasks();
    EXPECT_EQ (juce::StringArray ({"warning Default sample packs not installed | The default sample packs "
                                   "could not be stored in the library (is the disk full?). The next start "
                                   "installs them again."}),
               rig.dialogs.shown);
    EXPECT_FALSE (aBoxIsUpOnceThePostedMessagesAreDelivered());
    // Keeping a part does not count: with the version still 0, the next start installs the packs
    // again, as the message promises.
    EXPECT_EQ (0, rig.version());
}

TEST (ContentInstaller, ThePacksFolderIsWorkedOutOnceFromTheExecutableAndAgainWhileUnknown)
{
    // Answers from a fresh start: what an earlier test of the process worked out is forgotten.
    testing_support::TempDirectory folder;
    auto& environment = samples::LibraryEnvironment::get();
    const auto saved = environment;
    // With no folder given by the environment, the answer has to be worked out from the
    // executable's place.
    environment.defaultSamplePacksFolder = nullptr;
    auto executable = juce::File();
    // Captures the local variable by reference, so the assignments below change the answer. The
    // environment is put back before that variable ends.
    environment.executableFile = [&executable] { return executable; };
    torvane_engine::Collection::forgetBuiltInPacksFolder();

    // An unknown executable gives an empty File, and that answer must not be remembered, or the
    // next check could not succeed.
    EXPECT_EQ (juce::File(), ContentInstaller::getDefaultSamplePacksFolder());
    executable = folder.file ("root/bin/selkirt_app");
    // The folder lies beside the executable's own: from root/bin/selkirt_app one goes up to root
    // and down into Resources/Sample Packs.
    EXPECT_EQ (folder.file ("root/Resources/Sample Packs"), ContentInstaller::getDefaultSamplePacksFolder());
    executable = folder.file ("elsewhere/bin/selkirt_app");
    // The executable has changed but the answer has not: once found, the folder is remembered and
    // not worked out again.
    EXPECT_EQ (folder.file ("root/Resources/Sample Packs"), ContentInstaller::getDefaultSamplePacksFolder());
    environment = saved;
    // Without this, the remembered path into this test's temporary folder would reach the tests
    // after it.
    torvane_engine::Collection::forgetBuiltInPacksFolder();
}

/** A plug-in bundle folder with one file saying which it is. */
juce::File makeBundle (const juce::File& bundle, const juce::String& text)
{
    // create also makes the missing parent folders, which writing the text needs.
    bundle.getChildFile ("Contents/binary.so").create();
    bundle.getChildFile ("Contents/binary.so").replaceWithText (text);
    return bundle;
}

TEST (ContentInstaller, PluginBundlesAreCopiedIntoTheUsersFoldersAndTheResultSaid)
{
    struct Case
    {
        const char* name;
        // Whether the resources hold a bundle of that kind; a copy without its source is the
        // failure being tested.
        bool lv2, vst3;
        const char* text;
    };
    // HOME in the texts is replaced by the rig's home before the comparison. Just the case where
    // both copies work gives an information box with a title; the others are warnings whose title
    // is empty.
    const Case cases[] = {
        {"both", true, true,
         "info Success | Installation succeeded!\nSelkirt Pro LV2/VST3 plugins are located at "
         "'HOME/.lv2' and 'HOME/.vst3'"},
        {"no vst3", true, false,
         "warning  | Installation of VST3 plugin failed.Selkirt Pro LV2 plugin is located at 'HOME/.lv2'"},
        {"no lv2", false, true,
         "warning  | Installation of LV2 plugin failed.Selkirt Pro VST3 plugin is located at 'HOME/.vst3'"},
        {"neither", false, false, "warning  | Installation of both LV2 and VST3 in 'HOME' failed."}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        InstallerRig rig;
        if (c.lv2)
            makeBundle (rig.places.resources.getChildFile ("selkirt_plugin.lv2"), "new lv2");
        if (c.vst3)
            makeBundle (rig.places.resources.getChildFile ("selkirt_plugin.vst3"), "new vst3");
        // An earlier install is replaced, not merged into.
        makeBundle (rig.installer->getVst3Bundle(), "old vst3").getChildFile ("stale").create();

        // The result says that the command was recognised, not that the copying worked: it is true
        // in the "neither" case as well.
        ASSERT_TRUE (rig.installer->perform (ContentInstaller::commandInstallPlugins));
        EXPECT_EQ (
            juce::StringArray (juce::String (c.text).replace ("HOME", rig.places.home.getFullPathName())),
            rig.dialogs.shown);
        if (c.lv2)
        {
            EXPECT_EQ ("new lv2",
                       rig.installer->getLv2Bundle().getChildFile ("Contents/binary.so").loadFileAsString());
        }
        // Without a new VST3 bundle the earlier one must stay whole. So "no vst3" still reads "old
        // vst3" and keeps its stale file, while a successful copy leaves no trace of either.
        EXPECT_EQ (c.vst3 ? "new vst3" : "old vst3",
                   rig.installer->getVst3Bundle().getChildFile ("Contents/binary.so").loadFileAsString());
        EXPECT_EQ (!c.vst3, rig.installer->getVst3Bundle().getChildFile ("stale").exists());
    }
}

// A VST3 host loads "<bundle>/Contents/x86_64-linux/<bundle name>.so": the build's library name would be
// found by none.
TEST (ContentInstaller, TheInstalledVst3LibraryIsNamedAfterItsBundle)
{
    InstallerRig rig;
    makeBundle (rig.places.resources.getChildFile ("selkirt_plugin.lv2"), "lv2");
    const auto built =
        rig.places.resources.getChildFile ("selkirt_plugin.vst3/Contents/x86_64-linux/selkirt_plugin.so");
    ASSERT_TRUE (built.create().wasOk());
    ASSERT_TRUE (built.replaceWithText ("vst3"));

    ASSERT_TRUE (rig.installer->perform (ContentInstaller::commandInstallPlugins));

    // The library inside is renamed along with the bundle: selkirt_plugin.so from
    // selkirt_plugin.vst3 becomes "Selkirt Pro.so" in "Selkirt Pro.vst3", and the old name must
    // not stay beside it.
    const auto folder = rig.installer->getVst3Bundle().getChildFile ("Contents/x86_64-linux");
    EXPECT_EQ (rig.installer->getVst3Bundle().getFileName(), "Selkirt Pro.vst3");
    EXPECT_EQ (folder.getChildFile ("Selkirt Pro.so").loadFileAsString(), "vst3");
    EXPECT_FALSE (folder.getChildFile ("selkirt_plugin.so").exists());
    EXPECT_TRUE (built.existsAsFile()) << "the build's bundle is left as it was";
}

// A sandbox or a test may point HOME elsewhere: without a home given, the bundles go where the account's
// hosts look, into the home the user database gives the current user.
TEST (ContentInstaller, WithoutAGivenHomeTheBundlesGoToTheAccountsHomeWhateverHomeSays)
{
    const auto* account = getpwuid (getuid());
    ASSERT_NE (account, nullptr);
    // getpwuid returns storage that a later call may overwrite, so the folder is copied into a
    // File straight away.
    const juce::File accountHome (juce::CharPointer_UTF8 (account->pw_dir));
    testing_support::TempDirectory elsewhere;
    const testing_support::ScopedHome scopedHome (elsewhere.getFolder());
    // A precondition: if the changed HOME still led to the account's home, the checks below would
    // pass whichever of the two the installer used.
    ASSERT_NE (juce::File::getSpecialLocation (juce::File::userHomeDirectory), accountHome);

    InstallerRig rig;
    rig.places.home = juce::File();
    // Built anew because the rig's own installer was given the temporary home. It is asked for the
    // two paths and nothing else, so nothing is installed into the real home.
    const ContentInstaller installer (rig.places, rig.dialogs.make());
    EXPECT_EQ (installer.getVst3Bundle().getFullPathName(),
               accountHome.getChildFile (".vst3/Selkirt Pro.vst3").getFullPathName());
    EXPECT_EQ (installer.getLv2Bundle().getFullPathName(),
               accountHome.getChildFile (".lv2/Selkirt Pro.lv2").getFullPathName());
}

TEST (ContentInstaller, AFailedCopyLeavesTheInstalledBundleAndNoTemporary)
{
    testing_support::TempDirectory folder;
    const auto source = makeBundle (folder.file ("source.vst3"), "new");
    // A link back to the bundle makes the copy go deeper until the path is too long, as a full disk would
    // make it fail half-way, even for the superuser.
    ASSERT_TRUE (source.createSymbolicLink (source.getChildFile ("Contents/loop"), true));
    const auto destination = makeBundle (folder.file ("home/.vst3/Selkirt.vst3"), "old");

    EXPECT_FALSE (ContentInstaller::replaceFolder (source, destination));
    EXPECT_EQ ("old", destination.getChildFile ("Contents/binary.so").loadFileAsString());
    juce::StringArray names;
    // Hidden entries are listed too, as the flags do not leave them out, so a temporary whose name
    // starts with a dot would also be found. The one entry allowed is the bundle itself.
    for (const auto& f :
         destination.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (f.getFileName());
    EXPECT_EQ (juce::StringArray (destination.getFileName()), names);

    // A source that is no folder replaces nothing either.
    EXPECT_FALSE (ContentInstaller::replaceFolder (folder.file ("none.vst3"), destination));
    // The old bundle must still be there, so the source is checked before the destination is given
    // up.
    EXPECT_TRUE (destination.getChildFile ("Contents/binary.so").existsAsFile());
}

TEST (ContentInstaller, LocatingTheVstPluginSaysWhatIsMissingOrRevealsItsFolder)
{
    InstallerRig rig;
    const testing_support::StandInTools tools;
    const auto opened = tools.file ("opened.txt");
    tools.add ("xdg-open", "printf '%s' \"$1\" > '" + opened.getFullPathName() + ".tmp' && mv '" +
                               opened.getFullPathName() + ".tmp' '" + opened.getFullPathName() + "'");

    const auto vst3 = rig.places.home.getChildFile (".vst3");
    // Run first without the .vst3 folder and then with the folder but no bundle in it, which gives
    // the two different warnings expected below, in that order.
    rig.installer->perform (ContentInstaller::commandLocateVstPlugin);
    vst3.createDirectory();
    rig.installer->perform (ContentInstaller::commandLocateVstPlugin);
    EXPECT_EQ (
        texts ({"warning Bad Installation | Can not locate VST folder (" + vst3.getFullPathName() + ").",
                "warning Bad Installation | Can not locate VST file (" +
                    vst3.getChildFile ("Selkirt Pro.vst3").getFullPathName() + ")"}),
        rig.dialogs.shown);
    EXPECT_FALSE (opened.exists());

    makeBundle (rig.installer->getVst3Bundle(), "vst3");
    rig.installer->perform (ContentInstaller::commandLocateVstPlugin);
    // The tool runs as a process of its own, so its file may appear after perform has returned.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return opened.existsAsFile(); }));
    // What is opened is the folder that holds the bundle, not the bundle, which is a folder
    // itself.
    EXPECT_EQ (vst3.getFullPathName(), opened.loadFileAsString());
    EXPECT_EQ (2, rig.dialogs.shown.size());
}

/** Answers each alert window that becomes modal with the next result, recording its title. */
class AlertAnswerer : private juce::Timer
{
public:
    // The timer runs on the message thread about every 20 milliseconds, so no box is answered
    // until the test lets messages be delivered, as it does while waiting.
    explicit AlertAnswerer (std::vector<int> results) : answers (std::move (results)) { startTimer (20); }
    ~AlertAnswerer() override { stopTimer(); }

    juce::StringArray titles;

private:
    void timerCallback() override
    {
        auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        // A box that was just answered may still be the modal one at the next tick; without the
        // last condition it would use up the answer meant for the box after it. When the answers
        // run out, further boxes are left open.
        if (box == nullptr || next >= answers.size() || box == answered.getComponent())
            return;
        titles.add (box->getName());
        // A SafePointer turns null once the box is deleted, so a later box created at the same
        // address is not mistaken for the answered one.
        answered = box;
        box->exitModalState (answers[next++]);
    }

    std::vector<int> answers;
    size_t next = 0;
    juce::Component::SafePointer<juce::Component> answered;
};

TEST (ContentInstaller, TheStandardBoxesAskAndPassOnTheAnswer)
{
    const auto dialogs = ContentInstaller::Dialogs::standard();
    struct Case
    {
        const char* title;
        // Chooses the function under test: true takes askOkCancel, false takes askYesNo.
        bool twoQuestions;
        int result;
        bool answer;
    };
    const Case cases[] = {{"Import...", true, 1, true},
                          {"Import...", true, 0, false},
                          {"Install default sample packs?", false, 1, true},
                          {"Install default sample packs?", false, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.title) + " " + juce::String (c.result));
        AlertAnswerer answerer ({c.result});
        // An optional keeps "not answered yet" apart from an answer of false, which half of the
        // cases expect.
        std::optional<bool> answer;
        (c.twoQuestions ? dialogs.askOkCancel : dialogs.askYesNo) (c.title, "Well?",
                                                                   [&answer] (bool yes) { answer = yes; });
        EXPECT_FALSE (answer.has_value()); // asked without waiting
        ASSERT_TRUE (testing_support::waitUntil ([&] { return answer.has_value(); }));
        EXPECT_EQ (c.answer, *answer);
        EXPECT_EQ (juce::StringArray (c.title), answerer.titles);
    }
}

TEST (ContentInstaller, FilesOpenedWhileOneIsAskedAboutAreAskedAboutInTurn)
{
    InstallerRig rig;
    rig.installer = std::make_unique<ContentInstaller> (rig.places, ContentInstaller::Dialogs::standard());
    const auto first = rig.folder.file ("one.tvnl"), second = rig.folder.file ("two.zip");
    first.replaceWithText ("archive");
    second.replaceWithText ("archive");
    // The first box gets 1, which is OK, and the second 0, which is Cancel.
    AlertAnswerer answerer ({1, 0});
    rig.installer->openFile (first.getFullPathName());
    // Called while the question about the first file is still open, as no message has been
    // delivered since. The second file must be kept and asked about later, not dropped.
    rig.installer->openFile (second.getFullPathName());

    ASSERT_TRUE (testing_support::waitUntil ([&] { return answerer.titles.size() == 2; }));
    // The second title is noted before its box is closed, so the test also waits for that box to
    // go before it counts the imports.
    EXPECT_TRUE (
        testing_support::waitUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    ASSERT_EQ (1u, rig.collection.calls.size()) << "the first answered OK, the second Cancel";
    EXPECT_EQ (first.getFullPathName(),
               torvane_engine::Collection::splitPaths (rig.collection.calls[0].paths)[0]);
}

TEST (ContentInstaller, TheStandardImportChooserOpensWithoutWaitingOrForkingAndItsCancelChoosesNothing)
{
    // A fork of the program would hold its audio thread up while a musician plays (a drop-out).
    testing_support::readDisplaysOnce();
    // Counted after readDisplaysOnce, so that whatever that call starts is not charged to the
    // chooser.
    const auto forksBefore = testing_support::forksOfProcess();
    ASSERT_GE (forksBefore, 0);
    const auto dialogs = ContentInstaller::Dialogs::standard();
    std::optional<juce::Array<juce::File>> chosen;
    dialogs.chooseImportFiles ([&chosen] (juce::Array<juce::File> files) { chosen = files; });
    EXPECT_FALSE (chosen.has_value());
    EXPECT_EQ (forksBefore, testing_support::forksOfProcess());
    // The chooser must be JUCE's own box inside the program. JUCE's native choosers on Linux are
    // run by an outside tool, which would take a new process.
    auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (nullptr, box);
    EXPECT_EQ ("Import Pack/Sample", box->getName());
    // A result of 0 is a cancel. The answer function must still be called, with an empty array, so
    // that the caller learns that the chooser has closed.
    box->exitModalState (0);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return chosen.has_value(); }));
    EXPECT_TRUE (chosen->isEmpty());
}

TEST (ContentInstaller, AnInstallerDeletedWhileItsStandardBoxOrChooserIsUpTakesItDownAndDoesNothing)
{
    // A plug-in's host may delete the program while a question or the import chooser is up: it goes with
    // the installer, and no answer comes back into it.
    struct Case
    {
        // Serves as the trace text and as the expected name of the window that comes up.
        const char* name;
        std::function<void (ContentInstaller&, const juce::File& archive)> ask;
    };
    // Each action brings up a different window: a question, the update question, the file chooser
    // and a plain message. The last one appears because the rig's home has no .vst3 folder.
    const std::vector<Case> cases{
        {"Import...", [] (ContentInstaller& i, const juce::File& a) { i.openFile (a.getFullPathName()); }},
        {"Update default sample packs?",
         [] (ContentInstaller& i, const juce::File&) { i.installDefaultSamplePacks (true); }},
        {"Import Pack/Sample", [] (ContentInstaller& i, const juce::File&) { i.showImportDialog(); }},
        {"Bad Installation", [] (ContentInstaller& i, const juce::File&) { i.locateVstPlugin(); }},
    };
    auto* modal = juce::ModalComponentManager::getInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        InstallerRig rig;
        rig.makePack ("Beats");
        // Version 1 makes a stray answer visible: a refusal that still reached the settings would
        // change it to 2.
        rig.setVersion (1);
        const auto archive = rig.folder.file ("x.tvnl");
        archive.replaceWithText ("archive");
        rig.installer =
            std::make_unique<ContentInstaller> (rig.places, ContentInstaller::Dialogs::standard());

        c.ask (*rig.installer, archive);
        // Read without waiting, so the window has to be modal by the time the call returns.
        auto* up = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (nullptr, up);
        EXPECT_EQ (c.name, up->getName());

        rig.installer.reset();
        EXPECT_TRUE (testing_support::waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
        // After a failed wait this closes what is left, so that the next case does not find an old
        // window in front of its own.
        modal->cancelAllModalComponents();
        EXPECT_TRUE (rig.collection.calls.empty());
        EXPECT_EQ (1, rig.version());
    }
}

TEST (ContentInstaller, TheCommandTableDescribesTheFourCommands)
{
    juce::ApplicationCommandInfo info (ContentInstaller::commandInstallPlugins);
    ASSERT_TRUE (ContentInstaller::fillCommandInfo (info));
    EXPECT_EQ ("Install as plugins (AU and VST) plugin", info.shortName);
    EXPECT_EQ ("Install as plugins (LV2 and VST3)", info.description);
    EXPECT_EQ (64, info.flags);
    juce::ApplicationCommandInfo import (ContentInstaller::commandImport);
    ASSERT_TRUE (ContentInstaller::fillCommandInfo (import));
    EXPECT_EQ ("File", import.categoryName);
    // An id that is none of the installer's. Both fillCommandInfo and perform must answer false to
    // it, which tells the caller that the command was not handled.
    juce::ApplicationCommandInfo other (0x20005);
    EXPECT_FALSE (ContentInstaller::fillCommandInfo (other));
    // fillCommandInfo is static and was used above without an installer; perform needs one, hence
    // the rig.
    InstallerRig rig;
    EXPECT_FALSE (rig.installer->perform (0x20005));
}

} // namespace content_installer_test
