/*
 * Exercises a session's handling of sample packs against an SQL library: switching, creating,
 * renaming and deleting packs, missing and dropped files, followed settings, session takes and
 * recordings made into pads. A test typically builds a SessionWorld, puts rows in with insertPack
 * or createUserPack, acts on the session, and then compares its getters, the values posted to
 * subscribers and the stored rows. Deferred work and writes from other threads are completed by
 * the message loop, which turns only inside waitUntil and drainMessages, so a check made before
 * such a call tests what happens at once. Audio blocks are also rendered by hand from the test
 * thread. The library, the main recorder and the modifier keys are process-wide, so tests and
 * helpers take back what they register or change there.
 */
#include "engine/session/Session.h"

#include "engine/session/UserProductId.h"
#include "engine/session/VideoFactory.h"
#include "engine/session/VideoStandIn.h"

#include "engine/graph/SessionAudioProcessor.h"
#include "engine/pads/Pad.h"
#include "engine/tests/support/MixerTestRig.h"
#include "engine/tests/support/PadTestRig.h"
#include "engine/tests/support/SessionPostsRecorder.h"
#include "packs/tests/support/PacksTestSupport.h"
#include "packs/tests/support/SessionTestRig.h"

#include "audio/Recorder.h"
#include "audio/RecorderCallback.h"
#include "audio/RecorderThread.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/NormalValueControl.h"
#include "foundation/task/MessageThreadFlag.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/MessageListener.h"
#include "library/ArtworkFiles.h"
#include "library/DBInfo.h"
#include "library/SamplePack.h"
#include "library/SamplePad.h"
#include "library/SampleTrack.h"
#include "settings/DummyTracker.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace session_packs_test
{

using control::ControlValue;
using session_test::SessionWorld;
using PackSession = torvane_engine::Session;
using PackIds = PackSession::Ids;

using PackPosts = session_test::SessionPosts;

/** Usage events, recorded. */
struct PackEvents : google_analytics::DummyTracker
{
    // Flattens an event into one string that can be looked up: the value 2 for a stopped take
    // becomes SESSION/Record/Record Stop/2. The trailing flag is dropped, so no test can compare
    // it.
    void sendEvent (const juce::String& category, const juce::String& action, const juce::String& label,
                    int value, bool) override
    {
        events.add (category + "/" + action + "/" + label + "/" + juce::String (value));
    }
    // Kept in order of arrival, repeats included.
    juce::StringArray events;
};

// Fetched anew on each call and dereferenced without a check, so a world with an open library must
// exist before this or any helper built on it is used.
samples::Database& packDb()
{
    return *samples::Collection::getInstance()->getDatabase();
}

/** A pack with one default session of that size and its loop grid (and more grid rows when asked); the
    loop grid's id goes to gridId. */
juce::int64 insertPack (const juce::String& name, int columns, int rows, double bpm = 120.0, int grids = 1,
                        juce::int64* gridId = nullptr, const juce::String& productId = {})
{
    auto& db = packDb();
    // Rows go in from parent to child, because each child stores the id its parent's insert
    // returned: pack, then its default session, then the grids of that session.
    const auto pack = library_testing::insertRow (
        db, "samplePacks", {{"name", name}, {"bpm", bpm}, {"productId", productId}, {"quantize", 1.0}});
    const auto session = library_testing::insertRow (
        db, "sampleSessions",
        {{"samplePackId", pack}, {"isDefault", 1}, {"rowCount", rows}, {"columnCount", columns}});
    // One grid of type 0 gives the session its loop grid. Asking for three makes a session whose
    // loop grid is ambiguous, which the odd-session test needs.
    for (int g = 0; g < grids; ++g)
    {
        const auto grid =
            library_testing::insertRow (db, "sampleGrids", {{"sampleSessionId", session}, {"gridType", 0}});
        // Only the first grid's id is handed back, so pads added through gridId go to that grid
        // even when more follow.
        if (g == 0 && gridId != nullptr)
            *gridId = grid;
    }
    return pack;
}

/** A pad row on the grid whose track names a file that does not exist. */
void insertMissingPad (juce::int64 gridId, int column, int row, const juce::String& path)
{
    // Nothing here checks that the file is absent: the test of stopped pads passes a real WAV and
    // gets a loadable pad. The track is looked up by path first, with -1 for not found, so two
    // pads naming one file share a single track row.
    auto& db = packDb();
    auto track = db.findId ("sampleTracks", {{"filePath", path}});
    if (track == -1)
        track = library_testing::insertRow (db, "sampleTracks", {{"name", "t"}, {"filePath", path}});
    library_testing::insertRow (db, "samplePads",
                                {{"sampleTrackId", track},
                                 {"sampleGridId", gridId},
                                 {"columnNo", column},
                                 {"rowNo", row},
                                 {"playModeId", 1}});
}

/** Writes a small PNG of one colour; false when it cannot. */
bool writeTestPng (const juce::File& file, juce::Colour colour)
{
    juce::Image image (juce::Image::RGB, 8, 8, true);
    image.clear (image.getBounds(), colour);
    // The folder has to exist before the stream is opened, since opening a file stream does not
    // create parent folders. The path should be a new one, because JUCE's stream continues at the
    // end of an existing file.
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

// Hands back the integer a query yields, so it serves for a single stored column as well as for a
// count, as the test of negative counts does with columnCount.
juce::int64 countRows (const juce::String& sql)
{
    return library_testing::queryInt (packDb(), sql);
}

/** Ends the missing-files window one tick after it became modal; the first time, does something before
    (its messages are handled inside the window's loop). Records how many windows had been shown when
    the first one closed. */
struct MissingFilesCloser : juce::Timer
{
    // The callback may be null, in which case the first tick that finds the window modal closes it
    // straight away. The timer keeps going after a close, so a window shown later is closed too.
    MissingFilesCloser (PackSession& s, std::function<void()> before)
        : session (s), first (std::move (before))
    {
        startTimer (20);
    }
    // Stopped here, while the members the callback uses still exist.
    ~MissingFilesCloser() override { stopTimer(); }
    void timerCallback() override
    {
        auto& window = session.getMissingFilesWindow();
        // Ticks before the window opens, or between two windows, have nothing to close.
        if (!window.isCurrentlyModal())
            return;
        if (first != nullptr)
        {
            // The member is emptied before the call, so the callback runs once even if messages
            // handled during it let this timer tick again. Returning afterwards leaves the window
            // up for another tick, which gives whatever the callback posted time to be handled.
            std::exchange (first, nullptr)();
            return;
        }
        // The value -1 means no close yet, so later closes leave the first reading alone. It is
        // read before the window is dismissed, so a window that opens as a result of the dismissal
        // is not counted.
        if (shownAtFirstClose < 0)
            shownAtFirstClose = session.getMissingFilesShownCount();
        window.exitModalState (0);
    }
    PackSession& session;
    std::function<void()> first;
    int shownAtFirstClose = -1;
};

/** A session of one 2 x 2 pack whose first loop pad and one other hold a tone file, loaded; rendered by
    hand. */
struct TwoTonePads
{
    // Only starts the loads; a test has to wait on loaded() before it uses the pads. The pack is
    // created before the pads are fetched, because they come from the grid that pack sets up.
    explicit TwoTonePads (int otherColumn, int otherRow)
    {
        blocks.openWholeGrid();
        media = world.library.folder.getFolder().getChildFile ("tone.wav");
        pad_test::writePadWav (media, 88200,
                               [] (juce::int64 i) { return 0.1f * std::sin (0.05f * (float)i); });
        session.createUserPack (R"({"columnCount":2,"rowCount":2,"name":"First"})");
        first = session.getPad (0, 0);
        other = session.getPad (otherColumn, otherRow);
        // A position without a pad is skipped here and makes loaded() return false, so a wrong
        // position fails the test's assertion instead of crashing the constructor.
        for (auto* pad : {first, other})
            if (pad != nullptr)
                pad->loadMedia (media.getFullPathName());
    }

    /** Whether both pads hold their media. */
    bool loaded()
    {
        // A pad counts as loaded once its processor has a media source; its path alone would not
        // show that audio is there to play.
        return testing_support::waitUntil (
            [this]
            {
                for (auto* pad : {first, other})
                    if (pad == nullptr || pad->getAudioProcessor() == nullptr ||
                        pad->getAudioProcessor()->getMediaSource() == nullptr)
                        return false;
                return true;
            });
    }

    // The order of these members matters. The session comes from the built world, and the blocks
    // and the recorder reference come from the session, so each is initialised after what it
    // needs. Destruction runs the other way, and the world goes last.
    SessionWorld world{{"TorvaneAudioFx"}};
    PackSession& session{world.build()};
    session_test::SessionBlocks blocks{session};
    torvane_engine::RecordSampleAudioProcessor& recorder{session.getAudioProcessor()->getSampleRecorder()};
    juce::File media;
    torvane_engine::Pad* first = nullptr;
    torvane_engine::Pad* other = nullptr;
};

} // namespace session_packs_test

using namespace session_packs_test;

// A first load is checked through the getters, the posts, the tempo and the processor's
// parameters. Then come the same pack again, a different pack and an id without a row, to separate
// a real load from a repeated or refused one.
TEST (SessionPacks, APackLoadsItsGridTempoAndStringsAndTheSamePackReloadsNothing)
{
    SessionWorld world ({});
    auto& session = world.build();
    PackPosts posts;
    const auto first = insertPack ("First", 4, 3, 100.0);
    const auto second = insertPack ("Second", 2, 2, 90.0);

    // The control's entry point, which takes an int. Called on the main thread it has loaded the
    // pack by the time it returns; the test of writes from other threads shows the deferred case.
    session.setSamplePackIdValue ((int)first);
    ASSERT_NE (session.getCurrentPack(), nullptr);
    EXPECT_EQ (session.getPackRowId(), first);
    EXPECT_EQ (session.getColumnCount(), 4);
    EXPECT_EQ (session.getRowCount(), 3);
    // The two counts travel in one integer, columns above the low 16 bits and rows in them: 4 x
    // 65536 + 3 = 262147.
    EXPECT_EQ (posts.integers (PackIds::gridSize).back(), 4 * 65536 + 3);
    EXPECT_NEAR (session.getBeatDeviceController()->getBpm(), 100.0, 1e-9);
    EXPECT_EQ (session.getPackNameText(), "First");
    EXPECT_EQ (session.getDbInfo()->getLastLoadedPackId(), first);
    auto* processor = session.getAudioProcessor();
    // The processor gets the grid size in tenths, so 4 columns become 0.4 and 3 rows become 0.3.
    EXPECT_FLOAT_EQ (processor->getLocalParameter (torvane_engine::SessionAudioProcessor::activeColumnsParam),
                     0.4f);
    EXPECT_FLOAT_EQ (
        processor->getLocalParameter (torvane_engine::SessionAudioProcessor::activePadsPerColumnParam), 0.3f);

    // The same pack again: the same objects, and its id posted all the same.
    posts.take (PackIds::samplePackId);
    auto* pack = session.getCurrentPack();
    const auto sessionRow = session.getSessionRowId();
    // Ends the first pack's launch animation by hand, so that isAnimationRunning being false after
    // the second pack shows that its load started no new one.
    session.endAnimation();
    session.setSamplePackId (first);
    // Compares the object's address as well as ids: a reload that found the same row would still
    // build a new pack object.
    EXPECT_EQ (session.getCurrentPack(), pack);
    EXPECT_EQ (session.getSessionRowId(), sessionRow);
    EXPECT_EQ (posts.integers (PackIds::samplePackId), std::vector<int> ({(int)first}));

    // Another pack loads; the launch animation is the process's first pack's alone.
    session.setSamplePackId (second);
    EXPECT_EQ (session.getPackRowId(), second);
    EXPECT_EQ (session.getColumnCount(), 2);
    EXPECT_FALSE (session.isAnimationRunning());
    EXPECT_TRUE (session.getPackInappIdText().isEmpty());

    // Unknown ids change nothing and post nothing.
    posts.take (PackIds::samplePackId);
    session.setSamplePackId (9999);
    EXPECT_EQ (session.getPackRowId(), second);
    EXPECT_TRUE (posts.take (PackIds::samplePackId).empty());
}

// The two packs have pads at the same places with the same file, so the only thing that can change
// under a playing pad is the pack itself.
TEST (SessionPacks, AnotherPackStopsThePlayingPadsAtOnceBeforeItsOwnLoad)
{
    SessionWorld world ({});
    auto& session = world.build();
    session_test::SessionBlocks blocks (session); // the packs open their own grid
    testing_support::TempDirectory folder;
    const auto loop = folder.file ("loop.wav");
    ASSERT_TRUE (pad_test::writePadWav (loop, 88200, pad_test::padSine()));

    // Two packs with pads on the same places, each on the loop.
    const juce::Point<int> places[] = {{2, 0}, {3, 1}};
    juce::int64 packs[2], grids[2];
    for (int p = 0; p < 2; ++p)
    {
        packs[p] = insertPack ("Playing " + juce::String (p), 4, 4, 120.0, 1, &grids[p]);
        for (const auto place : places)
            insertMissingPad (grids[p], place.x, place.y, loop.getFullPathName());
    }
    // The pads are fetched again on each poll rather than kept, so the same wait serves both
    // packs.
    const auto loaded = [&]
    {
        return testing_support::waitUntil (
            [&]
            {
                for (const auto place : places)
                {
                    auto* pad = session.getPad (place.x, place.y);
                    if (pad->getAudioProcessor() == nullptr ||
                        pad->getAudioProcessor()->getMediaSource() == nullptr)
                        return false;
                }
                return true;
            });
    };

    session.setSamplePackId (packs[0]);
    ASSERT_TRUE (loaded());
    for (const auto place : places)
        session.getPad (place.x, place.y)->applyPlayState (true);
    blocks.render();
    for (const auto place : places)
        ASSERT_TRUE (session.getPad (place.x, place.y)->isPlaying());

    // The first check follows with no block rendered and no message handled, so the stop must
    // happen inside the switch. The second, after the new media has loaded and a block has run,
    // shows that the new pads do not take over the old playing state.
    session.setSamplePackId (packs[1]);
    for (const auto place : places)
        EXPECT_FALSE (session.getPad (place.x, place.y)->isPlaying()) << place.toString();
    ASSERT_TRUE (loaded());
    blocks.render();
    for (const auto place : places)
        EXPECT_FALSE (session.getPad (place.x, place.y)->isPlaying()) << place.toString();
}

// The library holds 12 x 12 = 144 pads, but this edition's grid ends at 8 x 8, so 64 names are
// reported missing. Valid indices run from 0 to 7, which makes 8-0 the first path past the last
// column.
TEST (SessionPacks, TheVideoGridStopsAtEightAndAnOddSessionLoadsNoPads)
{
    SessionWorld world ({"Selkirt"});
    auto& session = world.build();
    juce::int64 grid = -1;
    const auto big = insertPack ("Big", 12, 12, 120.0, 1, &grid);
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 12; ++r)
            insertMissingPad (grid, c, r, "/missing/" + juce::String (c) + "-" + juce::String (r) + ".wav");

    session.setSamplePackId (big);
    EXPECT_EQ (session.getColumnCount(), 8);
    EXPECT_EQ (session.getRowCount(), 8);
    // Only pads inside the grid tried to load their (missing) media; the others stay in the library.
    EXPECT_EQ (session.getMissingFileNames().size(), 64);
    EXPECT_FALSE (session.getMissingFileNames().contains ("/missing/8-0.wav"));
    EXPECT_EQ (countRows ("SELECT count(*) FROM samplePads"), 144);

    juce::int64 oddGrid = -1;
    // With three grids of type 0 in one session no loop grid is chosen. Its row id stays -1, and
    // the pad stored on the first grid is not loaded, so its file is not reported either.
    const auto odd = insertPack ("Odd", 4, 4, 120.0, 3, &oddGrid);
    insertMissingPad (oddGrid, 0, 0, "/missing/odd.wav");
    session.setSamplePackId (odd);
    EXPECT_EQ (session.getLoopGridRowId(), -1);
    EXPECT_FALSE (session.getMissingFileNames().contains ("/missing/odd.wav"));
}

// The pack inserted first takes the plain name, so the two requests for Live become Live (1) and
// Live (2). The whole sequence runs with and without drums, because the number of grids created
// depends on it.
TEST (SessionPacks, ANewPackTakesAFreeNameItsColumnsAndGridsAndLoads)
{
    for (const bool drumming : {false, true})
    {
        SessionWorld world (drumming ? juce::StringArray{"Drumming"} : juce::StringArray{});
        auto& session = world.build();
        PackPosts posts;
        insertPack ("Live", 2, 2);

        session.createUserPack (R"({"columnCount":4,"rowCount":3,"name":"Live"})");
        ASSERT_NE (session.getCurrentPack(), nullptr) << drumming;
        EXPECT_EQ (session.getPackName(), "Live (1)");
        const auto sessionId = session.getSessionRowId();
        // Counting only column rows that carry this effect checks two things at once: four rows
        // exist for four columns, and each of them starts with the same default effect.
        const auto effect = samples::Collection::getInstance()->getEffectId ("Infinite Delay");
        EXPECT_EQ (countRows ("SELECT count(*) FROM samplePackColumns WHERE sampleSessionId = " +
                              juce::String (sessionId) + " AND effectId = " + juce::String (effect)),
                   4);
        // A new session gets its loop grid, plus a second grid when the drum feature is on.
        EXPECT_EQ (countRows ("SELECT count(*) FROM sampleGrids WHERE sampleSessionId = " +
                              juce::String (sessionId)),
                   drumming ? 2 : 1);
        EXPECT_EQ (posts.integers (PackIds::columnCount).back(), 4);
        EXPECT_EQ (posts.integers (PackIds::rowCount).back(), 3);
        // The packed size again: 4 x 65536 + 3.
        EXPECT_EQ (posts.integers (PackIds::gridSize).back(), 262147);
        EXPECT_TRUE (session.getCurrentPack()->isUser());

        // The user and pack names are escaped for use in a URL, so the expected prefix has to go
        // through the same escaping. What follows the prefix is not compared; it only has to make
        // the two packs' ids differ.
        const auto prefix = juce::URL::addEscapeChars (
            "com.halvorn.user." + torvane_engine::UserProductId::userFullName() + ".Live (1).", false, true);
        const auto productId = session.getCurrentPack()->getProductId();
        EXPECT_TRUE (productId.startsWith (prefix)) << productId;

        session.createUserPack (R"({"columnCount":4,"rowCount":3,"name":"Live"})");
        EXPECT_EQ (session.getPackName(), "Live (2)");
        EXPECT_NE (session.getCurrentPack()->getProductId(), productId);
    }
}

// Covers the three ways a request can go wrong: text that describes no pack, counts outside the
// grid, and a library that refuses a row halfway through.
TEST (SessionPacks, ANewPackIsWholeOrNothingAndItsCountsStayInsideTheGrid)
{
    SessionWorld world ({});
    auto& session = world.build();
    const auto packs = [] { return countRows ("SELECT count(*) FROM samplePacks"); };
    const auto before = packs();

    // An array and a bare number are valid JSON but not an object with fields, so they are dropped
    // like plain nonsense, and no pack becomes current.
    for (const auto* text : {"", "nonsense", "[1, 2]", "4"})
    {
        session.createUserPack (text);
        EXPECT_EQ (packs(), before) << text;
    }
    EXPECT_EQ (session.getCurrentPack(), nullptr);

    // Negative counts become 0 both in the live grid and in the stored row, so the pack exists but
    // is empty.
    session.createUserPack (R"({"columnCount":-3,"rowCount":-1,"name":"Empty"})");
    EXPECT_EQ (session.getPackName(), "Empty");
    EXPECT_EQ (session.getColumnCount(), 0);
    EXPECT_EQ (countRows ("SELECT columnCount FROM sampleSessions WHERE id = " +
                          juce::String (session.getSessionRowId())),
               0);

    // The row count does not fit a 32-bit int: narrowed first, 4000000000 would wrap to -294967296
    // and be clamped to 0. Getting 10 shows that the limit is applied to the full value.
    session.createUserPack (R"({"columnCount":100000,"rowCount":4000000000,"name":"Huge"})");
    EXPECT_EQ (session.getPackName(), "Huge");
    EXPECT_EQ (countRows ("SELECT count(*) FROM samplePackColumns WHERE sampleSessionId = " +
                          juce::String (session.getSessionRowId())),
               10);
    EXPECT_EQ (session.getRowCount(), 10);

    // A failing insert leaves no part of the pack behind and loads nothing.
    packDb().getConnection()->execute ("CREATE TRIGGER refuseGrids BEFORE INSERT ON sampleGrids "
                                       "BEGIN SELECT RAISE(FAIL, 'refused'); END");
    // The baselines are taken before the attempt. A grid row needs its session's id, and the
    // session needs its pack's, so the refusal comes after other rows have gone in. RAISE(FAIL)
    // does not undo earlier statements, so unchanged counts mean that the whole creation was
    // rolled back.
    const auto sessions = countRows ("SELECT count(*) FROM sampleSessions");
    const auto columns = countRows ("SELECT count(*) FROM samplePackColumns");
    session.createUserPack (R"({"columnCount":3,"rowCount":3,"name":"Broken"})");
    EXPECT_EQ (countRows ("SELECT count(*) FROM samplePacks WHERE name = 'Broken'"), 0);
    EXPECT_EQ (countRows ("SELECT count(*) FROM sampleSessions"), sessions);
    EXPECT_EQ (countRows ("SELECT count(*) FROM samplePackColumns"), columns);
    EXPECT_EQ (session.getPackName(), "Huge");
    // A transaction left open here would take in the writes that follow.
    EXPECT_FALSE (packDb().isInTransaction());
}

// The main thread blocks in join() and handles no messages, so a write made by the other thread
// can at most be queued when join() returns. That is why the pack is still null there and appears
// only during the wait.
TEST (SessionPacks, PackWritesFromOtherThreadsActLaterOnTheMainThread)
{
    SessionWorld world ({});
    auto& session = world.build();
    const auto pack = insertPack ("Remote", 3, 3, 120.0, 1, nullptr, "com.remote.one");
    insertPack ("Other", 3, 3, 120.0, 1, nullptr, "com.remote.two");

    std::thread osc ([&] { session.setSamplePackIdValue ((int)pack); });
    osc.join();
    EXPECT_EQ (session.getCurrentPack(), nullptr);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return session.getPackRowId() == pack; }));

    // Two requests from one thread are carried out in the order they were made. The new pack ends
    // up current, and the product text left by the opening shows that the first request was not
    // skipped.
    std::thread midi (
        [&]
        {
            session.openPackByProductId ("com.remote.two");
            session.createUserPack (R"({"columnCount":1,"rowCount":1,"name":"FromMidi"})");
        });
    midi.join();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return session.getPackName() == "FromMidi"; }));
    EXPECT_EQ (session.getPackInappIdText(), "com.remote.two");
}

// First a stress phase, in which one thread writes controls while the main thread changes the
// objects behind them, then a single set of writes whose arrival in memory and in the library can
// be checked exactly.
TEST (SessionPacks, ControlThreadsWritingDuringPackSwitchesActAtOnceAndTheirRowWritesAreSaved)
{
    SessionWorld world ({"TorvaneAudioFx"});
    auto& session = world.build();
    session.createUserPack (R"({"columnCount":2,"rowCount":2,"name":"First"})");
    const auto first = session.getPackRowId();
    session.createUserPack (R"({"columnCount":2,"rowCount":2,"name":"Second"})");
    const auto second = session.getPackRowId();
    ASSERT_NE (first, second);
    auto* channel = session.getMixerChannel (0);
    // Effect slot 1 belongs to mixer channel 0: its X parameter is looked for below in the row of
    // column 0.
    auto* slot = session.getFx (1);
    ASSERT_NE (channel, nullptr);
    ASSERT_NE (slot, nullptr);

    // A MIDI thread writes the pack's, the column's and the effect slot's controls while packs switch.
    std::atomic<bool> switching{true};
    // The values alternate so that successive writes differ and each one is a real change. No
    // result is checked from this phase; it has to get through the switches.
    std::thread midi (
        [&]
        {
            for (int i = 0; switching.load(); ++i)
            {
                session.setQuantizeValue (i % 2 == 0 ? 2.0 : 0.5);
                session.setDrumQuantizeValue (i % 2 == 0 ? 0.25 : 1.0);
                channel->setMute (i % 2 == 0);
                slot->setParamX ((i % 10) / 10.0);
            }
        });
    // The last index is 399, which is odd, so the second pack is current when the loop ends.
    for (int i = 0; i < 400; ++i)
        session.setSamplePackId (i % 2 == 0 ? first : second);
    // Has to be cleared before the join, since the thread's loop ends only on this flag.
    switching = false;
    midi.join();
    testing_support::drainMessages (std::chrono::milliseconds (30));

    // A write off the main thread acts at once and reaches the library with the deferred save.
    samples::CollectionGenericElement::setDefaultSaveDelay (50);
    // The save delay was shortened just before, so these writes reach the rows soon after the
    // messages are handled. The values 8.0 and 0.25 do not occur in the stress phase, so finding
    // them stored proves these writes arrived.
    std::thread osc (
        [&]
        {
            session.setQuantizeValue (8.0);
            channel->setMute (true);
            slot->setParamX (0.25);
        });
    osc.join();
    // Read directly after the join, before any message is handled, so the values must have been
    // changed by the writing thread itself.
    EXPECT_EQ (session.getPackQuantize(), 8.0);
    EXPECT_TRUE (channel->isMute());
    const auto pack = juce::String (session.getPackRowId());
    // Column rows know only their session, so the pack is reached through a join. Shared by the
    // two column queries below.
    const auto column = " FROM samplePackColumns c JOIN sampleSessions s ON c.sampleSessionId = s.id "
                        "WHERE c.columnNo = 0 AND s.samplePackId = " +
                        pack;
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            // The three rows are tested together, so the wait ends only when the quantize, the
            // mute and the effect parameter have all been saved.
            return countRows ("SELECT count(*) FROM samplePacks WHERE quantize = 8.0 AND id = " + pack) ==
                       1 &&
                   countRows ("SELECT count(*)" + column + " AND c.isMute = 1") == 1 &&
                   countRows ("SELECT count(*)" + column +
                              " AND c.effectXParam = " + juce::String (slot->getParamX())) == 1;
        },
        std::chrono::milliseconds (20000))); // the saves queue behind the 400 switches' on a loaded machine
    // The delay is static and would otherwise stay short for the tests that follow.
    samples::CollectionGenericElement::setDefaultSaveDelay (5000);
}

// The library re-reads the pack's row (its deferred save, a rename) and the session's reaction waits for the
// main thread; a controller's quantize written meanwhile reaches the row only after that reaction, which
// must not put the row's older quantize back.
TEST (SessionPacks, AQuantizeFromAnotherThreadOutlivesARereadOfThePackBeforeItsRowHasIt)
{
    SessionWorld world ({});
    auto& session = world.build();
    session.createUserPack (R"({"columnCount":2,"rowCount":2,"name":"Before"})");
    const auto pack = session.getPackRowId();
    session.setQuantizeValue (1.0);
    // Brings the row into line with memory at 1.0, so that the re-read set off below really
    // carries an older quantize than the one the thread writes.
    ASSERT_TRUE (session.getCurrentPack()->saveNow());

    // The row changes now, but the session hears of it only when messages are handled. The
    // thread's 4.0 therefore lands between the change and the reaction to it.
    packDb().update ("samplePacks", {{"name", "After"}}, {{"id", pack}});
    std::thread osc ([&] { session.setQuantizeValue (4.0); });
    osc.join();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return session.getPackNameText() == "After"; }));
    testing_support::drainMessages (std::chrono::milliseconds (30));
    EXPECT_EQ (session.getPackQuantize(), 4.0) << "the re-read took the controller's quantize back";
    EXPECT_EQ (session.getCurrentPack()->getQuantize(), 4.0);

    // With no write of its own on the way, a quantize changed in the library is taken.
    ASSERT_TRUE (session.getCurrentPack()->saveNow());
    // The save just before has put 4.0 into the row, so no write is pending and the library's 0.5
    // is the newer value.
    packDb().update ("samplePacks", {{"quantize", 0.5}}, {{"id", pack}});
    EXPECT_TRUE (testing_support::waitUntil ([&] { return session.getPackQuantize() == 0.5; }));
}

// The value is written while the first pack is current and handled while the second is. It must be
// stored in the first pack's row and leave the second pack's alone.
TEST (SessionPacks, ADrumQuantizeWrittenOffTheMainThreadIsKeptByThePackCurrentWhenItWasWritten)
{
    SessionWorld world ({});
    auto& session = world.build();
    session.createUserPack (R"({"columnCount":2,"rowCount":2,"name":"First"})");
    const auto first = session.getPackRowId();
    session.createUserPack (R"({"columnCount":2,"rowCount":2,"name":"Second"})");
    const auto second = session.getPackRowId();
    session.setSamplePackId (first);
    ASSERT_EQ (session.getPackRowId(), first);
    // A precondition: if the second pack already held 2.0, the final count of 0 could not tell
    // whether the write had leaked into it.
    const auto secondsOwn = countRows ("SELECT count(*) FROM samplePacks WHERE drumQuantize = 2.0 AND id = " +
                                       juce::String (second));
    ASSERT_EQ (secondsOwn, 0);

    // Written by an OSC thread for the first pack; the main thread switches before it hears of it.
    std::thread osc ([&] { session.setDrumQuantizeValue (2.0); });
    osc.join();
    EXPECT_EQ (session.getPackDrumQuantize(), 2.0) << "the write acts at once";
    // No message is handled between the join and this switch, so the pack has already changed when
    // the queued part of the write is dealt with.
    session.setSamplePackId (second);
    ASSERT_EQ (session.getPackRowId(), second);

    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            return countRows ("SELECT count(*) FROM samplePacks WHERE drumQuantize = 2.0 AND id = " +
                              juce::String (first)) == 1;
        }));
    EXPECT_NE (session.getPackDrumQuantize(), 2.0) << "the second pack keeps its own";
    EXPECT_EQ (countRows ("SELECT count(*) FROM samplePacks WHERE drumQuantize = 2.0 AND id = " +
                          juce::String (second)),
               0);
}

// Opening by product sets the product text, opening by row id leaves it, and a product without a
// pack keeps the current one.
TEST (SessionPacks, AProductIdOpensOnlyItsOwnPack)
{
    SessionWorld world ({});
    auto& session = world.build();
    const auto pack = insertPack ("Store", 2, 2, 120.0, 1, nullptr, "com.store.a");
    const auto other = insertPack ("Plain", 2, 2, 120.0, 1, nullptr, "com.store.b");

    // The quotes are part of the value that is compared, so the text matches no stored product and
    // nothing opens.
    session.openPackByProductId ("x' OR '1'='1");
    EXPECT_EQ (session.getCurrentPack(), nullptr);
    EXPECT_TRUE (session.getPackInappIdText().isEmpty());

    session.openPackByProductId ("com.store.a");
    EXPECT_EQ (session.getPackRowId(), pack);
    EXPECT_EQ (session.getPackInappIdText(), "com.store.a");

    // Opening by id leaves it; an unknown product keeps the pack and its text.
    session.setSamplePackId (other);
    EXPECT_EQ (session.getPackInappIdText(), "com.store.a");
    // The pack opened by row id stays, and the text, which still named the product opened before
    // it, now changes to that pack's own product.
    session.openPackByProductId ("com.store.unknown");
    EXPECT_EQ (session.getPackRowId(), other);
    EXPECT_EQ (session.getPackInappIdText(), "com.store.b");
}

// Two pads share one missing file, so the list has a single entry. A second file is reported while
// the first window is up, and it must get a window of its own only after the first has closed.
TEST (SessionPacks, MissingFilesShowOnceEachAndFilesReportedMeanwhileWaitForTheWindowToClose)
{
    SessionWorld world ({});
    auto& session = world.build();
    juce::int64 grid = -1;
    const auto pack = insertPack ("Gaps", 2, 2, 120.0, 1, &grid);
    insertMissingPad (grid, 0, 0, "/missing/same.wav");
    insertMissingPad (grid, 1, 0, "/missing/same.wav");

    session.setSamplePackId (pack);
    EXPECT_EQ (session.getMissingFileNames(), juce::StringArray ("/missing/same.wav"));

    juce::String shownFirst;
    MissingFilesCloser closer (session,
                               [&]
                               {
                                   shownFirst = session.getMissingFilesShownText();
                                   // Reported from inside the first window's lifetime. The shown
                                   // text is read before it, so the later file cannot be part of
                                   // what is captured.
                                   session.reportMissingFile ("/missing/later.wav");
                               });
    // Both conditions are needed: a count of 2 is already reached while the second window is still
    // open.
    EXPECT_TRUE (testing_support::waitUntil (
        [&] {
            return session.getMissingFilesShownCount() == 2 && !session.getMissingFilesWindow().isVisible();
        }));
    EXPECT_EQ (shownFirst, "/missing/same.wav");
    EXPECT_EQ (session.getMissingFilesShownText(), "/missing/later.wav");
    EXPECT_TRUE (session.getMissingFileNames().isEmpty());
    EXPECT_FALSE (session.getMissingFilesWindow().isVisible());
    // Only one window had been shown by the first close, so the file reported meanwhile did not
    // open a second on top of it.
    EXPECT_EQ (closer.shownAtFirstClose, 1);
}

// The host of a plug-in may delete the instance while the notice is up: the notice leaves the message loop
// to its caller, and the Session's end ends it.
TEST (SessionPacks, TheMissingFilesNoticeRunsNoLoopOfItsOwnAndEndsWithTheSession)
{
    SessionWorld world ({});
    auto& session = world.build();
    auto& window = session.getMissingFilesWindow();
    // Of last resort: a loop of the notice's own would keep the window up until this closes it.
    struct LastResort : juce::Timer
    {
        // Ten seconds is far longer than the notice should need to become modal, so in a normal
        // run this does not fire.
        explicit LastResort (juce::Component& w) : window (w) { startTimer (10000); }
        ~LastResort() override { stopTimer(); }
        void timerCallback() override
        {
            stopTimer();
            window.exitModalState (0);
        }
        juce::Component& window;
    } lastResort (window);

    session.reportMissingFile ("/missing/gone.wav");
    // If showing the notice ran a nested message loop, control would not come back here until the
    // window closed, and it would no longer be modal when looked at.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return window.isCurrentlyModal(); }));
    EXPECT_EQ (session.getMissingFilesShownText(), "/missing/gone.wav");
    // Stopped before the session goes, because the timer holds a reference to a window that is
    // obtained from it.
    lastResort.stopTimer();

    world.session.reset();
    testing_support::drainMessages (std::chrono::milliseconds (50));
    // The modal manager is global. An entry left behind would go on blocking input to other
    // windows after the session's end.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

// A plug-in that does not know where the application is leaves the default packs' paths unresolved: the
// log says so once, and no window lists them.
TEST (SessionPacks, AnUnresolvedDefaultPackPathIsNotReportedMissing)
{
    SessionWorld world ({});
    auto& session = world.build();
    // The unresolved placeholder is recognised although it stands in the middle of the path,
    // behind a folder.
    session.reportMissingFile ("/home/u/%DEFAULTSAMPLEPACKSPATH%/../Resources/Sample Packs/a.wav");
    // Messages are handled before the checks, so a notice that was merely postponed would show up
    // in the count.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_TRUE (session.getMissingFileNames().isEmpty());
    EXPECT_EQ (session.getMissingFilesShownCount(), 0);
}

// Checks the position arithmetic alone, without a session, on a grid of 4 columns and 8 rows.
TEST (SessionPacks, DroppedFilesGoDownTheColumnsOrAlongTheRows)
{
    struct Case
    {
        bool byRow;
        std::vector<juce::Point<int>> expected;
    };
    // Down the columns, (2, 7) is the last row, so the next file goes to the top of the next
    // column, (3, 0), and on to (3, 1). Along the rows, (2, 7) goes to (3, 7), the last column,
    // and then to (0, 8), which is below the grid.
    const Case cases[] = {
        {false, {{2, 7}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        {true, {{2, 7}, {3, 7}, {0, 8}, {0, 8}, {0, 8}}},
    };
    for (const auto& c : cases)
    {
        juce::Point<int> position (2, 7);
        std::vector<juce::Point<int>> placed;
        for (int file = 0; file < 5; ++file)
        {
            placed.push_back (position);
            const bool inside = position.x < 4 && position.y < 8;
            // Once outside, the position is no longer advanced, so the remaining files are listed
            // at the same place, (0, 8).
            if (inside)
                position = PackSession::nextDropPosition (position, 4, 8, c.byRow);
        }
        EXPECT_EQ (placed, c.expected) << c.byRow;
    }
}

namespace session_packs_test
{
/** Writes short WAV files of the names into the folder; their full paths, in order. */
juce::StringArray writeDropFiles (const juce::File& folder, const juce::StringArray& names)
{
    juce::StringArray paths;
    for (const auto& name : names)
    {
        const auto file = folder.getChildFile (name);
        // A name may contain a subfolder, as sub/b.wav does.
        file.getParentDirectory().createDirectory();
        // A fatal GoogleTest assertion returns without a value and so cannot be used in a function
        // that returns the paths.
        EXPECT_TRUE (pad_test::writePadWav (file, 4410, pad_test::padSine()));
        paths.add (file.getFullPathName());
    }
    return paths;
}

/** The media file the loop grid's pad at the position has loaded, empty when none. */
juce::String droppedFileAt (PackSession& session, juce::Point<int> position)
{
    // Reads the pad's track row, not its audio, so a path may be seen before the media can play. A
    // position without a pad and a pad without a track both read as empty.
    auto* pad = session.getGridPad (0, position.x, position.y);
    auto* track = pad != nullptr ? pad->getTrackRow() : nullptr;
    return track != nullptr ? track->getFilePath() : juce::String();
}
} // namespace session_packs_test

// Applies the drop order to real files: with no key held they go down the columns, with shift held
// along the rows. Five files are dropped from (2, 7) in each round.
TEST (SessionPacks, DroppedFilesAreImportedAndLoadInTheirOrderFromTheDropPosition)
{
    SessionWorld world ({});
    auto& session = world.build();
    session.setSamplePackId (insertPack ("Drop", 4, 8));
    testing_support::TempDirectory folder;

    struct Case
    {
        juce::ModifierKeys modifiers;
        std::vector<juce::Point<int>> placed;
    };
    const Case cases[] = {
        {{}, {{2, 7}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        {juce::ModifierKeys::shiftModifier, {{2, 7}, {3, 7}}},
    };
    int round = 0;
    for (const auto& c : cases)
    {
        const auto before = countRows ("SELECT count(*) FROM sampleTracks");
        // A folder per round gives new paths, so pad (2, 7), used in both rounds, cannot meet the
        // second round's expectation with the first round's file.
        const auto paths = writeDropFiles (folder.getFolder().getChildFile ("round" + juce::String (round++)),
                                           {"one.wav", "two.wav", "three.wav", "four.wav", "five.wav"});
        // The key state is a global that placeImportedFiles reads while placing. It is reset right
        // after the call so that later code does not see shift held.
        juce::ModifierKeys::currentModifiers = c.modifiers;
        session.placeImportedFiles (paths, 0, 2, 7, nullptr);
        juce::ModifierKeys::currentModifiers = {};

        // Every file is in the library; those that found a pad inside the grid load there in order.
        EXPECT_EQ (countRows ("SELECT count(*) FROM sampleTracks"), before + 5);
        // Waits for the last pad that gets a file, then checks them all in order. In the shift
        // round that is the second file at (3, 7); the other three have no pad but are counted in
        // the library.
        EXPECT_TRUE (testing_support::waitUntil (
            [&] { return droppedFileAt (session, c.placed.back()) == paths[(int)c.placed.size() - 1]; }));
        for (std::size_t k = 0; k < c.placed.size(); ++k)
            EXPECT_EQ (droppedFileAt (session, c.placed[k]), paths[(int)k]) << k;
    }
    // The files that ran past the bottom row were not wrapped round to the top left.
    EXPECT_EQ (droppedFileAt (session, {0, 0}), juce::String());
}

TEST (SessionPacks, DrumQuantizeWritesDuringPackSwitchesAndPadSwapsKeepEachPadsOwnReplayQuantize)
{
    // Two packs whose loop pads are loaded: pad (0, 0) of each has a replay quantise of its own, pad (1, 0)
    // follows the session's. A MIDI thread writes DrumQuantizeValue while the packs switch and the first
    // row's pads swap places, then an OSC thread writes once more. Every pad keeps what it stored.
    for (const bool drums : {false, true})
    {
        SCOPED_TRACE (drums ? "drums" : "no drums");
        SessionWorld world (drums ? juce::StringArray{"Drumming"} : juce::StringArray{});
        auto& session = world.build();
        testing_support::TempDirectory folder;
        const auto own = packs_testing::writeWav (folder.getFolder().getChildFile ("own.wav"), 0.5);
        const auto follows = packs_testing::writeWav (folder.getFolder().getChildFile ("follows.wav"), 0.5);
        juce::int64 packs[2] = {}, grid = -1;
        for (auto& pack : packs)
        {
            // The loop variable is a reference into the array, so the pointer difference is the
            // pack's index, 0 or 1.
            pack = insertPack ("Pads " + juce::String (&pack - packs), 2, 2, 120.0, 1, &grid);
            // Column 0 gets a replay quantize of its own, 0.5, and column 1 gets -1.0, which
            // stands for following the session.
            for (const auto& [file, column, beats] : {std::tuple{own, 0, 0.5}, std::tuple{follows, 1, -1.0}})
            {
                auto& db = packDb();
                auto track = db.findId ("sampleTracks", {{"filePath", file.getFullPathName()}});
                if (track == -1)
                    track = library_testing::insertRow (
                        db, "sampleTracks", {{"name", "t"}, {"filePath", file.getFullPathName()}});
                library_testing::insertRow (db, "samplePads",
                                            {{"sampleTrackId", track},
                                             {"sampleGridId", grid},
                                             {"columnNo", column},
                                             {"rowNo", 0},
                                             {"playModeId", 1},
                                             {"replaySequenceQuantize", beats}});
            }
        }
        // Pads are recognised by their file and not by their column, because the swaps move them.
        // A pad holding own.wav must still store 0.5, and the other must still store -1.0 rather
        // than the value the session had at some moment.
        const auto expectEachPadKeepsItsOwn = [&] (const char* when)
        {
            SCOPED_TRACE (when);
            int loaded = 0;
            for (int column = 0; column < 2; ++column)
            {
                auto* pad = session.getGridPad (0, column, 0);
                auto* row = pad != nullptr ? pad->getPadRow() : nullptr;
                auto* track = pad != nullptr ? pad->getTrackRow() : nullptr;
                if (row == nullptr || track == nullptr)
                    continue;
                ++loaded;
                const bool hasOwn = track->getFilePath() == own.getFullPathName();
                EXPECT_EQ (row->getReplaySequenceQuantize(), hasOwn ? 0.5 : -1.0) << track->getFilePath();
            }
            // Pads without rows are skipped above, so without this count two empty pads would
            // pass.
            EXPECT_EQ (loaded, 2) << "both pads are loaded";
        };

        session.setSamplePackId (packs[0]);
        ASSERT_TRUE (testing_support::waitUntil (
            [&] {
                return droppedFileAt (session, {1, 0}).isNotEmpty();
            }));
        expectEachPadKeepsItsOwn ("loaded");
        std::atomic<bool> switching{true};
        std::thread midi (
            [&]
            {
                for (int i = 0; switching.load(); ++i)
                    session.setDrumQuantizeValue (i % 2 == 0 ? 0.25 : 1.0);
            });
        for (int i = 0; i < 400; ++i)
        {
            session.setSamplePackId (packs[i % 2]);
            if (auto* pad = session.getGridPad (0, 0, 0); pad != nullptr && i % 3 == 0)
                pad->setMediaId ("move:C2L1");
            // Handles what is already waiting, so the writes' reactions fall between switches
            // instead of all coming at the end.
            testing_support::drainMessages (std::chrono::milliseconds (0));
        }
        switching = false;
        midi.join();

        // What the MIDI thread left queued is handled now, so the OSC thread's write finds room; once it
        // is posted, every write has been handled.
        task::MessageThreadFlag::deliverAllNow();
        // Created after the queue has been emptied, so it records only what comes from here on.
        PackPosts posts;
        std::thread osc ([&] { session.setDrumQuantizeValue (2.0); });
        osc.join();
        // The earlier thread wrote only 0.25 and 1.0, so a post of 2.0 can come from nothing but
        // the last write.
        EXPECT_TRUE (testing_support::waitUntil (
            [&]
            {
                for (const auto& value : posts.take (PackIds::drumQuantizeValue))
                    if (value.getReal() == 2.0)
                        return true;
                return false;
            }));
        expectEachPadKeepsItsOwn ("after the switches and a last write");
    }
}

// The pack's row, a pad that follows the session and the subscribers are told by separate routes.
// All three have to agree on the last value even when there were more writes than the queue holds.
TEST (SessionPacks, DrumQuantizeWritesBeyondAFullQueueEndWithTheLastInTheRowThePadsAndThePosts)
{
    // A control thread writes DrumQuantizeValue many times while the message thread does not turn, so
    // that its queue fills: the last value written is still what the pack's row, a loaded pad following
    // the session and the subscribers end with.
    SessionWorld world ({"Drumming"});
    auto& session = world.build();
    testing_support::TempDirectory folder;
    const auto media = packs_testing::writeWav (folder.getFolder().getChildFile ("follows.wav"), 0.5);
    juce::int64 grid = -1;
    const auto pack = insertPack ("Flood", 2, 2, 120.0, 1, &grid);
    auto& db = packDb();
    const auto track = library_testing::insertRow (db, "sampleTracks",
                                                   {{"name", "t"}, {"filePath", media.getFullPathName()}});
    library_testing::insertRow (db, "samplePads",
                                {{"sampleTrackId", track},
                                 {"sampleGridId", grid},
                                 {"columnNo", 0},
                                 {"rowNo", 0},
                                 {"playModeId", 1},
                                 {"replaySequenceQuantize", -1.0}});
    session.setSamplePackId (pack);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return droppedFileAt (session, {0, 0}).isNotEmpty(); }));
    // Starts from an empty queue, so the overflow below is caused by the test's own writes.
    task::MessageThreadFlag::deliverAllNow();

    PackPosts posts;
    std::thread midi (
        [&]
        {
            // The flood alternates between 0.25 and 1.0, and the final 0.5 differs from both, so a
            // result tells whether the last write or an earlier one won.
            for (int i = 0; i < 500; ++i)
                session.setDrumQuantizeValue (i % 2 == 0 ? 0.25 : 1.0);
            session.setDrumQuantizeValue (0.5);
        });
    midi.join();

    double lastPosted = -1.0;
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            // Taking the posts removes them, so the last value is kept outside the poll and
            // survives a poll that finds none.
            for (const auto& value : posts.take (PackIds::drumQuantizeValue))
                lastPosted = value.getReal();
            return lastPosted == 0.5;
        }))
        << "last posted " << lastPosted;
    task::MessageThreadFlag::deliverAllNow();
    EXPECT_EQ (session.getPackDrumQuantize(), 0.5);
    EXPECT_EQ (session.getCurrentPack()->getDrumQuantize(), 0.5);
    auto* pad = session.getGridPad (0, 0, 0);
    ASSERT_TRUE (pad != nullptr && pad->getSequencer() != nullptr);
    // The pad's stored quantize is -1.0, so its sequencer takes the session's value.
    EXPECT_EQ (pad->getSequencer()->getQuantize(), 0.5);
}

// Run with two packs and with six, so that remembering just one earlier pack would not be enough
// to pass.
TEST (SessionPacks, DrumQuantizeWritesBeyondAFullQueueForSeveralPacksEachEndWithTheirPacksLast)
{
    // A control thread fills the queue and writes once more for the first pack; the main thread switches
    // through the other packs before it hears of them, and a control thread writes for each of them too.
    // Each pack ends with the last value written while it was current, however many packs there are.
    for (const int packCount : {2, 6})
    {
        SCOPED_TRACE (packCount);
        SessionWorld world ({});
        auto& session = world.build();
        std::vector<juce::int64> packs;
        for (int k = 0; k < packCount; ++k)
            packs.push_back (insertPack ("Flood " + juce::String (k), 2, 2));
        // Gives 0.5, 2, 4, 8 and so on, one value per pack. Index 0 is set apart because ldexp
        // would make it 1.0, which is one of the flood's values. Powers of two are exact, so they
        // can be compared as text in the query.
        const auto lastValueOf = [] (int k) { return k == 0 ? 0.5 : std::ldexp (1.0, k); };
        session.setSamplePackId (packs[0]);
        ASSERT_EQ (session.getPackRowId(), packs[0]);
        task::MessageThreadFlag::deliverAllNow();

        std::thread (
            [&]
            {
                for (int i = 0; i < 500; ++i)
                    session.setDrumQuantizeValue (i % 2 == 0 ? 0.25 : 1.0);
                session.setDrumQuantizeValue (lastValueOf (0));
            })
            .join();
        // Each thread is joined before the next switch, so its write belongs to the pack current
        // at that moment. No message is handled in this loop, so the writes of several packs are
        // outstanding together.
        for (int k = 1; k < packCount; ++k)
        {
            session.setSamplePackId (packs[(size_t)k]);
            ASSERT_EQ (session.getPackRowId(), packs[(size_t)k]);
            std::thread ([&] { session.setDrumQuantizeValue (lastValueOf (k)); }).join();
        }

        // Leaves out the last pack, which is still current and is checked through the session
        // below.
        for (int k = 0; k + 1 < packCount; ++k)
            EXPECT_TRUE (testing_support::waitUntil (
                [&]
                {
                    task::MessageThreadFlag::deliverAllNow();
                    return countRows ("SELECT count(*) FROM samplePacks WHERE drumQuantize = " +
                                      juce::String (lastValueOf (k)) +
                                      " AND id = " + juce::String (packs[(size_t)k])) == 1;
                }))
                << "pack " << k << " keeps its last value";
        EXPECT_EQ (session.getCurrentPack()->getDrumQuantize(), lastValueOf (packCount - 1));
        EXPECT_EQ (session.getPackDrumQuantize(), lastValueOf (packCount - 1));
    }
}

// Two files are stored, one in a subfolder, and two links lead back to the top folder. Following a
// link would find the same files again, so the library must end up with exactly 2 tracks.
TEST (SessionPacks, ADroppedFolderWithASymlinkCycleIsWalkedOnce)
{
    SessionWorld world ({});
    auto& session = world.build();
    session.setSamplePackId (insertPack ("Walk", 4, 8));
    testing_support::TempDirectory folder;
    const auto walk = folder.getFolder().getChildFile ("walk");
    const auto paths = writeDropFiles (walk, {"a.wav", "sub/b.wav"});
    // The object the method is called on is the target and the argument is the link to create, so
    // both links point at walk itself.
    ASSERT_TRUE (walk.createSymbolicLink (walk.getChildFile ("sub/up"), true));
    ASSERT_TRUE (walk.createSymbolicLink (walk.getChildFile ("self"), true));

    session.placeImportedFiles ({walk.getFullPathName()}, 0, 0, 0, nullptr);

    EXPECT_EQ (countRows ("SELECT count(*) FROM sampleTracks"), 2);
    // The second pad is the last one to get a file, so the first can be read once this one has its
    // path.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return droppedFileAt (session, {0, 1}).isNotEmpty(); }));
    // Sorted on both sides, because the order in which a folder's files are met is not part of
    // this test.
    juce::StringArray loaded{droppedFileAt (session, {0, 0}), droppedFileAt (session, {0, 1})};
    loaded.sort (false);
    auto expected = paths;
    expected.sort (false);
    EXPECT_EQ (loaded, expected);
    EXPECT_EQ (droppedFileAt (session, {0, 2}), juce::String());
}

namespace session_packs_test
{
/** Finished takes in a folder of their own, and the usage events the Session sends meanwhile. */
struct FiledTakes
{
    // The session keeps a pointer to the events member, so it has to be cleared before this object
    // goes. The helper must therefore be declared after the world, to be destroyed first.
    explicit FiledTakes (PackSession& s) : session (s) { session.setTracker (&events); }
    ~FiledTakes() { session.setTracker (nullptr); }

    /** A small file of that name standing for a take. */
    juce::File write (const juce::String& name)
    {
        const auto file = folder.file (name);
        // Four characters, which is where the size of 4 in the recordings query comes from. The
        // content is not a readable sound, so filing a take cannot depend on opening it.
        file.replaceWithText ("RIFF");
        return file;
    }

    PackSession& session;
    PackEvents events;
    testing_support::TempDirectory folder;
};
} // namespace session_packs_test

// Covers takes that cannot be filed, a take without a pack and a take with one.
TEST (SessionPacks, RecordingsAreFiledUnderThePacksNameAndTempo)
{
    SessionWorld world ({});
    auto& session = world.build();
    FiledTakes takes (session);
    auto& events = takes.events;
    const auto take = takes.write ("take.wav");

    // Neither a take without a path nor one whose file does not exist gets a row.
    session.addRecording ({}, false, 1.0);
    session.addRecording (takes.folder.file ("none.wav").getFullPathName(), false, 1.0);
    EXPECT_EQ (countRows ("SELECT count(*) FROM sessionRecordings"), 0);

    session.addRecording (take.getFullPathName(), false, 2500.0);
    // With no pack the name is blank, the tempo is 0 and there is no artwork. The duration is
    // stored in milliseconds, as given.
    EXPECT_EQ (countRows ("SELECT count(*) FROM sessionRecordings WHERE name = '' AND bpm = 0 AND "
                          "duration = 2500 AND size = 4 AND artworkId IS NULL"),
               1);
    // The event reports whole seconds: 2500 ms is sent as 2.
    EXPECT_TRUE (events.events.contains ("SESSION/Record/Record Stop/2"));

    // With a pack: its name, its tempo and a copy of its full-size artwork.
    const auto pack = insertPack ("Take", 2, 2, 128.0);
    ASSERT_TRUE (writeTestPng (samples::ArtworkFiles::folderIn ("Samples").getChildFile ("cover.png"),
                               juce::Colours::red));
    // The row names the picture without its extension. It is set before the pack is opened, so the
    // pack is loaded with its artwork.
    packDb().update ("samplePacks", {{"artworkId", "cover"}}, {{"id", pack}});
    session.setSamplePackId (pack);
    const auto second = takes.write ("second.wav");
    session.addRecording (second.getFullPathName(), false, 1000.0);
    EXPECT_EQ (countRows ("SELECT count(*) FROM sessionRecordings WHERE name = 'Take' AND bpm = 128"), 1);
    const auto artwork = library_testing::queryText (
        packDb(), "SELECT id, artworkId FROM sessionRecordings WHERE name = 'Take'");
    ASSERT_TRUE (artwork.isNotEmpty());
    // The recording has its own copy in another folder, under the id stored in its row, so it does
    // not depend on the pack's picture.
    const auto copy = juce::ImageFileFormat::loadFrom (
        samples::ArtworkFiles::folderIn ("Recordings").getChildFile (artwork + ".png"));
    ASSERT_TRUE (copy.isValid());
    EXPECT_EQ (copy.getPixelAt (4, 4).getARGB(), juce::Colours::red.getARGB());
}

namespace session_packs_test
{
/** The video object of the video edition, whose first frame of any file is a small blue picture. */
struct FirstFrameVideo : torvane_engine::VideoStandIn
{
    using VideoStandIn::VideoStandIn;
    juce::Image extractImage (const juce::File&, double position) override
    {
        // Notes the position asked for, so a test can tell both how often a frame was requested
        // and from where.
        asked.push_back (position);
        juce::Image image (juce::Image::RGB, 16, 9, true);
        image.clear (image.getBounds(), juce::Colours::blue);
        return image;
    }
    std::vector<double> asked;
};
} // namespace session_packs_test

TEST (SessionPacks, AVideoTakeIsFiledInMillisecondsWithItsFirstFrameAsArtwork)
{
    SessionWorld world ({"Selkirt"});
    FirstFrameVideo* video = nullptr;
    // Installed before the world is built, so that the session gets its video object from here.
    // The session owns that object; the pointer kept outside is only for looking at what it was
    // asked.
    torvane_engine::VideoFactory::setFactory (
        [&] (control::Controllable&)
        {
            auto made =
                std::make_unique<FirstFrameVideo> (torvane_engine::Session::getInstance()->getDeviceMapper());
            video = made.get();
            return made;
        });
    auto& session = world.build();
    FiledTakes takes (session);
    auto& events = takes.events;
    const auto take = takes.write ("take.mov");

    // The video side hands on the length its recorder measured, in milliseconds.
    session.addRecording (take.getFullPathName(), true, 3000.0);
    ASSERT_NE (video, nullptr);
    // Exactly one frame was requested, at the very start of the file.
    EXPECT_EQ (video->asked, std::vector<double> ({0.0}));
    EXPECT_EQ (countRows ("SELECT count(*) FROM sessionRecordings WHERE duration = 3000"), 1);
    EXPECT_TRUE (events.events.contains ("SESSION/Record/Record Stop/3"));
    const auto artwork = library_testing::queryText (packDb(), "SELECT id, artworkId FROM sessionRecordings");
    // The artwork id is the 64-bit hash of the take's full path, written as a decimal number, and
    // it is also the name of the stored PNG.
    EXPECT_EQ (artwork, juce::String ((juce::int64)take.getFullPathName().hashCode64()));
    const auto picture = juce::ImageFileFormat::loadFrom (
        samples::ArtworkFiles::folderIn ("Recordings").getChildFile (artwork + ".png"));
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getPixelAt (8, 4).getARGB(), juce::Colours::blue.getARGB());
}

TEST (SessionPacks, RenamingOrDeletingTheCurrentPackReachesTheControls)
{
    SessionWorld world ({});
    auto& session = world.build();
    PackPosts posts;
    const auto pack = insertPack ("Before", 3, 2, 110.0, 1, nullptr, "com.rename");
    session.openPackByProductId ("com.rename");
    // Moves the tempo away from the pack's 110, so that finding 110 after the rename shows the
    // re-read applied the row's tempo again.
    session.getBeatDeviceController()->setBpm (150.0);
    posts.take (PackIds::quantizeValue);

    packDb().update ("samplePacks", {{"name", "After"}}, {{"id", pack}});
    EXPECT_TRUE (testing_support::waitUntil ([&] { return session.getPackNameText() == "After"; }));
    // The rename changes only the name, yet both quantize controls are posted again, because the
    // session takes over the whole row.
    EXPECT_FALSE (posts.take (PackIds::quantizeValue).empty());
    EXPECT_FALSE (posts.take (PackIds::drumQuantizeValue).empty());
    EXPECT_NEAR (session.getBeatDeviceController()->getBpm(), 110.0, 1e-9);

    posts.take (PackIds::gridSize);
    // The deletion is noticed when messages are handled. The session then has no pack: its counts
    // are posted as 0 and its pack strings are emptied.
    packDb().deleteItems ("samplePacks", {{"id", pack}});
    EXPECT_TRUE (testing_support::waitUntil ([&] { return session.getCurrentPack() == nullptr; }));
    EXPECT_EQ (posts.integers (PackIds::columnCount).back(), 0);
    EXPECT_EQ (posts.integers (PackIds::rowCount).back(), 0);
    EXPECT_EQ (posts.integers (PackIds::gridSize).back(), 0);
    EXPECT_EQ (session.getColumnCount(), 0);
    for (const auto id : {PackIds::samplePackName, PackIds::samplePackArtworkPath,
                          PackIds::samplePackArtworkThumbPath, PackIds::samplePackInappId})
        EXPECT_TRUE (session.getStringControl (id).isEmpty()) << id;
}

namespace session_packs_test
{
/** Declares the settings the Session follows. */
struct FollowedSettings : settings::SettingsProvider
{
    static constexpr int ids[] = {PackSession::SettingIds::masterClockNumBeats,
                                  PackSession::SettingIds::metronomeSound,
                                  PackSession::SettingIds::exclusiveColumnMode};
    // Has to agree with the number of ids listed above.
    int getNumSettings() const override { return 3; }
    void getSettingIds (juce::Array<int>& list) const override
    {
        for (const auto id : ids)
            list.add (id);
    }
    void declareSetting (int id, settings::Setting& setting) const override
    {
        // Each setting starts at 1, so a test has to set something else first for its write to be
        // a change.
        setting.declare ("followed " + juce::String (id), settings::PropertyValue (1));
    }
};
} // namespace session_packs_test

TEST (SessionPacks, MetersSettingsHostTempoAndLinkPeers)
{
    // The meter rule: a move of more than 2^-52 counts.
    EXPECT_FALSE (PackSession::meterMoved (0.0, 0.0));
    // Doubles near 0.5 lie about 1e-16 apart, so adding 1e-17 gives 0.5 again and there is no
    // move. The next line's 1e-15 is above the limit of about 2.2e-16.
    EXPECT_FALSE (PackSession::meterMoved (0.5 + 1e-17, 0.5));
    EXPECT_TRUE (PackSession::meterMoved (1e-15, 0.0));

    SessionWorld world ({});
    auto& session = world.build();
    PackPosts posts;
    // The timer is called by hand with no audio having run, so the meter has not moved and nothing
    // is posted.
    session.timerCallback (PackSession::kMeterTimer);
    EXPECT_TRUE (posts.take (PackIds::inputVuMeter).empty());

    FollowedSettings followed;
    world.settings.addProvider (followed);
    // The declared value is already 1, so 2 is set first; going back to 1 is then a change as
    // well, and both are followed.
    for (const auto& [beats, bar] : {std::pair{2, 5}, {1, 7}})
    {
        world.settings.setValue (PackSession::SettingIds::masterClockNumBeats,
                                 settings::PropertyValue (beats));
        EXPECT_EQ (session.getMetronomeBarQuantize(), bar) << beats;
    }
    world.settings.setValue (PackSession::SettingIds::metronomeSound, settings::PropertyValue (3));
    EXPECT_EQ (session.getMetronomeSound(), 3);
    world.settings.setValue (PackSession::SettingIds::exclusiveColumnMode, settings::PropertyValue (2));
    EXPECT_EQ (session.getExclusiveMode(), 2);

    auto* processor = session.getAudioProcessor();
    // The session is told of a change by the parameter's index, which differs from its local id,
    // so the index is searched for.
    int tempoIndex = -1;
    for (int i = 0; i < 256; ++i)
        if (processor->getLocalIdOfParameter (i) == torvane_engine::SessionAudioProcessor::targetBpmParam)
            tempoIndex = i;
    ASSERT_NE (tempoIndex, -1);
    // The normalised value is scaled by 999.99: 0.12 x 999.99 = 119.9988 and 0.01 x 999.99 =
    // 9.9999.
    for (const auto& [value, bpm] : {std::pair{0.12f, 119.9988}, {0.01f, 9.9999}})
    {
        session.audioProcessorParameterChanged (processor, tempoIndex, value);
        EXPECT_NEAR (session.getBeatDeviceController()->getBpm(), bpm, 1e-4) << value;
    }

    // Switched on so that its being off after the peers message can only be that message's doing.
    session.getBeatDeviceController()->setAudioInputBpm (true);
    vice::MessageListener::Message peers;
    peers.type = PackSession::kLinkPeersMessage;
    peers.firstArgument = 2;
    session.handleMessage (peers);
    EXPECT_EQ (session.getAbletonLinkPeers(), 2);
    EXPECT_EQ (posts.integers (PackIds::numAbletonLinkPeer), std::vector<int> ({2}));
    EXPECT_FALSE (session.getBeatDeviceController()->isAudioInputBpm());
    // The provider is a local object, so it is taken out before it goes out of scope.
    world.settings.removeProvider (followed);
}

namespace session_packs_test
{
/** Declares the settings of the mixer channels, the host sync and the audio input reaction. */
struct ChannelSettings : settings::SettingsProvider
{
    static constexpr int ids[] = {
        PackSession::SettingIds::oneShotRetrigger,  PackSession::SettingIds::midiVelocity,
        PackSession::SettingIds::syncWithHost,      PackSession::SettingIds::adsrEditSnap,
        PackSession::SettingIds::reactToAudioInput, PackSession::SettingIds::focusPadOnPlay};
    int getNumSettings() const override { return 6; }
    void getSettingIds (juce::Array<int>& list) const override
    {
        for (const auto id : ids)
            list.add (id);
    }
    // Velocity and focus on play start as true, the other flags as false and the snap as 0, so
    // that each case in the test below sets a value different from the declared one.
    void declareSetting (int id, settings::Setting& setting) const override
    {
        if (id == PackSession::SettingIds::adsrEditSnap)
            setting.declare ("snap", settings::PropertyValue (0));
        else
            setting.declare ("flag " + juce::String (id),
                             settings::PropertyValue (id == PackSession::SettingIds::midiVelocity ||
                                                      id == PackSession::SettingIds::focusPadOnPlay));
    }
};
} // namespace session_packs_test

// Each setting is changed through the settings object, and its effect is checked directly
// afterwards with no message handled in between. Both builds are covered, because the host sync is
// followed in only one of them.
TEST (SessionPacks, EachFollowedSettingReachesWhatItDrives)
{
    for (const bool plugin : {false, true})
    {
        SessionWorld world (plugin ? juce::StringArray{"AudioPluginSpec"} : juce::StringArray{});
        auto& session = world.build();
        PackPosts posts;
        ChannelSettings declared;
        world.settings.addProvider (declared);
        auto* first = new mixer_test::FakeChannelPad (0);
        auto* last = new mixer_test::FakeChannelPad (0);
        // One pad sits on the first channel and one on the last, so a change that reached only
        // part of the mixer would be noticed.
        session.getMixerChannel (0)->addPad (first);
        session.getMixerChannel (session.getNumMixerChannels() - 1)->addPad (last);
        const auto set = [&] (int id, settings::PropertyValue value) { world.settings.setValue (id, value); };

        struct Case
        {
            int id;
            settings::PropertyValue value;
            std::function<bool (const mixer_test::FakeChannelPad&)> reached;
        };
        const Case channelCases[] = {
            {PackSession::SettingIds::oneShotRetrigger, settings::PropertyValue (true),
             [] (const auto& pad) { return pad.oneShot; }},
            {PackSession::SettingIds::midiVelocity, settings::PropertyValue (false),
             [] (const auto& pad) { return !pad.velocity; }},
            {PackSession::SettingIds::focusPadOnPlay, settings::PropertyValue (false),
             [] (const auto& pad) { return !pad.focusOnPlay; }},
            {PackSession::SettingIds::adsrEditSnap, settings::PropertyValue (3),
             [] (const auto& pad) { return pad.snapUpdates == 1; }},
        };
        for (const auto& c : channelCases)
        {
            set (c.id, c.value);
            // The snap case expects exactly one update per pad, so this setting must not be passed
            // on twice or by the other settings' changes.
            EXPECT_TRUE (c.reached (*first) && c.reached (*last)) << juce::String::toHexString (c.id);
        }

        // The reaction to the audio input is posted once per change.
        set (PackSession::SettingIds::reactToAudioInput, settings::PropertyValue (true));
        EXPECT_TRUE (session.isReactingToAudioInput());
        set (PackSession::SettingIds::reactToAudioInput, settings::PropertyValue (true));
        // The value was set to true twice, and a single post shows that the repeated value was not
        // announced.
        EXPECT_EQ (posts.take (PackIds::reactToAudioInput).size(), 1u);

        // The host sync follows its setting only in the plug-in build.
        set (PackSession::SettingIds::syncWithHost, settings::PropertyValue (true));
        EXPECT_EQ (session.isPluginHostSyncOn(), plugin) << plugin;
        EXPECT_EQ (posts.take (PackIds::pluginHostSync).size(), plugin ? 1u : 0u) << plugin;
        world.settings.removeProvider (declared);
    }
}

namespace session_packs_test
{
struct PatternHeard : brio::RecorderListener
{
    void recorderNotification (brio::RecorderState) override {}
    // Keeps only the latest pattern, which is what a test compares after each attempt to start.
    void recorderFilenamePatternChanged (const juce::String& text) override { pattern = text; }
    juce::String pattern;
};
} // namespace session_packs_test

// Goes from an engine that was never prepared, where a start is refused, to a running one, where a
// take is started, fed, stopped and left on disk.
TEST (SessionPacks, ARecordingStartsOnlyWithARunningEngine)
{
    SessionWorld world ({});
    auto& session = world.build();
    PackEvents events;
    session.setTracker (&events);
    auto& recorder = *brio::Recorder::getInstance();
    PatternHeard heard;
    recorder.addListener (&heard);

    // No rate and no block size yet: the recorder is prepared with the defaults, nothing starts.
    EXPECT_FALSE (session.startRecording());
    // The part between the two dashes is the pack's name, blank while no pack is loaded. The
    // pattern is set even though the start is refused.
    EXPECT_EQ (heard.pattern, "%Y %m %D -  - ");
    EXPECT_EQ (session.getRecordingPreparedRate(), 44100.0);
    EXPECT_EQ (session.getRecordingPreparedBlock(), 512);
    EXPECT_FALSE (recorder.isRecording());
    EXPECT_FALSE (events.events.contains ("SESSION/Record/Record Start/0"));

    session.setSamplePackId (insertPack ("Night", 2, 2));
    EXPECT_FALSE (session.startRecording());
    EXPECT_EQ (heard.pattern, "%Y %m %D - Night - ");

    session.stopRecording(); // nothing records: nothing happens
    EXPECT_FALSE (recorder.isRecording());

    // A running engine: the take starts at its rate, is announced, and ends as a WAV file.
    testing_support::TempDirectory folder;
    recorder.setFormat (0);
    recorder.setBaseOutputPath (folder.getFolder().getFullPathName());
    session.getAudioProcessor()->prepareToPlay (48000.0, 256);
    // The engine was prepared with its own rate and block size, and these now replace the defaults
    // in the recorder.
    EXPECT_TRUE (session.startRecording());
    EXPECT_EQ (session.getRecordingPreparedRate(), 48000.0);
    EXPECT_EQ (session.getRecordingPreparedBlock(), 256);
    EXPECT_TRUE (recorder.isRecording() || recorder.isWaitingForSignal());
    EXPECT_TRUE (events.events.contains ("SESSION/Record/Record Start/0"));
    EXPECT_TRUE (session.startRecording()); // already recording
    juce::AudioBuffer<float> block (2, 256);
    for (int i = 0; i < 256; ++i)
    {
        block.setSample (0, i, 0.25f);
        block.setSample (1, i, -0.25f);
    }
    // Feeds the recorder's own callback directly, without the session's processor: 20 blocks of
    // 256 frames, 5120 in all, at a constant level so that the input is not silent.
    for (int b = 0; b < 20; ++b)
        recorder.getCallback()->audioDeviceIOCallback (block.getArrayOfReadPointers(), 2,
                                                       block.getArrayOfWritePointers(), 2, 256);
    session.stopRecording();
    EXPECT_FALSE (recorder.isRecording());
    EXPECT_EQ (folder.getFolder().findChildFiles (juce::File::findFiles, true, "*.wav").size(), 1);
    session.getAudioProcessor()->releaseResources();
    // The recorder outlives this test, so the local listener and the tracker below have to be
    // withdrawn.
    recorder.removeListener (&heard);
    session.setTracker (nullptr);
}

// The same request to close the files is made twice, first during a running take and then during a
// paused one. Only the second may act on it.
TEST (SessionPacks, TheRecordersFilesCloseOnlyWhileNothingRecords)
{
    SessionWorld world ({});
    auto& session = world.build();
    auto& recorder = *brio::Recorder::getInstance();
    auto& thread = *torvane_engine::getRecorderThread();
    testing_support::TempDirectory folder;
    recorder.setFormat (0);
    recorder.setStemMask (1);
    recorder.setBaseOutputPath (folder.getFolder().getFullPathName());
    session.getAudioProcessor()->prepareToPlay (48000.0, 256);
    ASSERT_TRUE (session.startRecording());

    // A running take keeps its files when the device goes.
    static_cast<torvane_engine::EngineContext&> (session).closeRecordingOutputs (-1);
    EXPECT_TRUE (thread.hasOpenStems());

    // A paused one has them closed: a whole WAV file is left.
    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    // 80 x 256 = 20480 frames. The writing is done by another thread, hence the wait for its frame
    // count below.
    for (int b = 0; b < 80; ++b) // more than one of the thread's blocks
        recorder.getCallback()->audioDeviceIOCallback (block.getArrayOfReadPointers(), 2,
                                                       block.getArrayOfWritePointers(), 2, 256);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return thread.getFramesRecorded() > 0; }));
    recorder.setPaused (true);
    // The pause is not yet in force when setPaused returns, and a close requested too early would
    // be ignored as it was above.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !recorder.isRecording(); }));
    EXPECT_TRUE (thread.hasOpenStems());
    static_cast<torvane_engine::EngineContext&> (session).closeRecordingOutputs (-1);
    EXPECT_FALSE (thread.hasOpenStems());
    const auto files = folder.getFolder().findChildFiles (juce::File::findFiles, true, "*.wav");
    ASSERT_EQ (files.size(), 1);
    juce::WavAudioFormat wav;
    // The reader takes over the stream released here, and the true flag makes JUCE delete the
    // stream if no reader can be made. Getting a reader shows that the header was completed when
    // the file was closed.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (files[0].createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);

    // Ends the paused take before the engine is released, so its worker thread does not run on
    // into other tests.
    recorder.getCallback()->audioDeviceStopped();
    recorder.stop();
    EXPECT_FALSE (thread.isThreadRunning()) << "the take's worker ends with it";
    session.getAudioProcessor()->releaseResources();
}

// The row is changed behind the session's back. The 5 columns are taken as they are and the 12
// rows are limited to 10, the same limit as for a new pack.
TEST (SessionPacks, AChangedSessionSizeReloadsTheGrid)
{
    SessionWorld world ({});
    auto& session = world.build();
    session.setSamplePackId (insertPack ("Sized", 3, 3));
    packDb().update ("sampleSessions", {{"columnCount", 5}, {"rowCount", 12}},
                     {{"id", session.getSessionRowId()}});
    EXPECT_TRUE (testing_support::waitUntil ([&] { return session.getColumnCount() == 5; }));
    EXPECT_EQ (session.getRowCount(), 10);
}

TEST (SessionPacks, DeletingTheCurrentSessionEmptiesTheGridAndAResetPackReloadsOnce)
{
    SessionWorld world ({});
    auto& session = world.build();
    juce::int64 grid = -1;
    const auto pack = insertPack ("Reset", 3, 3, 120.0, 1, &grid);
    session.setSamplePackId (pack);
    const auto oldSession = session.getSessionRowId();

    // A pack reset rebuilds the grids and then re-reads the pack: one reload with the new grid row.
    packDb().deleteItems ("sampleGrids", {{"id", grid}});
    // Inserted with the same session as the deleted grid, so only the grid's row id changes.
    const auto newGrid = library_testing::insertRow (packDb(), "sampleGrids",
                                                     {{"sampleSessionId", oldSession}, {"gridType", 0}});
    // Comes before the pack's update, so that the reaction to the update already knows that the
    // grids have to be read again. The changed tempo is there to cause that re-read.
    session.markGridsChanged();
    packDb().update ("samplePacks", {{"bpm", 121.0}}, {{"id", pack}});
    EXPECT_TRUE (testing_support::waitUntil ([&] { return session.getLoopGridRowId() == newGrid; }));

    // Only the session row goes, so the grid is emptied and both row ids become -1 while the pack
    // stays current.
    packDb().deleteItems ("sampleSessions", {{"id", oldSession}});
    EXPECT_TRUE (testing_support::waitUntil ([&] { return session.getSessionRowId() == -1; }));
    EXPECT_EQ (session.getColumnCount(), 0);
    EXPECT_EQ (session.getLoopGridRowId(), -1);
    EXPECT_EQ (session.getPackRowId(), pack);
}

// A plug-in holds the notice back until the host asks for its editor: the files wait, and then show at once.
TEST (SessionPacks, HeldMissingFilesWaitAndShowTogetherWhenLetGo)
{
    SessionWorld world ({});
    auto& session = world.build();
    session.holdMissingFiles (true);
    session.reportMissingFile ("/missing/a.wav");
    session.reportMissingFile ("/missing/b.wav");
    // Gives a window that was only postponed the chance to appear, so a count of 0 means that it
    // is really held.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (session.getMissingFilesShownCount(), 0);
    EXPECT_EQ (session.getMissingFileNames(), juce::StringArray ("/missing/a.wav", "/missing/b.wav"));

    // Letting go shows the window within this call, with both files in the order they were
    // reported, one per line.
    session.holdMissingFiles (false);
    EXPECT_EQ (session.getMissingFilesShownCount(), 1);
    EXPECT_EQ (session.getMissingFilesShownText(), "/missing/a.wav\n/missing/b.wav");
    EXPECT_TRUE (session.getMissingFilesWindow().isCurrentlyModal());
    // Closed by hand so that no modal window is left when the world is taken down.
    session.getMissingFilesWindow().exitModalState (0);
    testing_support::drainMessages (std::chrono::milliseconds (20));
}

TEST (SessionPacks, ATakeEndsWholeWhenTheSessionIsPreparedAtAnotherRate)
{
    // A host prepares the plug-in again while a take records: at the take's rate (a new block size) the
    // take goes on; at another rate it ends there, its file holding what was played at its own rate, never
    // a second's frames at another rate read as its own.
    SessionWorld world ({});
    auto& session = world.build();
    auto& recorder = *brio::Recorder::getInstance();
    testing_support::TempDirectory folder;
    recorder.setFormat (0);
    recorder.setBaseOutputPath (folder.getFolder().getFullPathName());
    auto& processor = *session.getAudioProcessor();
    juce::MidiBuffer midi;
    // Each call allocates a buffer of the block size that was just prepared, since the processor
    // must not be given more frames than that.
    const auto play = [&] (int blocks, int blockSize)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            block.clear();
            processor.processBlock (block, midi);
        }
    };
    processor.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (session.startRecording());
    play (100, 256);
    processor.releaseResources();
    // Same rate, other block size: the take has to survive the release and the new preparation.
    processor.prepareToPlay (48000.0, 512);
    EXPECT_TRUE (recorder.isRecording() || recorder.isWaitingForSignal());
    play (50, 512);
    processor.releaseResources();
    processor.prepareToPlay (44100.0, 512);
    EXPECT_FALSE (recorder.isRecording() || recorder.isWaitingForSignal());
    // Rendered at the new rate after the take has ended. These 86 x 512 = 44032 frames must not be
    // found in the file.
    play (86, 512);
    session.stopRecording();

    const auto takes = folder.getFolder().findChildFiles (juce::File::findFiles, true, "*.wav");
    ASSERT_EQ (takes.size(), 1);
    juce::WavAudioFormat wav;
    const std::unique_ptr<juce::AudioFormatReader> take (
        wav.createReaderFor (takes.getFirst().createInputStream().release(), true));
    ASSERT_NE (take, nullptr);
    EXPECT_EQ (take->sampleRate, 48000.0);
    // 100 x 256 + 50 x 512 = 51200 frames, both stretches played at 48000 and nothing after them.
    EXPECT_EQ (take->lengthInSamples, 100 * 256 + 50 * 512);
    processor.releaseResources();
}

TEST (SessionPacks, ASampleRecordingEndsBeforeThePadsMediaIsReplacedOrCleared)
{
    // While the session records into a loop pad, the pad's media is the recorder's take, and the media it
    // had waits for the recorder to delete it: a switch to another pack, a new file dropped on the pad or
    // its unload, before the recording's first block or during it, ends the recording first.
    enum class Change
    {
        packSwitch,
        newMedia,
        unload
    };
    struct Case
    {
        const char* name;
        Change change;
        // With 0 the change comes after the recorder was claimed but before any block has run;
        // with 20 it comes in the middle of the take.
        int blocksRecorded;
    };
    const Case cases[] = {
        {"pack switch before the first block", Change::packSwitch, 0},
        {"pack switch", Change::packSwitch, 20},
        {"new media", Change::newMedia, 20},
        {"unload", Change::unload, 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SessionWorld world ({"TorvaneAudioFx"});
        auto& session = world.build();
        session_test::SessionBlocks blocks (session);
        blocks.openWholeGrid();
        const auto folder = world.library.folder.getFolder();
        const auto tone = [] (juce::int64 i) { return 0.1f * std::sin (0.05f * (float)i); };
        const auto media = folder.getChildFile ("tone.wav"), other = folder.getChildFile ("other.wav");
        ASSERT_TRUE (pad_test::writePadWav (media, 88200, tone));
        ASSERT_TRUE (pad_test::writePadWav (other, 44100, tone));
        // The pack to switch to is created first, so that First is current when the pad is taken
        // and recorded into.
        session.createUserPack (R"({"columnCount":2,"rowCount":2,"name":"Second"})");
        const auto second = session.getPackRowId();
        session.createUserPack (R"({"columnCount":2,"rowCount":2,"name":"First"})");
        auto* pad = session.getPad (0, 0);
        ASSERT_NE (pad, nullptr);
        // The path is compared as well, because after a second load the old media would otherwise
        // pass for the new one.
        const auto loaded = [pad] (const juce::File& file)
        {
            return testing_support::waitUntil (
                [pad, file]
                {
                    auto* processor = pad->getAudioProcessor();
                    return processor != nullptr && processor->getMediaSource() != nullptr &&
                           pad->getMediaPath() == file.getFullPathName();
                });
        };
        pad->loadMedia (media.getFullPathName());
        ASSERT_TRUE (loaded (media));
        auto& recorder = session.getAudioProcessor()->getSampleRecorder();

        pad->setRecordControl (true);
        ASSERT_TRUE (recorder.isBusy());
        blocks.render (c.blocksRecorded);
        ASSERT_TRUE (recorder.isRecording()); // on an idle clock, at once

        if (c.change == Change::packSwitch)
            session.setSamplePackId (second);
        else if (c.change == Change::newMedia)
            pad->loadMedia (other.getFullPathName());
        else
            pad->requestUnload (false);
        if (c.change == Change::newMedia)
        {
            ASSERT_TRUE (loaded (other));
        }
        // Checked once directly after the change and again further down, after rendering and
        // delivering what was left. The second time catches a take that is filed late or a record
        // control that comes back on.
        EXPECT_FALSE (recorder.isBusy());
        EXPECT_FALSE (pad->isRecordOn());
        blocks.render (400); // past the take's end
        recorder.deliverPendingUpdate();
        testing_support::drainMessages();
        EXPECT_FALSE (recorder.isBusy());
        EXPECT_FALSE (pad->isRecordOn());
        // Takes are written under a path containing _recordings, so a count of 0 means that the
        // ended take was not filed as a track.
        EXPECT_EQ (countRows ("SELECT count(*) FROM sampleTracks WHERE filePath LIKE '%_recordings%'"), 0);
        // The new file stays if one was loaded; after a switch or an unload the pad is empty,
        // since the second pack has no media.
        EXPECT_EQ (pad->getMediaPath(),
                   c.change == Change::newMedia ? other.getFullPathName() : juce::String());
    }
}

TEST (SessionPacks, ARecordPressRefusedWhileAnotherPadRecordsShowsOffAndLeavesThatRecording)
{
    // The session has one sample recorder: while it records into one loop pad, a record press on
    // another is refused. That pad shows its record control off, and its second press (off) neither
    // stops nor unlocks the recording under way.
    TwoTonePads rig (1, 0);
    ASSERT_TRUE (rig.loaded());
    auto& session = rig.session;
    auto& blocks = rig.blocks;
    auto& recorder = rig.recorder;
    const auto& media = rig.media;
    auto* recording = rig.first;
    auto* other = rig.other;
    auto* focused = session.getFocusedPad (torvane_engine::Pad::loopGrid);
    ASSERT_NE (focused, nullptr);

    recording->setRecordControl (true);
    blocks.render (10);
    // Asks which processor the take goes to, not merely whether something records, so a take that
    // moved to the other pad would be noticed.
    ASSERT_TRUE (recorder.isRecordingInto (*recording->getAudioProcessor()));
    EXPECT_TRUE (session.getBeatClock()->isRunning()) << "the recording starts the held clock";
    ASSERT_TRUE (focused->isFocusLocked());

    other->setRecordControl (true);
    blocks.render (10);
    testing_support::drainMessages();
    EXPECT_FALSE (other->isRecordOn());
    EXPECT_TRUE (recording->isRecordOn());
    EXPECT_TRUE (recorder.isRecordingInto (*recording->getAudioProcessor()));

    // Switching off a record control that was refused has to do nothing; the recorder, the first
    // pad and the lock are all checked again afterwards.
    other->setRecordControl (false);
    blocks.render (10);
    testing_support::drainMessages();
    EXPECT_FALSE (other->isRecordOn());
    EXPECT_TRUE (recording->isRecordOn());
    EXPECT_TRUE (recorder.isRecording());
    EXPECT_TRUE (recorder.isRecordingInto (*recording->getAudioProcessor()));
    EXPECT_TRUE (focused->isFocusLocked());
    EXPECT_EQ (other->getMediaPath(), media.getFullPathName());

    // Its take ends; while its file is still being written, the recorder refuses a new take: the press
    // arms nothing and shows off.
    recording->setRecordControl (false);
    // The end is reached by rendering, and the limit of 2000 blocks makes a take that does not end
    // fail the check below instead of hanging the test.
    for (int block = 0; block < 2000 && recorder.isBusy(); ++block)
        blocks.render (1);
    EXPECT_FALSE (recording->isRecordOn());
    ASSERT_FALSE (recorder.isBusy());
    if (recording->holdsRecording()) // unless the writer was done within the blocks' messages
    {
        other->setRecordControl (true);
        EXPECT_FALSE (other->isRecordOn());
        EXPECT_FALSE (other->isRecordWait());
        EXPECT_FALSE (focused->isFocusLocked());
    }
    // The file is finished on another thread, and delivering the recorder's update inside the poll
    // lets the pad learn of it.
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            recorder.deliverPendingUpdate();
            return !recording->holdsRecording();
        }));
    EXPECT_FALSE (other->isRecordOn());
    EXPECT_FALSE (focused->isFocusLocked());
    EXPECT_EQ (other->getMediaPath(), media.getFullPathName());

    // Then a press arms a recording, on the running clock's grid.
    other->setRecordControl (true);
    // The clock now runs, so the press arms the take and waits for the grid, unlike the first
    // recording, which started with the clock held.
    EXPECT_TRUE (other->isRecordWait());
    EXPECT_TRUE (recorder.isRecordingInto (*other->getAudioProcessor()));
    for (int block = 0; block < 2000 && !recorder.isRecording(); ++block)
        blocks.render (1);
    ASSERT_TRUE (recorder.isRecording());
    EXPECT_TRUE (other->isRecordOn());
    blocks.render (20);

    // A recording started on the grid holds nothing of its pad's once its take has ended; until its file
    // is written and filed into its pad, a press elsewhere is refused and leaves the focus on that pad.
    other->setRecordControl (false);
    for (int block = 0; block < 2000 && recorder.isBusy(); ++block)
        blocks.render (1);
    ASSERT_FALSE (recorder.isBusy());
    ASSERT_FALSE (other->holdsRecording());
    if (recorder.isWritingLastTake()) // unless the writer was done within the blocks' messages
    {
        recording->setRecordControl (true);
        EXPECT_FALSE (recording->isRecordOn());
        EXPECT_FALSE (recording->isRecordWait());
        EXPECT_FALSE (focused->isFocusLocked());
        EXPECT_FALSE (recorder.isBusy());
    }
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            recorder.deliverPendingUpdate();
            return other->getMediaPath().contains ("_recordings");
        }));
    const auto recordingsFolder = juce::File (other->getMediaPath()).getParentDirectory();
    // Counted before the next, empty take, so that the same number afterwards shows that it left
    // no file behind.
    const int takesFiled = recordingsFolder.getNumberOfChildFiles (juce::File::findFiles);

    // A start stopped before any block recorded a frame records nothing, files nothing and frees the
    // recorder; the pad keeps its media.
    const auto before = recording->getMediaPath();
    // On the running clock the take is first armed, then blocks are rendered until it has started,
    // and it is stopped with no further block in between.
    recording->setRecordControl (true);
    ASSERT_TRUE (recorder.isRecordingInto (*recording->getAudioProcessor()));
    for (int block = 0; block < 2000 && !recorder.isRecording(); ++block)
        blocks.render (1);
    ASSERT_TRUE (recorder.isRecording());
    recording->setRecordControl (false);
    blocks.render (4);
    recorder.deliverPendingUpdate();
    EXPECT_FALSE (recorder.isBusy());
    EXPECT_FALSE (recording->holdsRecording());
    EXPECT_FALSE (focused->isFocusLocked());
    EXPECT_EQ (recording->getMediaPath(), before);
    EXPECT_EQ (recording->getAudioProcessor()->isLooping(), other->getAudioProcessor()->isLooping());
    EXPECT_EQ (recordingsFolder.getNumberOfChildFiles (juce::File::findFiles), takesFiled);
    // A last press shows that the recorder can be claimed again; it is taken back at once so that
    // nothing stays armed.
    recording->setRecordControl (true);
    EXPECT_TRUE (recorder.isRecordingInto (*recording->getAudioProcessor()));
    recording->setRecordControl (false);
}

TEST (SessionPacks, ARecordPressOnAPadThatIsNotFocusedFilesItsTakeIntoThatPad)
{
    // A remote or a mapping may press the record control of any pad, not only the focused one.
    TwoTonePads rig (1, 1);
    ASSERT_TRUE (rig.loaded());
    auto* focusedBefore = rig.first;
    auto* pressed = rig.other;
    // A precondition: if the pressed pad had the focus, the test would show nothing about the
    // other case.
    ASSERT_EQ (rig.session.getFocusedPad (torvane_engine::Pad::loopGrid)->getTarget(), focusedBefore);

    pressed->setRecordControl (true);
    rig.blocks.render (10);
    ASSERT_TRUE (rig.recorder.isRecordingInto (*pressed->getAudioProcessor()));
    // The record control is not switched off here, so the take has to run to its own end. The
    // limit keeps a take that does not end from looping forever.
    for (int block = 0; block < 3000 && rig.recorder.isBusy(); ++block)
        rig.blocks.render (1);
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            rig.recorder.deliverPendingUpdate();
            return !pressed->holdsRecording();
        }));
    EXPECT_TRUE (pressed->getMediaPath().contains ("_recordings")) << pressed->getMediaPath();
    // The pad with the focus keeps its tone file, so the take did not go there by way of the
    // focus.
    EXPECT_EQ (focusedBefore->getMediaPath(), rig.media.getFullPathName());
    EXPECT_FALSE (pressed->isRecordOn());
    EXPECT_EQ (countRows ("SELECT count(*) FROM sampleTracks WHERE filePath LIKE '%_recordings%'"), 1);
}

TEST (SessionPacks, TheFocusStaysOnARecordedPadUntilItsTakeIsFiled)
{
    // A recording started on the grid: its record control off frees the focus's lock while the take still
    // runs to its end and its file is written. The focused pad files the take, so the focus stays until
    // then.
    TwoTonePads rig (1, 1);
    ASSERT_TRUE (rig.loaded());
    auto* focused = rig.session.getFocusedPad (torvane_engine::Pad::loopGrid);
    // The rig loads only (0, 0) and (1, 1), so this pad has no media. It is the one the focus
    // tries to move to.
    auto* empty = rig.session.getPad (1, 0);
    rig.other->setPlay (true); // the clock runs from here
    rig.other->setPlay (false);
    rig.blocks.render (10);
    ASSERT_TRUE (rig.session.getBeatClock()->isRunning());
    rig.first->setRecordControl (true);
    for (int block = 0; block < 2000 && !rig.recorder.isRecording(); ++block)
        rig.blocks.render (1);
    rig.blocks.render (10);
    ASSERT_TRUE (rig.first->isRecordOn());
    ASSERT_FALSE (rig.first->isRecordWait());
    rig.first->setRecordControl (false);
    rig.blocks.render (1);
    ASSERT_TRUE (rig.recorder.isBusy());
    // focusPad counts from 1, so (2, 1) is the pad that getPad calls (1, 0).
    rig.session.focusPad (2, 1);
    EXPECT_EQ (focused->getTarget(), rig.first) << "while the take runs to its end";

    for (int block = 0; block < 3000 && rig.recorder.isBusy(); ++block)
        rig.blocks.render (1);
    if (rig.recorder.isWritingLastTake()) // unless the writer was done before the blocks' messages ended
    {
        rig.session.focusPad (2, 1);
        EXPECT_EQ (focused->getTarget(), rig.first) << "while the file is written";
    }
    // The wait ends when the pad's media is the new take, and not when the recorder is idle,
    // because the focus is held until the take has been filed.
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            rig.recorder.deliverPendingUpdate();
            return rig.first->getMediaPath().contains ("_recordings");
        }));
    EXPECT_FALSE (rig.first->holdsRecording());
    EXPECT_EQ (empty->getMediaPath(), juce::String());
    // The same request that was refused twice now succeeds, so the focus was held only by the
    // unfinished take.
    rig.session.focusPad (2, 1);
    EXPECT_EQ (focused->getTarget(), empty);
}

TEST (SessionPacks, ASecondRecordPressWhileTheFirstWaitsForTheGridTakesItBack)
{
    TwoTonePads rig (1, 1);
    ASSERT_TRUE (rig.loaded());
    auto* focused = rig.session.getFocusedPad (torvane_engine::Pad::loopGrid);
    auto* pad = rig.first;
    // Noted before the press, since arming may change it and the withdrawal has to bring it back.
    const bool looped = pad->getAudioProcessor()->isLooping();
    rig.other->setPlay (true); // the clock runs from here
    rig.other->setPlay (false);
    rig.blocks.render (10);

    pad->setRecordControl (true);
    ASSERT_TRUE (pad->isRecordWait());
    ASSERT_TRUE (rig.recorder.isRecordingInto (*pad->getAudioProcessor()));
    // This is another press and not a release, so the value is true again. While the pad only
    // waits, it withdraws the recording: the recorder, the lock, the loop state and the media are
    // as before.
    pad->setRecordControl (true);
    EXPECT_FALSE (pad->holdsRecording());
    EXPECT_FALSE (rig.recorder.isBusy());
    EXPECT_FALSE (focused->isFocusLocked());
    EXPECT_EQ (pad->getAudioProcessor()->isLooping(), looped);
    EXPECT_EQ (pad->getMediaPath(), rig.media.getFullPathName());

    // Pressed again, it waits for the grid and records.
    pad->setRecordControl (true);
    ASSERT_TRUE (pad->isRecordWait());
    for (int block = 0; block < 2000 && !rig.recorder.isRecording(); ++block)
        rig.blocks.render (1);
    EXPECT_TRUE (rig.recorder.isRecording());
    EXPECT_TRUE (pad->isRecordOn());
    pad->setRecordControl (false);
}

TEST (SessionPacks, APatternRecordedFromAHeldClockRunsTheClockAndEnds)
{
    // The first thing done after the start: the drum pads' playing recorded into a loop pad as a pattern.
    // Its recording starts the clock, which the pattern's beats need to run and end on.
    SessionWorld world ({"TorvaneAudioFx", "Drumming"});
    auto& session = world.build();
    session_test::SessionBlocks blocks (session);
    blocks.openWholeGrid();
    session.createUserPack (R"({"columnCount":2,"rowCount":2,"name":"First"})");
    auto* pad = session.getPad (0, 0);
    ASSERT_NE (pad, nullptr);
    ASSERT_NE (pad->getSequencer(), nullptr);
    // A precondition: with a clock already running, the test could not show that the recording
    // starts it.
    ASSERT_FALSE (session.getBeatClock()->isRunning());

    pad->setRecordDrumPadsControl (true);
    ASSERT_EQ (session.getDrumPadRecordingMode(), 0);
    blocks.render (50);
    EXPECT_TRUE (session.getBeatClock()->isRunning());
    EXPECT_TRUE (pad->getSequencer()->isRecording());

    pad->setRecordDrumPadsControl (false);
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            blocks.render (1); // the pattern's end comes in a block, its file on another thread
            return !pad->holdsRecording();
        }));
    // Playing by hand is possible again once the pattern is filed, so the finished recording holds
    // nothing back.
    EXPECT_TRUE (session.canPlayFromUser());
    EXPECT_TRUE (pad->getMediaPath().endsWith (".mid")) << pad->getMediaPath();
}

TEST (SessionPacks, PadControlsFromControllersThreadsDuringPackSwitchesActOnTheCurrentPacksPads)
{
    // A controller's thread turns every pad's settings (no file names) while the main thread switches
    // packs, which replaces every pad's rows and media: the settings act on the message thread, between
    // switches.
    SessionWorld world ({"TorvaneAudioFx", "Drumming"});
    auto& session = world.build();
    // The control centre looks addresses up starting from its root, so commands would not reach
    // the session without this.
    world.centre.setRootControllable (&session);
    session_test::SessionBlocks blocks (session);
    blocks.openWholeGrid();
    const auto media = world.library.folder.getFolder().getChildFile ("tone.wav");
    ASSERT_TRUE (pad_test::writePadWav (media, 44100,
                                        [] (juce::int64 i) { return 0.1f * std::sin (0.05f * (float)i); }));
    std::vector<juce::int64> packs;
    for (const char* name : {"First", "Second"})
    {
        // The name is spliced into the JSON between a raw string and an ordinary one, since the
        // text differs for each pack.
        session.createUserPack (juce::String (R"({"columnCount":2,"rowCount":2,"name":")") + name + "\"}");
        packs.push_back (session.getPackRowId());
        // Loads the diagonal, pads (0, 0) and (1, 1), so each pack has both loaded and empty pads
        // under the commands.
        for (int c = 0; c < 2; ++c)
            session.getPad (c, c)->loadMedia (media.getFullPathName());
        testing_support::drainMessages (std::chrono::milliseconds (200));
    }

    std::vector<control::ControlCommand> commands;
    auto& mapper = session.getDeviceMapper();
    // Collects one command per input control of a pad, suited to the kind of value it takes.
    // Controls of other devices and those named Record are passed over, and kinds without a case,
    // text among them, add nothing, so no command carries a file name.
    for (int i = 0; i < mapper.getNumControls(); ++i)
    {
        control::ControlInfo info;
        if (!mapper.getControlInfo (i, info) || !info.isInput() || info.name.startsWith ("Record") ||
            dynamic_cast<torvane_engine::Pad*> (
                mapper.find (info.address.getFamily(), info.address.getDevice())) == nullptr)
            continue;
        using Types = control::ControlAction::Types;
        switch (info.kind)
        {
        case ControlValue::Kind::trigger:
            commands.emplace_back (info.address, control::ControlAction::trigger);
            break;
        case ControlValue::Kind::logic:
            commands.emplace_back (info.address, control::ControlAction::toggle);
            break;
        case ControlValue::Kind::integer:
            commands.emplace_back (info.address, control::ControlAction::increment);
            break;
        case ControlValue::Kind::normal:
            commands.emplace_back (
                info.address,
                control::ControlAction (Types::setNormal, ControlValue (ControlValue::normalTag, 0.3)));
            break;
        case ControlValue::Kind::real:
            commands.emplace_back (
                info.address,
                control::ControlAction (Types::setReal, ControlValue (ControlValue::realTag, 0.5)));
            break;
        default:
            break;
        }
    }
    // Guards the filter above: had it let nothing through, the test would pass without testing
    // anything.
    ASSERT_GT (commands.size(), 100u);

    // Beside it, a player presses the grid's pads: those act at once on that thread, and read what the
    // switch rewrites.
    std::vector<control::ControlCommand> presses;
    // Families 6 and 7 are the two columns and devices 1 and 2 the two rows, so the four presses
    // cover the 2 x 2 grid. Pad (1, 1) is family 7, device 2, as in the last step below.
    for (uint32_t family : {6u, 7u})
        for (uint32_t device : {1u, 2u})
            presses.emplace_back (control::ControlAddress (control::ControlAddress::controlTag, family,
                                                           device, 0,
                                                           toNumber (torvane_engine::PadControlId::state)),
                                  control::ControlAction::toggle);

    std::atomic<bool> switching{true};
    std::atomic<int> switches{0};
    const auto play = [&] (const std::vector<control::ControlCommand>& sent)
    {
        // As fast as a busy controller, up to a share of commands a switch, so that a message thread
        // slower than the controller (a sanitizer's, on a loaded machine) catches up between switches:
        // JUCE's message queue goes on dispatching the pads' carried commands while more keep coming, and
        // the switches would wait for an end that never came.
        std::size_t next = 0;
        // Starting at -1, seen differs from the first count, so the first pass sets the share as
        // any later switch does.
        for (int seen = -1, sentSinceSwitch = 0; switching.load();)
        {
            if (const int now = switches.load(); now != seen)
            {
                seen = now;
                sentSinceSwitch = 0;
            }
            // Sends at most 200 commands per switch and thread, then idles until the counter
            // moves. The remainder makes the list start over when it is used up.
            if (sentSinceSwitch++ < 200)
                world.centre.performCommand (sent[next++ % sent.size()], control::Modifiers());
            std::this_thread::sleep_for (std::chrono::microseconds (50));
        }
    };
    std::jthread controller ([&] { play (commands); });
    std::jthread player ([&] { play (presses); });
    for (int i = 0; i < 100; ++i)
    {
        session.setSamplePackId (packs[(size_t)i % 2]);
        blocks.render (1);
        // Raised after the block, so the threads get their next share only when a switch has been
        // completed.
        ++switches;
    }
    switching = false;
    controller.join();
    player.join();
    // Commands still queued would change the transposition after it is read below, so they are
    // handled first.
    testing_support::drainMessages (std::chrono::milliseconds (100));

    // A step written now reaches the pad of the pack now current.
    auto* pad = session.getPad (1, 1);
    ASSERT_NE (pad, nullptr);
    const int before = pad->getTranspose();
    const control::ControlAddress transpose (control::ControlAddress::controlTag, 7, 2, 0,
                                             toNumber (torvane_engine::PadControlId::transpose));
    std::jthread step (
        [&]
        {
            world.centre.performCommand (
                control::ControlCommand (transpose, control::ControlAction::decrement), control::Modifiers());
        });
    step.join();
    testing_support::drainMessages();
    // The step lowers the value by 1 and stops at -12. The earlier commands may have left the pad
    // anywhere in its range, so the result is worked out from what it was.
    EXPECT_EQ (pad->getTranspose(), std::max (before - 1, -12));
}
