/*
 * Drives the Collection's controls through a real library database and real modal boxes, and
 * checks the rows, files, requests and windows that result. A ControlsRig joins the library, a
 * recording look-and-feel, recording readers and a Collection whose imports are captured.
 * Questions are answered from a timer: a BoxAnswerer or StepWhileModal has to exist before the
 * control is called, and waitUntil lets the message loop run until the answers are used up.
 * Several settings outlive a rig (the default look-and-feel, the window and Collection factories,
 * the library environment, the current modifier keys), so the tests that change them put them back
 * or clear them.
 */
#include "packs/Collection.h"

#include "packs/tests/support/PacksTestSupport.h"

#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "engine/core/DeviceMapper.h"
#include "engine/session/UserProductId.h"
#include "foundation/tests/support/RunTool.h"
#include "library/SamplePack.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <deque>
#include <thread>
#include <vector>

namespace collection_controls_test
{

using testing_support::waitUntil;
using torvane_engine::Collection;
using torvane_engine::ImportRequest;

/** Records the boxes made (title, message, buttons, thread) and makes them as usual. */
class BoxRecordingLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // One entry per box made, in order of creation, so boxes[1] is the second question a control
    // asked.
    struct Box
    {
        juce::String title, message;
        juce::StringArray buttons;
        bool onMessageThread = false;
    };

    // The real window is still returned, so the modal loop runs as in the program and BoxAnswerer
    // finds an AlertWindow to answer.
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& b1, const juce::String& b2,
                                          const juce::String& b3, juce::MessageBoxIconType icon,
                                          int numButtons, juce::Component* associated) override
    {
        // Buttons a box does not use arrive as empty strings. Dropping them lets a two-button box
        // compare equal to a two-entry list.
        juce::StringArray buttons{b1, b2, b3};
        buttons.removeEmptyStrings();
        boxes.push_back ({title, message, buttons, juce::MessageManager::existsAndIsCurrentThread()});
        return juce::LookAndFeel_V4::createAlertWindow (title, message, b1, b2, b3, icon, numButtons,
                                                        associated);
    }

    std::vector<Box> boxes;
};

/** Answers the modal boxes in turn with the queued results (1 first button, 2 second, 0 third or Escape). */
class BoxAnswerer : private juce::Timer
{
public:
    // The answers are given from a timer on the message thread, so nothing is answered until the
    // message loop runs. An empty queue leaves the boxes standing.
    explicit BoxAnswerer (std::deque<int> results) : answers (std::move (results)) { startTimer (10); }
    ~BoxAnswerer() override { stopTimer(); }

    // Public because the tests wait for it to run empty and may refill it for a later question.
    std::deque<int> answers;

private:
    void timerCallback() override
    {
        // Null when nothing is modal or when the modal component is not an alert box. The answer
        // then stays queued for a later tick.
        auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        // A box that was answered stays modal until its loop has returned: it is answered once.
        if (box == nullptr || answers.empty() || box == answered.getComponent())
            return;
        // The queue and the answered mark are brought up to date before the box is released, so
        // whatever its result sets off already sees the answer as used.
        const auto answer = answers.front();
        answers.pop_front();
        answered = box;
        box->exitModalState (answer);
    }

    // A SafePointer turns null when the box is deleted, so a later box that happens to get the
    // same address is not taken for the answered one.
    juce::Component::SafePointer<juce::Component> answered;
};

/** The control centre's state delivery as the Collection reaches it. */
struct StatePosts : control::ControllableHost
{
    // Becomes the current host while it lives. Declare it before the rig: locals are destroyed in
    // reverse order, so the Collection then goes while its host is still current.
    StatePosts() { setCurrent (this); }
    ~StatePosts() override { setCurrent (nullptr); }

    void applyNormal (control::NormalValueControl&, const control::ControlCommand&,
                      control::ControlValue&) override
    {
    }

    // The lock is needed because a test sets the import state from several pool threads at once.
    void postState (const control::ControlState& state) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        states.push_back (state);
    }

    // Counts the posts for one control id whatever their value, so repeated posts of the same
    // value are counted too.
    int count (uint32_t id)
    {
        const std::lock_guard<std::mutex> guard (lock);
        int n = 0;
        for (const auto& state : states)
            n += state.getAddress().getControlId() == id ? 1 : 0;
        return n;
    }

    std::mutex lock;
    std::vector<control::ControlState> states;
};

/** A Collection that records the import requests it is handed. */
class RequestRecordingCollection : public Collection
{
public:
    using Collection::Collection;

    // Records the request and reports success without importing. importFile, importAndLoadFile and
    // resetPack all arrive here, and texts[i] belongs to requests[i].
    bool importPath (const juce::String& paths, const ImportRequest& request) override
    {
        texts.add (paths);
        requests.push_back (request);
        return true;
    }

    juce::StringArray texts;
    std::vector<ImportRequest> requests;
};

/** A library, boxes recorded, a Session double and a Collection. */
struct ControlsRig
{
    // The members are already built when this body runs, so the library is there before the
    // Collection is made. The look-and-feel is installed first, so that any box is recorded.
    ControlsRig()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        collection = std::make_unique<RequestRecordingCollection> (mapper, readers.table());
        session.collection = collection.get();
    }

    // The Collection goes first, while the mapper, readers and look-and-feel it may use still
    // exist. A test may have reset it already, which makes the reset here a no-op. The default
    // look-and-feel is cleared before the member it points to is destroyed.
    ~ControlsRig()
    {
        collection.reset();
        session.collection = nullptr;
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    samples::Database& db() { return library.database(); }

    // Writes the row straight into the table and returns its id. Left-out columns are stored as
    // empty strings: a pack without a reset file or product id.
    juce::int64 pack (const juce::String& name, const juce::String& resetFile = {},
                      const juce::String& productId = {})
    {
        return library_testing::insertRow (
            db(), "samplePacks", {{"name", name}, {"resetFile", resetFile}, {"productId", productId}});
    }

    // Declaration order matters: members are destroyed in reverse, so the library outlives
    // everything below it.
    packs_testing::OpenLibrary library;
    BoxRecordingLookAndFeel lookAndFeel;
    packs_testing::FakeImportSession session;
    packs_testing::RecordingReaders readers;
    torvane_engine::DeviceMapper mapper;
    testing_support::TempDirectory media;
    std::unique_ptr<RequestRecordingCollection> collection;
};

// Pins ids, names, labels, directions and order together, so a control that is moved or renumbered
// shows up here.
TEST (CollectionControls, TheCatalogueListsFourteenControlsInDeclarationOrder)
{
    ControlsRig rig;
    struct Row
    {
        uint32_t id;
        const char *name, *label;
        bool input;
    };
    // Listed by index, which is not the id: index 3 holds id 5 and index 4 holds id 4. Names and
    // labels are compared character for character.
    const std::vector<Row> rows{{1, "ImportFile", "Import file or directory", true},
                                {2, "ImportAndLoadFile", "Import And Load file or directory", true},
                                {3, "ShowRecordDetails", "Show Record Details", true},
                                {5, "ShowNewPackDialog", "Show New Pack Dialog", true},
                                {4, "ShowPackDetails", "Show Pack Details", true},
                                {6, "DeletePack", "Delete Pack", true},
                                {9, "ExportPack", "Export Pack", true},
                                {12, "DeleteSessionRecorging", "Delete Session Recorging", true},
                                {7, "DuplicatePack", "Duplicate Pack", true},
                                {8, "ResetPack", "Reset Pack", true},
                                {14, "ImportState", "Import State", false},
                                {13, "ImportRunning", "Import is Running", false},
                                {10, "DeleteSampleTrack", "Delete Sample Track", true},
                                {11, "RevealSampleTrack", "Reveal Sample Track", true}};

    // Stops the test on a mismatch, because the loop below indexes both the controls and the 14
    // rows.
    ASSERT_EQ (14, rig.collection->getNumControls());
    for (int i = 0; i < 14; ++i)
    {
        control::ControlInfo info;
        ASSERT_TRUE (rig.collection->getControlInfo (i, info));
        SCOPED_TRACE (rows[(size_t)i].name);
        EXPECT_EQ (rows[(size_t)i].id, info.address.getControlId());
        EXPECT_EQ (29u, info.address.getFamily());
        EXPECT_EQ (1u, info.address.getDevice());
        EXPECT_EQ (rows[(size_t)i].name, info.name);
        EXPECT_EQ (rows[(size_t)i].label, info.label);
        EXPECT_EQ (rows[(size_t)i].input, info.isInput());
        // Exactly one of isInput and isOutput must hold, so ImportState and ImportRunning have to
        // be outputs and the other twelve inputs.
        EXPECT_NE (rows[(size_t)i].input, info.isOutput());
        EXPECT_FALSE (info.hidden);
    }
    // Making the Collection also registers it with the mapper, under the same family 29 and device
    // 1 its controls carry.
    EXPECT_EQ (rig.collection.get(), rig.mapper.find (29, 1));

    // The Session makes its Collection through the factory registered at start-up.
    torvane_engine::DeviceMapper other;
    // Without a factory, create gives null. This holds only while no earlier test has left a
    // factory set, which is why it is cleared again below.
    EXPECT_EQ (nullptr, torvane_engine::CollectionInterface::create (other));
    Collection::registerFactory();
    auto made = torvane_engine::CollectionInterface::create (other);
    // Cleared as soon as the object is made, before any assertion can leave the test early.
    torvane_engine::CollectionInterface::setFactory (nullptr);
    ASSERT_NE (nullptr, made);
    EXPECT_EQ (dynamic_cast<Collection*> (made.get()), other.find (29, 1));
}

// Covers both the number of posts per call and access to the state from several threads.
TEST (CollectionControls, TheImportStateIsPostedAsAsked)
{
    StatePosts posts;
    ControlsRig rig;
    // Drops whatever was posted while the rig was being built, so the counts cover just the four
    // calls below.
    posts.states.clear();
    rig.collection->setImportState (true, "Importing a");
    rig.collection->setImportState (true, "Importing a");
    rig.collection->setImportState (false, "");
    rig.collection->setImportState (false, "");
    // Four calls give four ImportRunning posts (id 13), so a repeated value is not dropped. The
    // same calls give three ImportState posts (id 14).
    EXPECT_EQ (4, posts.count (13));
    EXPECT_EQ (3, posts.count (14));
    EXPECT_FALSE (rig.collection->isImportRunning());

    // Pool threads write while another thread reads (ThreadSanitizer watches this).
    std::atomic<bool> stop{false};
    // Reads without pause while the jobs write, so that reads and writes of the text overlap.
    std::thread reader (
        [&]
        {
            while (!stop)
                juce::ignoreUnused (rig.collection->getImportState());
        });
    // Eight jobs of 200 writes each. The index is captured by value because it changes while the
    // jobs run; the rig can be captured by reference because the test waits for the jobs.
    for (int i = 0; i < 8; ++i)
        rig.collection->getPool().addJob (
            [&rig, i]
            {
                for (int n = 0; n < 200; ++n)
                    rig.collection->setImportState (true, "step " + juce::String (i * n));
            });
    EXPECT_TRUE (waitUntil ([&] { return !rig.collection->hasRunningJobs(); }));
    // Has to come before the join, since the reader loops until it sees the flag. The join in turn
    // has to come before the rig goes, because the reader uses its Collection.
    stop = true;
    reader.join();
}

TEST (CollectionControls, LibraryFoldersAndTheirDefaultThumbnails)
{
    ControlsRig rig;
    // The library's data folder. Building the rig is enough for the folders and thumbnails below
    // to be there.
    const auto data = rig.library.folder.folder.getFolder();
    for (const auto* folder : {"Samples/_downloads", "Samples/_artworks", "Recordings/_artworks"})
        EXPECT_TRUE (data.getChildFile (folder).isDirectory()) << folder;

    const auto thumbnail = data.getChildFile ("Samples/_artworks/_thumb.png");
    const auto image = juce::ImageFileFormat::loadFrom (thumbnail);
    EXPECT_EQ (200, image.getWidth());
    EXPECT_EQ (200, image.getHeight());
    // The generated artwork is 652 wide, while the thumbnail file is 200 by 200.
    EXPECT_EQ (652, Collection::makeDefaultArtwork().getWidth());

    // An existing thumbnail is left alone; one that cannot be written (its temporary's name is taken by a
    // folder: permissions do not stop the root user the tests may run as) is skipped, leaving nothing.
    thumbnail.replaceWithText ("mine");
    const auto recordings = data.getChildFile ("Recordings/_artworks");
    recordings.getChildFile ("_thumb.png").deleteFile();
    // Takes the temporary's name, so the missing thumbnail here cannot be written, while the one
    // in Samples still exists.
    ASSERT_TRUE (recordings.getChildFile ("_thumb.png.writing").createDirectory());
    Collection::createLibraryFolders();
    EXPECT_EQ ("mine", thumbnail.loadFileAsString());
    // Counts files and not folders, so the blocking folder does not matter: zero means neither a
    // thumbnail nor a partly written file was left.
    EXPECT_EQ (0, recordings.getNumberOfChildFiles (juce::File::findFiles));
}

// The source pack has both a reset file and a product id, so a copy that merely cloned the row
// would fail the checks.
TEST (CollectionControls, DuplicatesAreUserPacksWithNewNamesAndProductIds)
{
    ControlsRig rig;
    const auto drums = rig.pack ("Drums", "/x/Drums.tvnl", "com.maker.drums");
    rig.collection->duplicatePack (static_cast<int> (drums));
    rig.collection->duplicatePack (static_cast<int> (drums));
    rig.collection->duplicatePack (424242); // unknown: nothing

    const auto user = torvane_engine::UserProductId::userFullName();
    // Product ids hold the user's name in escaped form, so the expected prefix is escaped as well.
    // Round brackets count as legal characters here.
    const auto escapedPrefix = juce::URL::addEscapeChars ("com.halvorn.user." + user + ".", false, true);
    juce::StringArray ids;
    // The first copy gets the plain name. The second finds it taken and gets a number, starting at
    // 1.
    for (const auto* name : {"Drums copy", "Drums copy (1)"})
    {
        SCOPED_TRACE (name);
        // The lambda is called on the spot and builds a lookup by the name column alone.
        const auto id = rig.db().findId ("samplePacks",
                                         [name]
                                         {
                                             juce::NamedValueSet v;
                                             v.set ("name", name);
                                             return v;
                                         }());
        ASSERT_GT (id, 0);
        samples::SamplePack copy (rig.db().getSamplePackItem (id));
        EXPECT_TRUE (copy.isUser());
        EXPECT_TRUE (copy.getResetFiles().isEmpty());
        // Only the start is compared, because the id ends in a UUID that differs from run to run.
        // For the second copy the name part reads "Drums%20copy%20(1)".
        EXPECT_TRUE (
            copy.getProductId().startsWith (escapedPrefix + juce::URL::addEscapeChars (name, false, true)))
            << copy.getProductId();
        ids.add (copy.getProductId());
    }
    EXPECT_NE (ids[0], ids[1]);
    // The original and its two copies: the unknown id added no row.
    EXPECT_EQ (3,
               static_cast<int> (library_testing::queryInt (rig.db(), "SELECT count(*) FROM samplePacks")));

    // A fixed UUID makes the whole id predictable. Its mixed case shows that the output is lower
    // case, grouped with dashes as 8-4-4-4-12.
    const juce::Uuid uuid ("0123456789abcdef0123456789ABCDEF");
    EXPECT_EQ (
        "com.halvorn.user.Ann%20Lee.Drums%20copy.01234567-89ab-cdef-0123-456789abcdef",
        torvane_engine::UserProductId::makeCandidate ("Drums copy", "com.halvorn.user.", "Ann Lee", uuid));
    // The result is put together as prefix, user, name, UUID, though the name is the first
    // argument. The two UTF-8 bytes of the accented letter become %C3%A9 and the slash %2F, while
    // the punctuation in the name stays as it is.
    EXPECT_EQ ("p.%C3%A9%2F.,$_-.*!'().01234567-89ab-cdef-0123-456789abcdef",
               torvane_engine::UserProductId::makeCandidate (",$_-.*!'()", "p.",
                                                             juce::CharPointer_UTF8 ("\xc3\xa9/"), uuid));
    rig.pack ("Taken", {}, "taken.id");
    // The wanted value is in use, so a number in brackets is added, by the same pattern as for the
    // copied names.
    EXPECT_EQ ("taken.id (1)", rig.db().makeUniqueValue ("samplePacks", "productId", "taken.id"));
}

// Runs each path through the two questions, then compares the pack row, the track row and the
// media file with what that path should leave.
TEST (CollectionControls, DeletingAPackAsksWhatBecomesOfItsTracks)
{
    ControlsRig rig;
    testing_support::TempDirectory builtIn;
    auto& environment = samples::LibraryEnvironment::get();
    // Points the built-in packs folder at a temporary one. A case counts as shipped when its reset
    // file lies inside that folder.
    environment.defaultSamplePacksFolder = [f = builtIn.getFolder()] { return f; };
    const auto samples = rig.library.folder.folder.file ("Samples");

    // answers holds the result for "Delete pack" first, then for "Delete tracks". The three flags
    // say what must still exist afterwards.
    struct Case
    {
        const char* name;
        bool shipped;
        std::deque<int> answers;
        bool packLeft, trackLeft, fileLeft;
    };
    // Example: "other, from disk" answers 1 to confirm, then 2 for the second button, and pack,
    // track and file are all gone. With {1, 0} the pack goes but its track row and file stay. With
    // {0} the second question is never asked.
    const std::vector<Case> cases{
        {"cancel", false, {0}, true, true, true},
        {"shipped, remove", true, {1, 1}, false, false, true},
        {"shipped, keep", true, {1, 0}, false, true, true},
        {"other, app only", false, {1, 1}, false, false, true},
        {"other, from disk", false, {1, 2}, false, false, false},
        {"other, escape", false, {1, 0}, false, true, true},
    };
    // A shipped pack offers no deletion from disk, so its second box has two buttons instead of
    // three.
    const juce::StringArray shippedButtons{"Remove tracks from app", "Keep tracks"};
    const juce::StringArray otherButtons{"Remove tracks from app only", "Delete tracks from disk",
                                         "Keep tracks"};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One rig serves all the cases, so the boxes of the previous case are dropped first.
        rig.lookAndFeel.boxes.clear();
        const auto media =
            packs_testing::writeWav (samples.getChildFile (c.name).getChildFile ("t.wav"), 0.1);
        const auto reset =
            c.shipped ? builtIn.file ("Drums/pack.tvnl").getFullPathName() : "/elsewhere/pack.tvnl";
        const auto pack = rig.pack (c.name, reset);
        // The track belongs to the pack only through this chain: the pack has a session, the
        // session a grid, and the grid a pad that names the track. Without the pad there would be
        // nothing linking the two.
        const auto session = library_testing::insertRow (
            rig.db(), "sampleSessions", {{"samplePackId", pack}, {"rowCount", 8}, {"columnCount", 8}});
        const auto grid =
            library_testing::insertRow (rig.db(), "sampleGrids", {{"sampleSessionId", session}});
        const auto track = library_testing::insertRow (
            rig.db(), "sampleTracks", {{"name", "t"}, {"filePath", media.getFullPathName()}});
        ASSERT_GT (library_testing::insertRow (rig.db(), "samplePads",
                                               {{"sampleGridId", grid},
                                                {"sampleTrackId", track},
                                                {"columnNo", 0},
                                                {"rowNo", 0},
                                                {"playModeId", 0}}),
                   0);
        ASSERT_GT (grid, 0);
        ASSERT_GT (track, 0);

        // Made anew for each case and destroyed at its end, so no two answerers compete for a box.
        BoxAnswerer answerer (c.answers);
        rig.collection->deletePack (static_cast<int> (pack));
        // An empty queue only says that the last box got its answer. isAsking tells when the
        // Collection has finished with it, and both are needed before the rows are checked.
        EXPECT_TRUE (waitUntil ([&] { return answerer.answers.empty() && !rig.collection->isAsking(); }));
        EXPECT_EQ (c.packLeft, rig.db().getSamplePackItem (pack) != nullptr);
        EXPECT_EQ (c.trackLeft, rig.db().getSampleTrackItem (track) != nullptr);
        EXPECT_EQ (c.fileLeft, media.existsAsFile());

        // A cancelled first question must not lead to the second. Stopping here on a mismatch also
        // guards the indexing below.
        ASSERT_EQ (c.packLeft ? 1u : 2u, rig.lookAndFeel.boxes.size());
        EXPECT_EQ ("Delete pack", rig.lookAndFeel.boxes[0].title);
        EXPECT_EQ ("Are you sure you want to delete this sample pack? (" + juce::String (c.name) + ")",
                   rig.lookAndFeel.boxes[0].message);
        if (!c.packLeft)
        {
            EXPECT_EQ ("Delete tracks", rig.lookAndFeel.boxes[1].title);
            EXPECT_EQ ("Remove track files ?", rig.lookAndFeel.boxes[1].message);
            EXPECT_EQ (c.shipped ? shippedButtons : otherButtons, rig.lookAndFeel.boxes[1].buttons);
        }
    }
    // The environment is shared by all tests, and the folder it names goes away with this one.
    environment.defaultSamplePacksFolder = nullptr;
    rig.collection->deletePack (424242); // unknown: no box
    // The last case left two boxes, so a third would mean that the unknown id had raised a
    // question.
    EXPECT_TRUE (rig.lookAndFeel.boxes.size() <= 2u);
}

// Both questions are answered with yes, and the database then refuses the deletion.
TEST (CollectionControls, ADeletionTheLibraryRefusesKeepsThePackAndSaysSo)
{
    ControlsRig rig;
    const auto pack = rig.pack ("Kept");
    const auto session = library_testing::insertRow (
        rig.db(), "sampleSessions", {{"samplePackId", pack}, {"rowCount", 8}, {"columnCount", 8}});
    // RAISE(FAIL) stops the statement but by itself undoes no earlier changes. The surviving
    // session row below therefore shows that the deletion as a whole left nothing half removed.
    ASSERT_TRUE (rig.db().getConnection()->execute (
        "CREATE TRIGGER refuse BEFORE DELETE ON samplePacks BEGIN SELECT RAISE(FAIL, 'refused'); END"));

    // One answer confirms the deletion, one chooses to remove the tracks, and the third dismisses
    // the box that reports the failure.
    BoxAnswerer answerer ({1, 1, 1});
    rig.collection->deletePack (static_cast<int> (pack));
    EXPECT_TRUE (waitUntil ([&] { return answerer.answers.empty() && !rig.collection->isAsking(); }));
    EXPECT_TRUE (rig.db().getSamplePackItem (pack) != nullptr);
    EXPECT_TRUE (rig.db().getItem ("sampleSessions", session) != nullptr);
    ASSERT_EQ (3u, rig.lookAndFeel.boxes.size());
    EXPECT_EQ ("Delete pack", rig.lookAndFeel.boxes[2].title);
    EXPECT_EQ ("The pack could not be deleted; nothing of it was removed.", rig.lookAndFeel.boxes[2].message);
}

/** Runs its step on the message thread, inside any modal loop, until the step says it is done. */
struct StepWhileModal : private juce::Timer
{
    // Create it before the call that raises the box. The timer then already runs if that call does
    // not return while the box is up.
    explicit StepWhileModal (std::function<bool()> s) : step (std::move (s)) { startTimer (10); }
    ~StepWhileModal() override { stopTimer(); }

    // Set once the step has returned true, so waiting for it also means that the step is no longer
    // on the stack.
    bool done = false;

private:
    void timerCallback() override
    {
        // A step that runs the message loop itself is not entered again from inside.
        if (done || running)
            return;
        // A step may call waitUntil, which dispatches messages and so can fire this same timer
        // again. Without the flag the step would start a second time inside itself.
        running = true;
        done = step();
        running = false;
        if (done)
            stopTimer();
    }

    std::function<bool()> step;
    bool running = false;
};

TEST (CollectionControls, ACollectionDeletedWhileItsQuestionIsUpTakesItDownAndDeletesNothing)
{
    // A plug-in's host may delete the program while a question is up: the question goes with the
    // collection, no answer comes back into it, and nothing is deleted or reset.
    struct Case
    {
        // Also the name of the box to wait for, so it must match the window title exactly.
        const char* title;
        // Receives all three row ids, so one signature fits every control. Each entry uses the one
        // it needs.
        std::function<void (Collection&, int pack, int track, int recording)> ask;
        std::deque<int> answersBefore = {}; // the questions answered before this one
    };
    // With Shift held, an export asks its questions first. The modifier state is global, so the
    // previous value is put back after the call.
    const auto exportWithShift = [] (Collection& c, int pack, int, int)
    {
        const auto saved = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::shiftModifier;
        c.exportPack (pack);
        juce::ModifierKeys::currentModifiers = saved;
    };
    // In the last entry, "Convert" is answered with 2 and the Collection is deleted while the
    // question after it, "Cleanup ?", is up.
    const std::vector<Case> cases{
        {"Delete pack", [] (Collection& c, int pack, int, int) { c.deletePack (pack); }},
        {"Reset pack ?", [] (Collection& c, int pack, int, int) { c.resetPack (pack); }},
        {"Delete sample track", [] (Collection& c, int, int track, int) { c.deleteSampleTrack (track); }},
        {"Delete recording ?",
         [] (Collection& c, int, int, int recording) { c.deleteSessionRecording (recording); }},
        {"Convert", exportWithShift},
        {"Cleanup ?", exportWithShift, {2}},
    };
    auto* modal = juce::ModalComponentManager::getInstance();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        // A fresh rig for each case, because the case destroys its Collection.
        ControlsRig rig;
        const auto pack = rig.pack ("Kept", "/r/one.tvnl");
        const auto track = library_testing::insertRow (rig.db(), "sampleTracks",
                                                       {{"name", "kick"}, {"filePath", "/x/kick.wav"}});
        const auto recording = library_testing::insertRow (rig.db(), "sessionRecordings",
                                                           {{"name", "take"}, {"filePath", "/x/take.mov"}});
        bool takenDown = false;
        // Chooses a file at once, so an export that carried on after its question would reach the
        // readers and be caught by the check at the end.
        rig.collection->setExportChooser (
            [] (const juce::File&, const juce::String&, std::function<void (const juce::File&)> chosen)
            { chosen (juce::File ("/x/never.tvnl")); });
        BoxAnswerer answerer (c.answersBefore);

        StepWhileModal deleter (
            [&]
            {
                auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                // Comes back on the next tick until the right box is up. In the "Cleanup ?" case
                // this lets the "Convert" box pass to the answerer.
                if (box == nullptr || box->getName() != c.title)
                    return false;
                // The destruction happens inside the message loop with the box still modal, which
                // is the situation under test.
                rig.collection.reset();
                rig.session.collection = nullptr;
                // The outcome is stored before the clean-up below, which would otherwise hide a
                // box that was left standing. The wait has its own limit of two seconds.
                takenDown = waitUntil ([modal] { return modal->getNumModalComponents() == 0; },
                                       std::chrono::milliseconds (2000));
                // Closes anything still up, so that a failing case does not hold up the rest.
                modal->cancelAllModalComponents();
                return true;
            });
        c.ask (*rig.collection, static_cast<int> (pack), static_cast<int> (track),
               static_cast<int> (recording));
        EXPECT_TRUE (waitUntil ([&deleter] { return deleter.done; }));

        EXPECT_TRUE (takenDown);
        EXPECT_TRUE (waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
        EXPECT_TRUE (rig.db().getSamplePackItem (pack) != nullptr);
        EXPECT_TRUE (rig.db().getSampleTrackItem (track) != nullptr);
        EXPECT_TRUE (rig.db().getSessionRecordingItem (recording) != nullptr);
        // The questions answered beforehand plus the one that was taken down: two boxes for
        // "Cleanup ?", one for each other case.
        ASSERT_EQ (c.answersBefore.size() + 1, rig.lookAndFeel.boxes.size());
        EXPECT_EQ (c.title, rig.lookAndFeel.boxes.back().title);
        EXPECT_TRUE (rig.readers.calls().empty()) << "nothing exported";
    }
}

// The first question is asked from a second thread, the next one from the test's own thread.
TEST (CollectionControls, ACommandFromAnotherThreadShowsItsBoxOnTheMessageThread)
{
    ControlsRig rig;
    const auto track = library_testing::insertRow (rig.db(), "sampleTracks",
                                                   {{"name", "kick"}, {"filePath", "/x/kick.wav"}});
    BoxAnswerer answerer ({1});
    // The join blocks the message thread, so the call has to return without waiting for an answer.
    // If it waited, the box could never be shown and neither thread would go on.
    std::thread ([&] { rig.collection->deleteSampleTrack (static_cast<int> (track)); }).join();
    EXPECT_TRUE (waitUntil ([&] { return rig.db().getSampleTrackItem (track) == nullptr; }));
    ASSERT_EQ (1u, rig.lookAndFeel.boxes.size());
    EXPECT_TRUE (rig.lookAndFeel.boxes[0].onMessageThread);
    EXPECT_EQ ("Delete sample track", rig.lookAndFeel.boxes[0].title);
    EXPECT_EQ ("Are you sure you want to delete this sample track? (kick)", rig.lookAndFeel.boxes[0].message);

    const auto recording = library_testing::insertRow (rig.db(), "sessionRecordings",
                                                       {{"name", "take"}, {"filePath", "/x/take.mov"}});
    // Refills the answerer still at work; 0 declines the question, so the recording must stay.
    answerer.answers = {0};
    rig.collection->deleteSessionRecording (static_cast<int> (recording));
    EXPECT_TRUE (waitUntil ([&] { return answerer.answers.empty() && !rig.collection->isAsking(); }));
    ASSERT_EQ (2u, rig.lookAndFeel.boxes.size());
    EXPECT_EQ ("Delete recording ?", rig.lookAndFeel.boxes[1].title);
    EXPECT_EQ ("Are you sure you want to delete this recording?(take)", rig.lookAndFeel.boxes[1].message);
    EXPECT_NE (nullptr, rig.db().getSessionRecordingItem (recording));
}

// The Collection here records its requests, so these checks cover what is handed over and not the
// import itself.
TEST (CollectionControls, ImportsAndResetsHandTheirRequestsOn)
{
    ControlsRig rig;
    // Several paths travel in one text separated by '|', and the text is passed on unsplit.
    rig.collection->importFile ("/a.wav|/b");
    rig.collection->importAndLoadFile ("/c");
    ASSERT_EQ (2u, rig.collection->requests.size());
    EXPECT_TRUE (rig.collection->requests[0].overwrite);
    EXPECT_FALSE (rig.collection->requests[0].loadAfterImport);
    EXPECT_TRUE (rig.collection->requests[1].overwrite);
    EXPECT_TRUE (rig.collection->requests[1].loadAfterImport);
    EXPECT_EQ (juce::StringArray ({"/a.wav|/b", "/c"}), rig.collection->texts);

    // Reset files are stored one per line in the row.
    const auto withFiles = rig.pack ("Trap", "/r/one.tvnl\n/r/two.json", "com.maker.trap");
    const auto withoutFiles = rig.pack ("Empty");
    BoxAnswerer answerer ({1, 1});
    // Checking isAsking after each reset lets the first question finish before the second is
    // asked.
    const auto answered = [&] { return !rig.collection->isAsking(); };
    rig.collection->resetPack (static_cast<int> (withFiles));
    EXPECT_TRUE (waitUntil (answered));
    rig.collection->resetPack (static_cast<int> (withoutFiles));
    EXPECT_TRUE (waitUntil (answered));
    // Both resets ask, as the two boxes show, but only the pack with reset files leads to a
    // request: two imports and one reset make three.
    ASSERT_EQ (3u, rig.collection->requests.size());
    // The line break between the stored files has become the '|' that an import text uses.
    EXPECT_EQ ("/r/one.tvnl|/r/two.json", rig.collection->texts[2]);
    EXPECT_TRUE (rig.collection->requests[2].overwrite);
    EXPECT_EQ ("com.maker.trap", rig.collection->requests[2].productId);
    ASSERT_EQ (2u, rig.lookAndFeel.boxes.size());
    EXPECT_EQ ("Reset pack ?", rig.lookAndFeel.boxes[0].title);
    EXPECT_EQ ("Are you sure you want to reset this sample pack? (Trap)", rig.lookAndFeel.boxes[0].message);
}

TEST (CollectionControls, ExportsAskWithAModifierAndPickTheArchive)
{
    ControlsRig rig;
    juce::File proposed;
    juce::String wildcard;
    const auto target = rig.media.file ("out.tvnl");
    // Takes the place of the file dialog: notes what was proposed and answers at once with the
    // target.
    rig.collection->setExportChooser (
        [&] (const juce::File& file, const juce::String& pattern,
             std::function<void (const juce::File&)> chosen)
        {
            proposed = file;
            wildcard = pattern;
            chosen (target);
        });
    const auto saved = juce::ModifierKeys::currentModifiers;
    // The two packs take different routes: one with a product id is exported by that id, one
    // without by its row number.
    const auto trap = rig.pack ("Trap 6x4", {}, "com.maker.trap");
    const auto own = rig.pack ("Mine");

    // Set explicitly, so that a key held on the machine running the test cannot bring up the
    // questions.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    rig.collection->exportPack (static_cast<int> (trap));
    EXPECT_TRUE (rig.lookAndFeel.boxes.empty());
    // The proposed name drops the grid size from the pack's name: "Trap 6x4" becomes "Trap.tvnl".
    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Trap.tvnl"),
               proposed);
    EXPECT_EQ ("*.tvnl", wildcard);

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::shiftModifier;
    const auto answeredAll = [&rig] (const BoxAnswerer& answerer)
    { return waitUntil ([&] { return answerer.answers.empty() && !rig.collection->isAsking(); }); };
    {
        // Encode to OGG, then OK to the clean-up: this export shows up below as "[ogg] clean". The
        // enclosing block ends the answerer before the next one is made.
        BoxAnswerer answerer ({2, 1});
        rig.collection->exportPack (static_cast<int> (own));
        EXPECT_TRUE (answeredAll (answerer));
    }
    juce::ModifierKeys::currentModifiers = saved;
    ASSERT_EQ (2u, rig.lookAndFeel.boxes.size());
    EXPECT_EQ ("Convert", rig.lookAndFeel.boxes[0].title);
    EXPECT_EQ (juce::StringArray ({"Keep original", "Encode to OGG", "Encode to FLAC"}),
               rig.lookAndFeel.boxes[0].buttons);
    EXPECT_EQ ("Cleanup ?", rig.lookAndFeel.boxes[1].title);

    // Convert: 1 keeps, 2 OGG, 0 (the third button, Escape) FLAC; Cleanup: OK or Cancel.
    // (The boxes' event loop may bring the display's own modifier state: each export sets it again.)
    for (const auto& answers : {std::deque<int>{1, 0}, std::deque<int>{0, 1}})
    {
        // {1, 0} keeps the original and declines the clean-up, giving "[] keep". {0, 1} gives
        // "[flac] clean".
        BoxAnswerer answerer (answers);
        // Ctrl brings up the questions just as Shift did above.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::ctrlModifier;
        rig.collection->exportPack (static_cast<int> (own));
        EXPECT_TRUE (answeredAll (answerer));
    }
    juce::ModifierKeys::currentModifiers = saved;

    // The exports run as pool jobs. Four are expected: one of the pack with a product id and three
    // of the other.
    ASSERT_TRUE (
        waitUntil ([&] { return !rig.collection->hasRunningJobs() && rig.readers.calls().size() == 4; }));
    // A set, because jobs on a pool may finish in any order. The four expected texts all differ,
    // so none is lost by this.
    std::set<juce::String> calls;
    for (const auto& call : rig.readers.calls())
        calls.insert (call.reader + " " + call.text + " [" + call.codec + "] " +
                      (call.cleanupNames ? "clean" : "keep"));
    const auto ownText = "exportPack " + juce::String (own);
    EXPECT_EQ (std::set<juce::String> ({"exportProduct com.maker.trap [] keep", ownText + " [ogg] clean",
                                        ownText + " [] keep", ownText + " [flac] clean"}),
               calls);

    // Cancelling the chooser exports nothing.
    rig.collection->setExportChooser ([] (const juce::File&, const juce::String&,
                                          std::function<void (const juce::File&)> chosen) { chosen ({}); });
    // An empty File stands for a cancelled dialog. The chooser answers within the call, so a job
    // would already have been queued when the next line looks.
    rig.collection->exportPack (static_cast<int> (trap));
    EXPECT_FALSE (rig.collection->hasRunningJobs());
}

// The feature switch is read from the shared library environment, so the old function is saved and
// put back.
TEST (CollectionControls, TheVideoEditionExportsTvnvArchives)
{
    ControlsRig rig;
    auto& environment = samples::LibraryEnvironment::get();
    const auto savedFeatures = environment.featureEnabled;
    environment.featureEnabled = [] (const juce::String& name) { return name == "Selkirt"; };
    juce::String wildcard;
    rig.collection->setExportChooser (
        [&] (const juce::File&, const juce::String& pattern, std::function<void (const juce::File&)> chosen)
        {
            wildcard = pattern;
            chosen ({});
        });
    // The chooser is cancelled at once, since only the proposed pattern matters here.
    rig.collection->exportPack (static_cast<int> (rig.pack ("Clips")));
    // Has to be read while the feature is still switched on.
    EXPECT_DOUBLE_EQ (-1.0, rig.collection->getMaximumSampleLength());
    environment.featureEnabled = savedFeatures;
    EXPECT_EQ ("*.tvnv", wildcard);
}

/** The dialog windows on the desktop now. */
std::vector<juce::DialogWindow*> shownDialogs()
{
    // The pointers are a snapshot and own nothing. Deleting a window leaves its entry dangling,
    // but the list can still be walked.
    std::vector<juce::DialogWindow*> shown;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            shown.push_back (window);
    return shown;
}

// The factory notes each call, so an empty list proves that no content was made.
TEST (CollectionControls, ShowControlsOpenTheirWindowsOnlyWithAFactoryAndARow)
{
    ControlsRig rig;
    std::vector<std::pair<juce::int64, bool>> made;
    // Notes the row id and the Alt flag it is given. The content needs a size of its own, as a new
    // component has none.
    const auto factory = [&made] (juce::int64 id, bool alt)
    {
        made.push_back ({id, alt});
        auto content = std::make_unique<juce::Component>();
        content->setSize (300, 200);
        return content;
    };
    const auto pack = rig.pack ("Drums");

    rig.collection->showPackDetails (juce::String (pack)); // no factory: nothing
    Collection::setWindowFactory (Collection::Window::pack, factory);
    Collection::setWindowFactory (Collection::Window::newPack, factory);
    Collection::setWindowFactory (Collection::Window::record, factory);
    // With the factories now set, these three fail for their argument alone: text that is no
    // number, and ids without a row.
    rig.collection->showPackDetails ("not a number");
    rig.collection->showRecordDetails ("424242");
    rig.collection->showPackDetails ("424242");
    EXPECT_TRUE (made.empty());

    const auto saved = juce::ModifierKeys::currentModifiers;
    // Alt is held for the pack window only and reaches the factory as its second argument. It is
    // released before the other two windows open, so they get false.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::altModifier;
    rig.collection->showPackDetails (juce::String (pack));
    juce::ModifierKeys::currentModifiers = saved;
    rig.collection->showNewPackDialog();
    const auto recording = library_testing::insertRow (rig.db(), "sessionRecordings",
                                                       {{"name", "take"}, {"filePath", "/x/take.mov"}});
    rig.collection->showRecordDetails (juce::String (recording));
    ASSERT_EQ (3u, made.size());
    EXPECT_EQ (std::make_pair (pack, true), made[0]);
    // A new pack has no row yet, so its factory is given the id 0.
    EXPECT_EQ (std::make_pair (juce::int64 (0), false), made[1]);
    EXPECT_EQ (std::make_pair (recording, false), made[2]);

    juce::StringArray titles;
    for (auto* window : shownDialogs())
    {
        titles.add (window->getName());
        EXPECT_EQ (juce::Colour (0xff1f1f1f), window->getBackgroundColour());
        EXPECT_FALSE (window->isResizable());
    }
    // Sorted so that the check does not depend on the order in which the desktop lists the
    // windows.
    titles.sort (false);
    EXPECT_EQ (juce::StringArray ({"New Pack", "Pack", "Record"}), titles);

    // The open windows and the factories belong to the class and not to this rig. The factories
    // also hold a reference to a local list, so they must not outlive the test.
    Collection::closeWindows();
    Collection::setWindowFactory (Collection::Window::pack, nullptr);
    Collection::setWindowFactory (Collection::Window::newPack, nullptr);
    Collection::setWindowFactory (Collection::Window::record, nullptr);
}

TEST (CollectionControls, CloseWindowsDeletesTheDetailWindowsStillOpenAtOnce)
{
    ControlsRig rig;
    // Each window's content says when it goes: the program's end must not leave one to the toolkit's last
    // clean-up, after the session and the library it shows.
    struct Content : juce::Component
    {
        // Keeps a reference to the list of names, so the list has to outlive every window that
        // shows this content.
        Content (juce::StringArray& deletedNames, juce::String contentName)
            : deleted (deletedNames), name (std::move (contentName))
        {
            setSize (300, 200);
        }
        // Runs when the owning window is deleted, so the list shows which windows went and when.
        ~Content() override { deleted.add (name); }
        juce::StringArray& deleted;
        juce::String name;
    };
    juce::StringArray deleted;
    // Gives a factory for one kind of window. The kind is copied into the inner lambda because the
    // parameter is gone by the time a window is opened.
    const auto factoryOf = [&deleted] (juce::String kind)
    {
        return [&deleted, kind] (juce::int64 id, bool)
        { return std::make_unique<Content> (deleted, kind + " " + juce::String (id)); };
    };
    Collection::setWindowFactory (Collection::Window::pack, factoryOf ("pack"));
    Collection::setWindowFactory (Collection::Window::record, factoryOf ("take"));

    const auto pack = rig.pack ("Drums");
    // The ids are kept as text, since showRecordDetails takes its row that way.
    juce::StringArray takes;
    for (const auto* name : {"first", "second"})
        takes.add (juce::String (library_testing::insertRow (
            rig.db(), "sessionRecordings",
            {{"name", juce::String (name)}, {"filePath", "/x/" + juce::String (name) + ".webm"}})));
    for (const auto& take : takes)
        rig.collection->showRecordDetails (take);
    rig.collection->showPackDetails (juce::String (pack));

    // Two different takes each get a window of their own, next to the one for the pack.
    ASSERT_EQ (shownDialogs().size(), 3u);

    // The user closes the first take's window; the others are still open at the end.
    for (auto* window : shownDialogs())
        if (auto* content = dynamic_cast<Content*> (window->getContentComponent());
            content != nullptr && content->name == "take " + takes[0])
            delete window;
    // Deleting the window took its content with it, and the other two are untouched.
    ASSERT_EQ (deleted, juce::StringArray ("take " + takes[0]));

    // No messages are dispatched between this call and the checks, so the windows must be gone by
    // the time it returns.
    Collection::closeWindows();
    EXPECT_TRUE (shownDialogs().empty());
    // Sorted because the order in which the windows are closed is not part of the promise.
    deleted.sort (false);
    EXPECT_EQ (deleted,
               juce::StringArray ("pack " + juce::String (pack), "take " + takes[0], "take " + takes[1]));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // Nothing is deleted twice: not by a second call, not by the modal stack's own clean-up.
    Collection::closeWindows();
    // Lets pending messages run, among them any clean-up the modal stack still had waiting. A
    // second deletion would add a fourth name or crash.
    testing_support::drainMessages();
    EXPECT_EQ (deleted.size(), 3);

    Collection::setWindowFactory (Collection::Window::pack, nullptr);
    Collection::setWindowFactory (Collection::Window::record, nullptr);
}

// Tracks with a live source or an unknown id are tried along with the real file, and none of them
// may start the opener.
TEST (CollectionControls, RevealStartsTheOpenerWithTheFolderAndNoShell)
{
    ControlsRig rig;
    const testing_support::StandInTools tools;
    const auto log = tools.file ("opened.txt");
    // This replacement for xdg-open appends its first argument as one line to the log, so the log
    // shows both what was opened and how often.
    tools.add ("xdg-open", "printf '%s\\n' \"$1\" >> '" + log.getFullPathName() + "'");

    // The folder's name is a shell command. If the path passed through a shell unquoted, a file
    // named x would appear in the working directory.
    const auto odd = rig.media.file ("$(touch x)");
    const auto file = packs_testing::writeWav (odd.getChildFile ("a.wav"), 0.1);
    const auto track = library_testing::insertRow (rig.db(), "sampleTracks",
                                                   {{"name", "a"}, {"filePath", file.getFullPathName()}});
    // Live sources are stored with an address in filePath instead of a file, so there is no folder
    // to reveal.
    for (const auto* live : {"device://cam", "frameshare://x", "syphon://y"})
    {
        const auto id =
            library_testing::insertRow (rig.db(), "sampleTracks", {{"name", live}, {"filePath", live}});
        rig.collection->revealSampleTrack (static_cast<int> (id));
    }
    rig.collection->revealSampleTrack (static_cast<int> (track));
    rig.collection->revealSampleTrack (424242);

    // The shell makes the file before printf writes into it: wait for the whole line.
    EXPECT_TRUE (waitUntil ([&] { return log.loadFileAsString().endsWithChar ('\n'); }));
    // The whole log is compared: one line, holding the track's folder and not the file itself,
    // with the odd name unchanged.
    EXPECT_EQ (odd.getFullPathName() + "\n", log.loadFileAsString());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("x").exists());
}

} // namespace collection_controls_test
