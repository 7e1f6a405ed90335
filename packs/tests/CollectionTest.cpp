/*
 * Exercises a Collection from outside: a test writes small media, JSON and archive files into a
 * temporary folder, hands paths to the Collection, and checks which reader calls were recorded and
 * what reached the Session double. Calls such as importPath, analyseTrack and the exports run as
 * jobs on a thread pool, so a test waits with finish() before it reads results, while
 * importSingleFile and importDirectory are called directly and checked at once. An ImportRequest
 * carries the options in (target cell, exclusions, defaults) and the outcome lists out (imported,
 * rejected, lengthIgnored). The rig ties the doubles together and fixes the order in which they
 * are taken down.
 */
#include "packs/Collection.h"

#include "packs/AnalyseTrackJob.h"
#include "packs/ExporPackIdJob.h"
#include "packs/ExporProductIdJob.h"
#include "packs/ImportPathJob.h"
#include "packs/tests/support/PacksTestSupport.h"

#include "engine/core/DeviceMapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace packs_collection_test
{

using testing_support::waitUntil;
using torvane_engine::ImportRequest;

/** A Collection that records the import states it is given. */
class StateRecordingCollection : public torvane_engine::Collection
{
public:
    using Collection::Collection;

    // The jobs' requests call the override below as they end: they end while it is still there.
    ~StateRecordingCollection() override { finishJobs(); }

    // Stores the state as one string, prefix first, so a test can look it up with contains():
    // (true, "Exporting Trap") becomes "on Exporting Trap", and (false, "") becomes "off " with
    // its trailing space.
    void setImportState (bool running, const juce::String& text) override
    {
        {
            // The lock ends with this block, before the base method runs. std::mutex is not
            // recursive, so anything the base call sets off could otherwise deadlock by asking for
            // recordedStates().
            const std::lock_guard<std::mutex> lock (mutex);
            states.add (juce::String (running ? "on " : "off ") + text);
        }
        Collection::setImportState (running, text);
    }

    // Returns a copy made under the lock, because a job may append a state from a pool thread
    // while the test is reading.
    juce::StringArray recordedStates() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return states;
    }

private:
    // Mutable so that the const recordedStates() can lock it.
    mutable std::mutex mutex;
    juce::StringArray states;
};

/** A temporary library, a registered Session double, recording readers and a Collection over them. */
struct CollectionRig
{
    // The library is opened first with the edition flag, and the same flag goes to the session so
    // that both agree. The session gets a bare pointer to the Collection, which the rig goes on
    // owning.
    explicit CollectionRig (bool videoEdition = false) : library (videoEdition)
    {
        session.videoEdition = videoEdition;
        collection = std::make_unique<StateRecordingCollection> (mapper, readers.table());
        session.collection = collection.get();
    }

    // Also runs after a test has destroyed the Collection itself: resetting an empty unique_ptr
    // does nothing.
    ~CollectionRig()
    {
        // The jobs' requests reach the Session while the Collection goes: it goes first.
        collection.reset();
        // The session member outlives this body, so its pointer is cleared rather than left
        // dangling.
        session.collection = nullptr;
    }

    // True once the Collection has no job left. Tests assert on it before they read what a
    // finished job left behind, since the calls that queue jobs return earlier.
    bool finish()
    {
        return waitUntil ([this] { return !collection->hasRunningJobs(); });
    }

    // Builds a path without creating anything, which is how the tests name a missing file.
    juce::File file (const juce::String& path) const { return media.file (path); }
    // Writes half a second of sound, far below the 100-second limit of the audio edition, so
    // length plays no part unless a test writes a longer file itself.
    juce::File wav (const juce::String& path) const { return packs_testing::writeWav (file (path), 0.5); }

    packs_testing::OpenLibrary library;
    packs_testing::FakeImportSession session;
    packs_testing::RecordingReaders readers;
    testing_support::TempDirectory media;
    torvane_engine::DeviceMapper mapper;
    // Declared last because it is built from the mapper and the readers. Members are destroyed in
    // reverse order, so they outlast it in any case.
    std::unique_ptr<StateRecordingCollection> collection;
};

// The list is a|missing|b. The file a is read before the gap is met, b behind it is not, and
// nothing is loaded or placed although the request asks for both.
TEST (PacksCollection, APathListStopsAtTheFirstMissingPath)
{
    CollectionRig rig;
    const auto a = rig.wav ("a.wav"), b = rig.wav ("b.wav");
    ImportRequest request;
    request.loadAfterImport = true;
    request.targetCell = 0;
    rig.collection->importPath (a.getFullPathName() + "|" + rig.file ("missing.wav").getFullPathName() + "|" +
                                    b.getFullPathName(),
                                request);
    ASSERT_TRUE (rig.finish());

    // describe() gives one string per call: the reader's name, a space, and the path relative to
    // the folder passed in.
    EXPECT_EQ (juce::StringArray ({"media a.wav"}), rig.readers.describe (rig.media.getFolder()));
    EXPECT_TRUE (rig.session.packs().empty());
    EXPECT_TRUE (rig.session.placed().empty());

    // A relative or empty token counts as missing too.
    rig.readers.clear();
    // The file a.wav does exist in the media folder, but the token is not a full path. In both
    // lists a valid b follows the bad token, so an empty call list shows that the walk stopped at
    // the first one.
    rig.collection->importPath ("a.wav|" + b.getFullPathName(), request);
    rig.collection->importPath ("|" + b.getFullPathName(), request);
    ASSERT_TRUE (rig.finish());
    EXPECT_TRUE (rig.readers.calls().empty());

    // A quoted token may hold the separator.
    const auto odd = rig.wav ("odd|name.wav");
    // Split at the separator, this path would give a first token ending in "odd", which does not
    // exist, and nothing would be read.
    rig.collection->importPath (odd.getFullPathName().quoted(), request);
    ASSERT_TRUE (rig.finish());
    EXPECT_EQ (juce::StringArray ({"media odd|name.wav"}), rig.readers.describe (rig.media.getFolder()));
}

// Runs a table of file names and contents through importSingleFile, then checks the two ways a
// file is passed over without being rejected: exclusion and an earlier import.
TEST (PacksCollection, SingleFilesGoToTheirReaders)
{
    CollectionRig rig;
    const auto folder = rig.media.getFolder();

    struct Case
    {
        const char* name;
        juce::String content;
        // What the first call returns. It can be true with no reader involved, as for
        // session.json.
        bool result;
        const char* call; // expected reader call, "" for none
        // Whether the path ends up in the request's rejected list.
        bool rejected;
    };
    // Extensions are matched by case: pad.JSON and A.ZIP are rejected where .json and .zip are
    // taken. For JSON the content decides. An array at the top, a syntax error or 300 nested
    // arrays is rejected; "attack" selects the track reader even beside a "name"; "name" alone
    // selects the document reader; "grids" is accepted without a reader and wins over "attack".
    const std::vector<Case> cases{
        {"pad.JSON", "{\"attack\": 1}", false, "", true},
        {"list.json", "[1, 2]", false, "", true},
        {"broken.json", "{\"a\": ", false, "", true},
        {"deep.json", juce::String::repeatedString ("[", 300) + juce::String::repeatedString ("]", 300),
         false, "", true},
        {"deep-object.json",
         "{\"a\": " + juce::String::repeatedString ("[", 300) + juce::String::repeatedString ("]", 300) + "}",
         false, "", true},
        {"track.json", "{\"attack\": 0.1, \"name\": \"x.wav\"}", true, "track", false},
        {"pack.json", "{\"name\": \"Drums\"}", true, "document", false},
        {"session.json", "{\"grids\": [], \"attack\": 1}", true, "", false},
        {"a.zip", "zip", true, "unarchive", false},
        {"a.tvnl", "zip", true, "unarchive", false},
        {"a.tvnv", "zip", true, "unarchive", false},
        {"A.ZIP", "zip", false, "", true},
        {"notes.txt", "text", false, "", true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The recorded calls are cleared and the request is new for each case, so calls[0] and the
        // rejected count belong to this file alone.
        rig.readers.clear();
        ImportRequest request;
        const auto file = packs_testing::writeText (rig.file (c.name), c.content);
        EXPECT_EQ (c.result, rig.collection->importSingleFile (file, request));
        rig.collection->importSingleFile (file, request); // a second time: listed once, read once
        const auto calls = rig.readers.calls();
        if (juce::String (c.call).isEmpty())
        {
            EXPECT_TRUE (calls.empty());
        }
        else
        {
            // Fatal, unlike the checks around it, because calls[0] is read next.
            ASSERT_FALSE (calls.empty());
            EXPECT_EQ (c.call, calls[0].reader);
            if (calls[0].reader != "document")
            {
                EXPECT_EQ (4, calls[0].source);
            }
        }
        EXPECT_EQ (c.rejected ? 1 : 0, request.rejected.size()); // once, however often
    }

    // Excluded paths and media already imported: false, no reader.
    rig.readers.clear();
    ImportRequest request;
    const auto a = rig.wav ("a.wav");
    const auto archive = packs_testing::writeText (rig.file ("x.tvnl"), "zip");
    // Exclusions are full path names, compared with the file that is about to be imported.
    request.excluded.add (archive.getFullPathName());
    EXPECT_FALSE (rig.collection->importSingleFile (archive, request));
    EXPECT_TRUE (rig.collection->importSingleFile (a, request));
    // A successful import enters the full path in the request. That entry makes the next call
    // return false, and the single media call at the end confirms that a.wav was read once.
    EXPECT_TRUE (request.imported.contains (a.getFullPathName()));
    EXPECT_FALSE (rig.collection->importSingleFile (a, request));
    EXPECT_EQ (juce::StringArray ({"media a.wav"}), rig.readers.describe (folder));
}

// One folder holds a sample of each kind, and the recorded calls must come out in stages:
// documents, the default archive if wanted, the remaining entries, then sub-folders.
TEST (PacksCollection, AFolderIsWalkedDocumentsFirstThenDefaultsEntriesAndSubFolders)
{
    CollectionRig rig;
    const auto root = rig.media.getFolder();
    packs_testing::writeText (rig.file ("b.json"), "{\"name\": \"B\"}");
    packs_testing::writeText (rig.file ("default.json"), "{\"name\": \"Default\"}");
    packs_testing::writeText (rig.file ("default.tvnl"), "zip");
    rig.wav (".hidden.wav");
    rig.wav ("c.wav");
    packs_testing::writeText (rig.file ("notes.txt"), "");
    rig.wav ("sub/d.wav");

    for (const auto defaults : {true, false})
    {
        SCOPED_TRACE (defaults ? "with defaults" : "without defaults");
        rig.readers.clear();
        ImportRequest request;
        request.importDefaults = defaults;
        EXPECT_TRUE (rig.collection->importDirectory (root, request));

        auto calls = rig.readers.describe (root);
        // Two documents, three entries and one file in the sub-folder make 6; importing the
        // defaults adds the early extraction of default.tvnl, making 7. The check is fatal because
        // the slices below index into the list.
        ASSERT_EQ (defaults ? 7 : 6, calls.size()) << calls.joinIntoString (", ").toStdString();
        // The documents, in the order the file system lists them.
        EXPECT_EQ (std::set<juce::String> ({"document b.json", "document default.json"}),
                   std::set<juce::String> (calls.begin(), calls.begin() + 2));
        // Index of the first call after the documents. With defaults it moves from 2 to 3, so the
        // entries fill 3 to 5 and sub/d.wav is at 6; without them they fill 2 to 4 and sub/d.wav
        // is at 5. Sets are compared within a stage, as the listing order there is up to the file
        // system.
        auto next = 2;
        if (defaults)
        {
            EXPECT_EQ ("unarchive default.tvnl", calls[next++]);
        }
        // Every entry: the documents are skipped, the archive is extracted again, hidden media too.
        EXPECT_EQ (std::set<juce::String> ({"unarchive default.tvnl", "media .hidden.wav", "media c.wav"}),
                   std::set<juce::String> (calls.begin() + next, calls.begin() + next + 3));
        EXPECT_EQ ("media sub/d.wav", calls[next + 3]);
        EXPECT_TRUE (request.rejected.contains (rig.file ("notes.txt").getFullPathName()));
    }

    // An excluded folder is not walked.
    rig.readers.clear();
    ImportRequest request;
    // The same list that excludes single files also excludes a folder, again by its full path
    // name.
    request.excluded.add (root.getFullPathName());
    EXPECT_FALSE (rig.collection->importDirectory (root, request));
    EXPECT_TRUE (rig.readers.calls().empty());
}

// Without a guard, the walk would go from the root into sub, through loop back to the root, and
// round again.
TEST (PacksCollection, ALinkToAnAncestorIsWalkedOnce)
{
    CollectionRig rig;
    const auto root = rig.media.getFolder();
    rig.wav ("a.wav");
    rig.wav ("sub/b.wav");
    // The link is created at sub/loop and points to the root.
    ASSERT_TRUE (root.createSymbolicLink (rig.file ("sub/loop"), true));

    ImportRequest request;
    EXPECT_TRUE (rig.collection->importDirectory (root, request));
    auto calls = rig.readers.describe (root);
    // Sorted because this test is about how often a file is read, not in which order.
    calls.sort (false);
    EXPECT_EQ (juce::StringArray ({"media a.wav", "media sub/b.wav"}), calls);

    // An archive's folder walked inside the walk is walked too.
    rig.readers.clear();
    const auto extracted = rig.file ("extracted");
    rig.wav ("extracted/e.wav");
    // The folder the unarchive double reports as its result. The import goes on into it, so e.wav
    // follows the archive in the same importSingleFile call.
    rig.readers.extractedFolder = extracted;
    ImportRequest second;
    second.excluded.add (root.getFullPathName() + "/sub");
    EXPECT_TRUE (
        rig.collection->importSingleFile (packs_testing::writeText (rig.file ("p.tvnv"), "zip"), second));
    EXPECT_EQ (juce::StringArray ({"unarchive p.tvnv", "media extracted/e.wav"}),
               rig.readers.describe (root));
}

// The first half builds jobs on the stack without queueing them, so it sees just what their
// constructors set up. The second half runs real jobs and reads the progress texts.
TEST (PacksCollection, JobsAreNamedAndReportTheirProgress)
{
    CollectionRig rig;
    const ImportRequest request;
    const torvane_engine::ImportPathJob import (*rig.collection, "/a/b.wav|/c", request);
    EXPECT_EQ ("ImportPathJob:/a/b.wav|/c", import.getJobName());
    // The job's own request points back at the job from construction on. The request passed in is
    // const and stays without it.
    EXPECT_EQ (&import, import.getRequest().job);
    EXPECT_EQ ("AnalyseTrackJob:42", torvane_engine::AnalyseTrackJob (*rig.collection, 42).getJobName());
    const auto archive = rig.file ("out/Trap.tvnl");
    const torvane_engine::ExporProductIdJob product (*rig.collection, archive, "com.x", request);
    EXPECT_EQ ("ExportProductJob:" + archive.getFullPathName(), product.getJobName());
    EXPECT_EQ (&product, product.getRequest().job);
    const torvane_engine::ExporPackIdJob pack (*rig.collection, archive, 3, request);
    EXPECT_EQ ("ExportPackJob:" + archive.getFullPathName(), pack.getJobName());

    rig.collection->exportByProductId (archive, "com.x", request);
    rig.collection->exportByPackId (archive, 3, request);
    ASSERT_TRUE (rig.finish());
    const auto calls = rig.readers.calls();
    ASSERT_EQ (2u, calls.size());
    // Two pool threads may take the exports in either order, so the calls are compared as a set.
    // The text of a call is the product id or the pack id.
    EXPECT_EQ (std::set<juce::String> ({"exportProduct com.x", "exportPack 3"}),
               std::set<juce::String> (
                   {calls[0].reader + " " + calls[0].text, calls[1].reader + " " + calls[1].text}));
    // The progress text uses the target's file name without its extension: out/Trap.tvnl gives
    // "Trap".
    EXPECT_TRUE (rig.collection->recordedStates().contains ("on Exporting Trap"));

    const auto a = rig.wav ("loop.one.wav");
    rig.collection->importPath (a.getFullPathName(), request);
    ASSERT_TRUE (rig.finish());
    const auto states = rig.collection->recordedStates();
    // Just the last extension is dropped, so loop.one.wav gives "loop.one".
    EXPECT_TRUE (states.contains ("on Importing loop.one"));
    // The last recorded state must be the switch to off with an empty text; a progress text
    // arriving after it would fail here.
    EXPECT_EQ ("off ", states[states.size() - 1]);
    EXPECT_FALSE (rig.collection->isImportRunning());
}

// Two endings of an import: one that produced a pack and has it loaded, and one that produced none
// and has its files placed at the target cell.
TEST (PacksCollection, TheEndLoadsTheProducedPackOrPlacesTheFiles)
{
    CollectionRig rig;
    packs_testing::writeText (rig.file ("pack/pack.json"), "{\"name\": \"P\"}");
    rig.readers.documentPackId = 7;
    {
        // The block destroys this request before the wait, so the job cannot depend on the caller
        // keeping it alive.
        ImportRequest request;
        request.loadAfterImport = true;
        request.targetCell = 5; // the pack wins
        rig.collection->importPath (rig.file ("pack").getFullPathName(), request);
    }
    ASSERT_TRUE (rig.finish());
    const auto packs = rig.session.packs();
    ASSERT_FALSE (packs.empty());
    // The number of load calls is left open; what matters is that each one names the pack the
    // document reader returned.
    for (const auto id : packs)
        EXPECT_EQ (7, id);
    EXPECT_TRUE (rig.session.placed().empty());

    // Back to no pack, so the second import has files alone to deliver.
    rig.readers.documentPackId = -1;
    const auto a = rig.wav ("a.wav");
    {
        ImportRequest request;
        request.targetGrid = 1;
        // The cell packs the column into the upper 16 bits and the row into the lower 16. Here (2
        // << 16) | 0xFFFF is 196607: column 2, and a row of 0xFFFF that is read as a signed 16-bit
        // value, hence the -1 below.
        request.targetCell = (2 << 16) | 0xFFFF;
        rig.collection->importPath (a.getFullPathName(), request);
    }
    ASSERT_TRUE (rig.finish());
    const auto placed = rig.session.placed();
    ASSERT_EQ (1u, placed.size());
    EXPECT_EQ (1, placed[0].grid);
    EXPECT_EQ (2, placed[0].column);
    EXPECT_EQ (-1, placed[0].row);
    EXPECT_EQ (juce::StringArray ({a.getFullPathName()}), placed[0].files);
    EXPECT_NE (nullptr, placed[0].job);
}

TEST (PacksCollection, ACancelledJobNeitherPlacesNorReports)
{
    CollectionRig rig;
    // Holds the reader inside its call until the job is asked to stop, which gives the test a job
    // that is certain to be running.
    rig.readers.waitForCancel = true;
    const auto a = rig.wav ("a.wav");
    {
        ImportRequest request;
        request.targetCell = 0;
        // Entered beforehand, so the request has a refused file to report when it ends.
        request.lengthIgnored.add ("/x/long.wav");
        rig.collection->importPath (a.getFullPathName(), request);
    }
    // Waits until the reader has been entered. Removed any earlier, the job could leave the queue
    // without having started, and the cancellation would not be exercised.
    ASSERT_TRUE (waitUntil ([&] { return !rig.readers.calls().empty(); }));
    // Asks the running job to exit and waits up to 5000 ms; the result is true only if the pool
    // emptied in that time.
    EXPECT_TRUE (rig.collection->getPool().removeAllJobs (true, 5000));
    EXPECT_TRUE (rig.session.placed().empty());
}

// The file lasts 101 s, or 101000 ms, against a limit of 100000. The first request refuses it; the
// second, made while shift counts as held, takes it.
TEST (PacksCollection, ALongFileIsRefusedAndReportedUnlessAModifierWasHeld)
{
    CollectionRig rig;
    rig.readers.analyse = true;
    const auto longFile = packs_testing::writeWav (rig.file ("long.wav"), 101.0);
    // The modifier state is a global of JUCE, so it is saved here and put back for the tests that
    // follow.
    const auto saved = juce::ModifierKeys::currentModifiers;

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    ImportRequest plain;
    // The call returns true even though the file is refused: the refusal shows in lengthIgnored,
    // and in the path being absent from imported.
    EXPECT_TRUE (rig.collection->importSingleFile (longFile, plain));
    EXPECT_EQ (juce::StringArray ({longFile.getFullPathName()}), plain.lengthIgnored.getPaths());
    EXPECT_TRUE (plain.imported.isEmpty());

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::shiftModifier;
    ImportRequest shifted;
    // Restored before the import on purpose. The second file is still accepted, which shows that
    // the request captures the modifiers when it is constructed and not when the file is read.
    juce::ModifierKeys::currentModifiers = saved;
    EXPECT_TRUE (rig.collection->importSingleFile (longFile, shifted));
    EXPECT_TRUE (shifted.lengthIgnored.isEmpty());
    EXPECT_TRUE (shifted.imported.contains (longFile.getFullPathName()));
    EXPECT_DOUBLE_EQ (100000.0, rig.collection->getMaximumSampleLength());
}

TEST (PacksCollection, TheVideoEditionHasNoLengthLimit)
{
    CollectionRig rig (true);
    // Any real length is greater than -1, so a caller has to test for this value before comparing
    // against it.
    EXPECT_DOUBLE_EQ (-1.0, rig.collection->getMaximumSampleLength());
}

// Both tracks start with the artwork "old". After analysis the picture's track names the new
// artwork and the sound's track names none.
TEST (PacksCollection, AnalysisGivesPicturesANewArtworkAndOtherTracksNone)
{
    CollectionRig rig (true);
    auto& db = rig.library.database();
    const auto picture = packs_testing::writePng (rig.file ("still.png"));
    const auto sound = rig.wav ("loop.wav");
    const auto oldArtwork =
        packs_testing::writePng (rig.library.folder.folder.file ("Samples/_artworks/old.png"));
    const auto pictureTrack = library_testing::insertRow (
        db, "sampleTracks",
        {{"name", "still"}, {"filePath", picture.getFullPathName()}, {"artworkId", "old"}});
    const auto soundTrack = library_testing::insertRow (
        db, "sampleTracks", {{"name", "loop"}, {"filePath", sound.getFullPathName()}, {"artworkId", "old"}});
    ASSERT_GT (pictureTrack, 0);
    ASSERT_GT (soundTrack, 0);

    // The id the artwork reader will hand back for a picture.
    rig.readers.artworkId = "fresh";
    rig.collection->analyseTrack (pictureTrack);
    rig.collection->analyseTrack (soundTrack);
    // No row has this id. The job has to end quietly, and the single call counted below shows that
    // no reader was asked.
    rig.collection->analyseTrack (999999);
    ASSERT_TRUE (rig.finish());

    const auto artworkOf = [&db] (juce::int64 id)
    { return db.getSampleTrackItem (id)->values["artworkId"].toString(); };
    // The rows are polled even after finish(), so the test does not rely on the new value being
    // readable the moment the jobs are done.
    EXPECT_TRUE (waitUntil ([&] { return artworkOf (pictureTrack) == "fresh"; }));
    EXPECT_TRUE (waitUntil ([&] { return artworkOf (soundTrack).isEmpty(); }));
    // Analysis changes the track's reference and leaves the earlier picture on disk.
    EXPECT_TRUE (oldArtwork.existsAsFile());
    const auto calls = rig.readers.calls();
    ASSERT_EQ (1u, calls.size());
    EXPECT_EQ ("artwork", calls[0].reader);
    EXPECT_EQ (picture.getFullPathName(), calls[0].path);
    EXPECT_EQ (64, calls[0].source); // the still's width

    // An artwork that could not be stored leaves the track's as it was.
    rig.readers.artworkId = {};
    rig.collection->analyseTrack (pictureTrack);
    ASSERT_TRUE (rig.finish());
    EXPECT_EQ ("fresh", artworkOf (pictureTrack));
}

// Four probes block until released, so they can all be counted only if four threads run them at
// once. With fewer threads the set would stay below 4 and the wait would fail.
TEST (PacksCollection, ThePoolRunsFourPoolThreads)
{
    CollectionRig rig;
    std::mutex mutex;
    std::set<juce::Thread*> threads;
    juce::StringArray seen;
    std::atomic<bool> release{false};

    class Probe : public juce::ThreadPoolJob
    {
    public:
        explicit Probe (std::function<void()> work) : juce::ThreadPoolJob ("probe"), body (std::move (work))
        {
        }
        JobStatus runJob() override
        {
            body();
            return jobHasFinished;
        }
        std::function<void()> body;
    };

    for (int i = 0; i < 4; ++i)
        rig.collection->addJob (new Probe (
            [&]
            {
                auto* thread = juce::Thread::getCurrentThread();
                {
                    // Held just for the recording. Kept through the loop below, it would shut out
                    // the other probes and the waiting test, and one thread at most would be
                    // counted.
                    const std::lock_guard<std::mutex> lock (mutex);
                    threads.insert (thread);
                    seen.add (thread->getThreadName());
                }
                while (!release)
                    juce::Thread::sleep (1);
            }));

    // The probes must start without the message loop being run. This is a non-fatal check, since
    // returning here would leave probes spinning on locals that are gone.
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop (
        [&]
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return threads.size() == 4;
        }));
    EXPECT_TRUE (rig.collection->hasRunningJobs());
    // Has to come before finish(), which waits for these very probes.
    release = true;
    ASSERT_TRUE (rig.finish());
    // Read without the lock, as no probe is running any more.
    EXPECT_EQ (juce::StringArray ({"Pool", "Pool", "Pool", "Pool"}), seen);
}

// The reader ends only when its job is told to stop, so the reset below can return only if
// destruction gives that order itself.
TEST (PacksCollection, DestructionAsksRunningJobsToStopAfterItsGraceAndWaitsForThem)
{
    CollectionRig rig;
    rig.readers.waitForCancel = true;
    // A short grace keeps the test quick: the job will not end by itself during it.
    rig.collection->setShutdownGrace (50);
    const auto a = rig.wav ("a.wav");
    {
        ImportRequest request;
        request.targetCell = 0;
        rig.collection->importPath (a.getFullPathName(), request);
    }
    ASSERT_TRUE (waitUntil ([&] { return !rig.readers.calls().empty(); }));
    rig.session.dying = true; // the Session's destruction has begun
    // The rest of the rig stays alive, so the session can still be asked what it received. The
    // request had a target cell, yet nothing may be placed or loaded.
    rig.collection.reset();   // returns once the job ended on its own thread
    EXPECT_TRUE (rig.session.placed().empty());
    EXPECT_TRUE (rig.session.packs().empty());
}

} // namespace packs_collection_test
