/*
 * Checks how the row classes map their members to database columns, by printing what they read and
 * write as text and comparing it with stored golden files. The first test changes columns in the
 * database and looks at what a row object reads and saves back. The second goes the other way: it
 * calls setters, then looks at the statement the save ran and at the row as stored. Both build one
 * dump for an audio library and one for a video library, and compare each once at its end. The
 * order of the inserts decides ids and pack names, so it is part of the expected text.
 */
#include "library/Author.h"
#include "library/DBInfo.h"
#include "library/SampleGrid.h"
#include "library/SamplePack.h"
#include "library/SamplePackColumn.h"
#include "library/SamplePad.h"
#include "library/SampleSession.h"
#include "library/SampleTrack.h"
#include "library/SampleTracksUserTag.h"
#include "library/SessionRecording.h"
#include "library/tests/support/LibraryTestSupport.h"

#include "foundation/tests/support/GoldenFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace row_columns_test
{

using library_testing::insertRow;
using library_testing::LibraryFolder;

/** A value with its kind: b(ool), i(nt), l(ong), d(ouble), s(tring) or v(oid). */
juce::String describe (const juce::var& value)
{
    // The letter keeps apart values that print alike: an int 2 becomes i2, an int64 2 becomes l2.
    // Anything that matches no test, such as an array or object, also gets the s.
    const auto kind = value.isVoid()     ? "v"
                      : value.isBool()   ? "b"
                      : value.isInt()    ? "i"
                      : value.isInt64()  ? "l"
                      : value.isDouble() ? "d"
                                         : "s";
    // JSON puts quotes round strings, so an empty string shows as s"" and cannot be mistaken for a
    // void value, which shows as vnull. The true argument keeps arrays and objects on one line, as
    // the dump is read line by line.
    return kind + juce::JSON::toString (value, true);
}

/** Every value in its stored order, but the insertion time, which is the clock's. */
juce::String describe (const juce::NamedValueSet& values)
{
    juce::StringArray pieces;
    // The set is walked in the order it holds its values, without sorting, so a column that moves
    // changes the dump as well as one whose value changes.
    for (const auto& value : values)
        if (value.name.toString() != "dateAdded")
            pieces.add (value.name.toString() + "=" + describe (value.value));
    return pieces.joinIntoString (" ");
}

/** One row class: its table, how a row is inserted and how its object reads a handle and writes its
    archive entry. */
struct RowClass
{
    // Used both as the SQL table name and as the heading and trace label in the dump.
    const char* table;
    // Returns the id of the new row. It also inserts the parent rows the new one refers to, so a
    // caller needs nothing but a database.
    std::function<juce::int64 (samples::Database&)> insert;
    // Accepts a null handle too, which gives the entry of an object with no row behind it. With
    // save set, the text starts with the answer to the save.
    std::function<juce::String (samples::Database::DatabaseItem::Ptr, bool save)> load;
};

/** The row object's archive entry, after its answer to a save when asked to save. */
template <typename Row> juce::String loadAndArchive (samples::Database::DatabaseItem::Ptr item, bool save)
{
    Row row (item);
    // The save runs before the entry is built, so the text shows the members as they are after
    // saving. Without a save the prefix is empty, and the line holds just the values.
    const auto answer = save ? (row.saveNow() ? "written " : "unwritten ") : "";
    return answer + describe (row.toArchiveValues());
}

/** A pack with one session, column and grid, and a track on one pad: the rows each class reads. */
std::vector<RowClass> rowClasses()
{
    const auto pack = [] (samples::Database& db)
    {
        // Numbers the pack by the rows already there: with an empty table the first is pack0 and
        // the next pack1. The later row classes insert packs of their own into the same database,
        // so each name shows how many came before.
        const auto count = library_testing::queryInt (db, "SELECT count(*) FROM samplePacks");
        return insertRow (db, "samplePacks", {{"name", "pack" + juce::String (count)}});
    };
    // The lambdas hold copies of each other. They live on in the returned std::function objects
    // after this function ends, when a capture by reference would point at locals that are gone.
    const auto session = [pack] (samples::Database& db)
    {
        // Each call makes a new pack for its session, so two calls never share a parent.
        return insertRow (
            db, "sampleSessions",
            {{"samplePackId", pack (db)}, {"rowCount", 2}, {"columnCount", 4}, {"isDefault", 1}});
    };
    // Inserting a grid runs the whole chain: the pack first, then the session that names it, then
    // the grid that names the session.
    const auto grid = [session] (samples::Database& db) {
        return insertRow (db, "sampleGrids", {{"sampleSessionId", session (db)}, {"gridType", 0}});
    };
    const auto track = [] (samples::Database& db) {
        return insertRow (db, "sampleTracks", {{"name", "t"}, {"filePath", "/m.wav"}});
    };
    // The test works through this list in order on one database, so moving an entry changes the
    // pack names and ids of the entries after it, and with them the golden files.
    return {
        {"samplePacks", pack, loadAndArchive<samples::SamplePack>},
        {"sampleSessions", session, loadAndArchive<samples::SampleSession>},
        {"samplePackColumns",
         [session] (samples::Database& db) {
             return insertRow (db, "samplePackColumns", {{"sampleSessionId", session (db)}, {"columnNo", 1}});
         },
         loadAndArchive<samples::SamplePackColumn>},
        {"sampleGrids", grid, loadAndArchive<samples::SampleGrid>},
        {"sampleTracks", track, loadAndArchive<samples::SampleTrack>},
        {"samplePads",
         [grid, track] (samples::Database& db)
         {
             // The values in braces are evaluated from left to right, so the track is inserted
             // first, then the grid with its session and pack, and the pad last.
             return insertRow (db, "samplePads",
                               {{"sampleTrackId", track (db)},
                                {"sampleGridId", grid (db)},
                                {"columnNo", 1},
                                {"rowNo", 0},
                                {"playModeId", 1}});
         },
         loadAndArchive<samples::SamplePad>},
    };
}

/** A value of the column's kind that no default holds, told apart by the column's position. */
juce::var distinctValue (const juce::var& current, int position)
{
    // The current value decides the kind, so a text column stays text: at position 5 it gets "c5".
    if (current.isString())
        return "c" + juce::String (position);
    // Multiples of 1/32 are exact in binary, so they print without rounding noise: position 3
    // gives 0.03125 * 4 = 0.125, position 4 gives 0.15625.
    if (current.isDouble())
        return 0.03125 * (position + 1);
    // Serves every remaining kind, void and bool included. Positions start at 1, so the smallest
    // result is 3, which stays clear of the 0 and 1 of a flag.
    return position + 2;
}

// Takes each row class through three stages: an object without a row, a row with just the inserted
// columns set, and the same row with its columns set to distinct values. In the last two, the
// object reads the row, saves it and is printed, and then the row is fetched again, so a fault in
// reading shows in the archive line and one in writing in the saved line.
TEST (RowColumns, EveryRowClassReadsAndWritesItsColumnsAsTheStoredDumpShows)
{
    for (const auto video : {false, true})
    {
        SCOPED_TRACE (video ? "video" : "audio");
        LibraryFolder folder (video);
        // A failed ASSERT leaves the whole test, so a library that does not open in the first pass
        // also ends the second.
        auto* db = folder.open().getDatabase();
        ASSERT_NE (db, nullptr);

        juce::String dump;
        for (const auto& rowClass : rowClasses())
        {
            SCOPED_TRACE (rowClass.table);
            dump << "# " << rowClass.table << "\n";
            // Built before the insert and without a save: the values are what the members hold
            // when no column was read.
            dump << "detached " << rowClass.load (nullptr, false) << "\n";

            // A row as inserted, read and written back: what its defaults become.
            const auto id = rowClass.insert (*db);
            // The id is the key for the reads and updates below. Without a valid one they would
            // all miss the row, so the test stops here.
            ASSERT_GT (id, 0);
            dump << "archive " << rowClass.load (db->getItem (rowClass.table, id), true) << "\n";
            // Fetches the row through the database again rather than asking the object, which
            // could report a value it never stored.
            dump << "saved " << describe (db->getItem (rowClass.table, id)->values) << "\n";

            // Every column set apart from the others, read and written back: each lands where it came from.
            int position = 0;
            // The named handle keeps the item alive while the loop walks its values. Calling
            // getItem inside the for statement could let the item go before the first pass.
            const auto inserted = db->getItem (rowClass.table, id);
            for (const auto& column : inserted->values)
            {
                const auto name = column.name.toString();
                // Counted before the skip below, so a number stands for the place in the row. With
                // id as the first column, a text column in second place gets "c2".
                ++position;
                // The id is the key of the update, and dateAdded is left out of the dump. Names
                // ending in Id hold references, for which a made-up number might match no row; the
                // other test changes such columns with chosen values.
                if (name == "id" || name == "dateAdded" || name.endsWith ("Id"))
                    continue;
                // Both sets are new in each pass, so an update carries one column and touches one
                // row.
                juce::NamedValueSet value, where;
                value.set (column.name, distinctValue (column.value, position));
                where.set ("id", id);
                // EXPECT lets the loop go on, so one run names every column that could not be
                // updated.
                EXPECT_TRUE (db->update (rowClass.table, value, where)) << name;
            }
            // With values that differ, a mix-up is visible: if the class read two text columns the
            // wrong way round, "c4" and "c5" would change places here.
            dump << "archive " << rowClass.load (db->getItem (rowClass.table, id), true) << "\n";
            dump << "saved " << describe (db->getItem (rowClass.table, id)->values) << "\n";
        }

        // The whole dump is compared at once, so a changed row class fails the test for each
        // library kind whose text it alters.
        EXPECT_TRUE (testing_support::matchesGolden (
            juce::File (SELKIRT_TEST_DATA_DIR)
                .getChildFile (video ? "golden/rows-video.txt" : "golden/rows-audio.txt"),
            dump));
    }
}

/** A row written through every setter of its object, each given a value that no default holds: the
    object's answer to the save with the statement it ran, its archive entry where it has one, and the row
    as stored. */
template <typename Row, typename Apply>
juce::String setAndSave (samples::Database& db, const juce::String& table, juce::int64 id, Apply apply)
{
    Row row (db.getItem (table, id));
    apply (row);
    // Set up after the setters and just before the save, so that the statements it collects are
    // those of saveNow and not the read that fetched the row.
    library_testing::StatementTrace trace (*db.getConnection());
    juce::String text (row.saveNow() ? "written" : "unwritten");
    // Other statements run by the save are passed over. A save that issues no UPDATE leaves no
    // statement line, which shows in the dump next to its answer.
    for (const auto& statement : trace.get())
        if (statement.startsWith ("UPDATE"))
            text << "\nstatement " << statement;
    // For a row class without toArchiveValues the condition is false and the branch is dropped
    // when the template is instantiated, so the same function compiles for those classes too.
    if constexpr (requires { row.toArchiveValues(); })
        text << "\narchive " << describe (row.toArchiveValues());
    return text + "\nsaved " + describe (db.getItem (table, id)->values);
}

/** The members of the rows that have no archive entry, in their getters' order. */
juce::String describeRecording (const samples::SessionRecording& r)
{
    // Goes through the getters, so there are no kind letters here. The insertion time is printed,
    // unlike in describe, so the row passed in needs a fixed one.
    return "name=" + r.getName() + " description=" + r.getDescriptionText() +
           " artworkId=" + r.getArtworkId() + " dateAdded=" + juce::String (r.getDateAdded()) +
           " bpm=" + juce::String (r.getBpm()) + " duration=" + juce::String (r.getDuration()) +
           " size=" + juce::String (r.getSize()) + " filePath=" + r.getFilePath();
}

// Like describeRecording, prints what the getters return, so it shows the members after loading
// and not the stored columns.
juce::String describeInfo (const samples::DBInfo& i)
{
    return "appVersion=" + i.getAppVersion() + " schemaVersion=" + juce::String (i.getSchemaVersion()) +
           " creationTime=" + juce::String (i.getCreationTime()) +
           " lastLoadedPackId=" + juce::String (i.getLastLoadedPackId());
}

// Saves one row of each class after calling its setters, so the dump ties each setter to a column.
// Text values often carry the setter's place in its list, such as "/r19.wav" for the nineteenth,
// which makes a value in the wrong column easy to trace.
TEST (RowColumns, EverySetterWritesItsOwnColumnAsTheStoredDumpShows)
{
    for (const auto video : {false, true})
    {
        SCOPED_TRACE (video ? "video" : "audio");
        LibraryFolder folder (video);
        auto* db = folder.open().getDatabase();
        ASSERT_NE (db, nullptr);

        // Lookup rows besides the built-in ones, so that every reference can change.
        insertRow (*db, "sampleStyle", {{"name", "style1"}});
        insertRow (*db, "sampleGenre", {{"name", "genre1"}});
        // Parents come before children from here on, because each insert needs the id returned by
        // an earlier one.
        const auto pack = insertRow (*db, "samplePacks", {{"name", "pack"}});
        const auto session =
            insertRow (*db, "sampleSessions",
                       {{"samplePackId", pack}, {"rowCount", 2}, {"columnCount", 4}, {"isDefault", 1}});
        const auto column =
            insertRow (*db, "samplePackColumns", {{"sampleSessionId", session}, {"columnNo", 1}});
        const auto grid = insertRow (*db, "sampleGrids", {{"sampleSessionId", session}, {"gridType", 0}});
        const auto track = insertRow (*db, "sampleTracks", {{"name", "t"}, {"filePath", "/m.wav"}});
        // A second track, so that the pad's reference can move from the first to another row that
        // exists.
        const auto other = insertRow (*db, "sampleTracks", {{"name", "u"}, {"filePath", "/n.wav"}});
        const auto pad = insertRow (*db, "samplePads",
                                    {{"sampleTrackId", track},
                                     {"sampleGridId", grid},
                                     {"columnNo", 1},
                                     {"rowNo", 0},
                                     {"playModeId", 1}});
        // The fixed dateAdded matters: describeRecording prints it, and the clock's time would
        // change the dump on every run.
        const auto recording = insertRow (*db, "sessionRecordings",
                                          {{"name", "r"}, {"dateAdded", 1700000000}, {"filePath", "/r.wav"}});
        // 1600000000000 does not fit in 32 bits, and the cast gives it the type juce::int64
        // whatever type the platform chooses for the bare literal.
        const auto info = insertRow (*db, "DBInfo",
                                     {{"appVersion", "1.0"},
                                      {"schemaVersion", 3},
                                      {"creationTime", (juce::int64)1600000000000},
                                      {"lastLoadedPackId", -1}});
        const auto tag = insertRow (*db, "sampleTracksUserTags", {{"sampleId", track}, {"tagId", 7}});
        const auto author = insertRow (*db, "authors", {{"name", "someone"}, {"url", "https://example.org"}});
        ASSERT_GT (author, 0);

        juce::String dump;
        dump << "# sampleTracks\n"
             << setAndSave<samples::SampleTrack> (*db, "sampleTracks", track,
                                                  [] (samples::SampleTrack& t)
                                                  {
                                                      t.setName ("n1", false);
                                                      t.setFilePath ("/f2.wav", false);
                                                      t.setDuration (3.5, false);
                                                      t.setBpm (4.5, false);
                                                      t.setTypeId (2, false);
                                                      t.setBeats (6, false);
                                                      t.setStyleId (1, false);
                                                      t.setInstrumentId (2, false);
                                                      t.setKeyId (3, false);
                                                      t.setStart (0.125, false);
                                                      t.setEnd (0.875, false);
                                                      t.setAttack (0.25, false);
                                                      t.setDecay (0.375, false);
                                                      t.setSustain (0.625, false);
                                                      t.setRelease (0.75, false);
                                                      t.setSampleGenreId (1, false);
                                                      t.setSampleSourceId (1, false);
                                                      t.setMediaTypeId (2, false);
                                                      t.setResetFile ("/r19.wav", false);
                                                      t.setArtworkId ("art20", false);
                                                      t.setSilent (true, false);
                                                      t.setPartialStart (0.0625, false);
                                                      t.setPartialLength (0.5, false);
                                                      t.setVideoWidth (640, false);
                                                      t.setVideoHeight (480, false);
                                                      // The float fractions in this list are multiples of
                                                      // 1/16, which float and double both hold exactly, so
                                                      // widening them does not change the printed digits.
                                                      t.setVideoContrast (0.125f, false);
                                                      t.setVideoBrightness (0.25f, false);
                                                      t.setVideoSaturation (0.375f, false);
                                                      t.setVideoKeyEnabled (true, false);
                                                      t.setVideoKeyColor (7, false);
                                                      t.setVideoKeyParam1 (0.625f, false);
                                                      t.setVideoKeyParam2 (0.75f, false);
                                                      t.setVideoCategoryId (1, false);
                                                      t.setVideoScale (0.875f, false);
                                                      t.setVideoXPosition (0.0625f, false);
                                                      t.setVideoYPosition (0.1875f, false);
                                                      t.setVideoHue (0.3125f, false);
                                                      t.setUser (true, false);
                                                  })
             << "\n";
        dump << "# samplePads\n"
             << setAndSave<samples::SamplePad> (*db, "samplePads", pad,
                                                [other] (samples::SamplePad& p)
                                                {
                                                    // Text that is itself JSON. Kept as a string it
                                                    // prints with its quotes escaped; turned into an
                                                    // object it would print without the outer quotes,
                                                    // though with the same s in front.
                                                    p.setGeneratorState ("{\"g\": 1}", false);
                                                    p.setSampleTrackId (other, false);
                                                    p.setAudioSubstituteSampleTrackId (other, false);
                                                    p.setColumnNo (3, false);
                                                    p.setRowNo (1, false);
                                                    p.setMixerChannel (2, false);
                                                    p.setGain (0.5, false);
                                                    p.setPlayModeId (2, false);
                                                    p.setQuantize (0.25, false);
                                                    p.setReplaySequenceQuantize (1.5, false);
                                                    // Unlike the other fractions here, 0.3 is not exact
                                                    // in binary. As a float widened to double it is
                                                    // about 0.300000012, so the printed digits depend on
                                                    // the types the value passes through.
                                                    p.setRepeat (0.3f, false);
                                                    p.setReverse (1, false);
                                                    p.setPan (0.125, false);
                                                    p.setPitch (2.0, false);
                                                    p.setTimeStretch (0, false);
                                                    p.setTempoFollow (0, false);
                                                    p.setMuteAudio (1, false);
                                                    p.setSpeedFactor (1.25, false);
                                                })
             << "\n";
        dump << "# samplePacks\n"
             << setAndSave<samples::SamplePack> (*db, "samplePacks", pack,
                                                 [] (samples::SamplePack& p)
                                                 {
                                                     p.setName ("p1", false);
                                                     // Taken as milliseconds this is 1234567.89 seconds.
                                                     // Cutting gives 1234567 where rounding would give
                                                     // 1234568, so the dateAdded line below can tell the
                                                     // two apart.
                                                     p.setDateAdded (1234567890, false);
                                                     p.setShortDescription ("s3", false);
                                                     p.setLongDescription ("l4", false);
                                                     p.setAuthorId (0, false);
                                                     p.setCopyright ("c6", false);
                                                     p.setAboutUrl ("a7", false);
                                                     p.setAuthorUrl ("u8", false);
                                                     p.setVideoPreviewUrl ("v9", false);
                                                     p.setAudioPreviewUrl ("w10", false);
                                                     p.setVersion (2.5, false);
                                                     p.setKeyId (2, false);
                                                     p.setBpm (99.5, false);
                                                     p.setQuantize (2.0, false);
                                                     p.setDrumQuantize (0.25, false);
                                                     p.setIsUser (true, false);
                                                     p.setProductId ("prod17", false);
                                                     p.setArtworkId ("art18", false);
                                                     // Holds a line break on purpose: JSON escapes it, so
                                                     // the archive and saved texts still take one line
                                                     // each.
                                                     p.setResetFile ("/a19\n/b19", false);
                                                 })
             << "\n";
        dump << "# sampleSessions\n"
             << setAndSave<samples::SampleSession> (*db, "sampleSessions", session,
                                                    [] (samples::SampleSession& s)
                                                    {
                                                        // The session was inserted with isDefault 1, so
                                                        // false is the value that makes a change.
                                                        s.setDefault (false, false);
                                                        // The row was inserted with the integers 2 and 4,
                                                        // while these setters are given doubles. The kind
                                                        // letter in the dump shows which type the counts
                                                        // have after the save.
                                                        s.setRowCount (3.0, false);
                                                        s.setColumnCount (5.0, false);
                                                        s.setEffectId (0, false);
                                                        s.setEffectXParam (0.25, false);
                                                        s.setEffectYParam (0.375, false);
                                                        s.setEffectLockParam (true, false);
                                                        s.setVideoEffectName ("v8", false);
                                                        s.setVideoEffectLockParam (true, false);
                                                        s.setVideoEffectXParam (0.625, false);
                                                        s.setVideoEffectYParam (0.75, false);
                                                        s.setResetFile ("/s12", false);
                                                    })
             << "\n";
        dump << "# samplePackColumns\n"
             << setAndSave<samples::SamplePackColumn> (*db, "samplePackColumns", column,
                                                       [] (samples::SamplePackColumn& c)
                                                       {
                                                           c.setColumnNo (2, false);
                                                           c.setLevel (0.5, false);
                                                           c.setEffectXParam (0.125, false);
                                                           c.setEffectYParam (0.25, false);
                                                           c.setEffectId (0, false);
                                                           c.setEffectLockParam (true, false);
                                                           c.setFilter (0.375, false);
                                                           c.setEqBass (0.625, false);
                                                           c.setEqMid (0.75, false);
                                                           c.setEqTreb (0.875, false);
                                                           c.setMute (true, false);
                                                           c.setSolo (true, false);
                                                           c.setColorId (4, false);
                                                       })
             << "\n";
        dump << "# sampleGrids\n"
             << setAndSave<samples::SampleGrid> (*db, "sampleGrids", grid,
                                                 [] (samples::SampleGrid& g) { g.setGridType (1, false); })
             << "\n";

        // The rows without an archive entry: read as inserted, then written through every setter.
        {
            // Read before setAndSave changes the row, so this line shows the inserted values. The
            // block ends the object's life before another is made for the same row.
            samples::SessionRecording r (db->getItem ("sessionRecordings", recording));
            dump << "# sessionRecordings\nloaded " << describeRecording (r) << "\n";
        }
        dump << setAndSave<samples::SessionRecording> (*db, "sessionRecordings", recording,
                                                       [] (samples::SessionRecording& r)
                                                       {
                                                           r.setName ("r1", false);
                                                           r.setDescriptionText ("d2", false);
                                                           r.setArtworkId ("art3", false);
                                                           // Half a second past a whole one, the point at which
                                                           // rounding and cutting can part.
                                                           r.setDateAdded (1800000000500, false);
                                                           r.setBpm (128.5, false);
                                                           r.setDuration (60.25, false);
                                                           // Too large for 32 bits: narrowed to an int on the
                                                           // way it would come back as -1097262572.
                                                           r.setSize (123456789012, false);
                                                           r.setFilePath ("/r8.wav", false);
                                                       })
             << "\n";
        // The insertion times, which the saved lines leave out: in seconds, a pack's cut, a recording's
        // rounded.
        dump << "dateAdded samplePacks "
             << library_testing::queryInt (*db, "SELECT dateAdded FROM samplePacks WHERE id=" +
                                                    juce::String (pack))
             << " sessionRecordings "
             << library_testing::queryInt (*db, "SELECT dateAdded FROM sessionRecordings WHERE id=" +
                                                    juce::String (recording))
             << "\n";
        {
            // Loaded from the row inserted above, before its setters run, so a getter that returns
            // the wrong member shows up against known values.
            samples::DBInfo i (db->getItem ("DBInfo", info));
            dump << "# DBInfo\nloaded " << describeInfo (i) << "\n";
        }
        dump << setAndSave<samples::DBInfo> (*db, "DBInfo", info,
                                             [] (samples::DBInfo& i)
                                             {
                                                 i.setAppVersion ("2.0", false);
                                                 i.setSchemaVersion (4, false);
                                                 // The last three digits are not zero, so a loss of
                                                 // precision to whole thousands would show in the
                                                 // saved line.
                                                 i.setCreationTime (1700000000123, false);
                                                 i.setLastLoadedPackId (5, false);
                                             })
             << "\n";
        {
            // These two classes are only read here. The sample id is turned into a word by
            // comparing it with the track's id, so this line does not depend on the number the
            // database gave out.
            samples::SampleTracksUserTag t (db->getItem ("sampleTracksUserTags", tag));
            samples::Author a (db->getItem ("authors", author));
            dump << "# sampleTracksUserTags\nloaded sampleId=" << (t.sampleId == track ? "track" : "other")
                 << " tagId=" << t.tagId << "\n# authors\nloaded name=" << a.name << "\n";
        }

        // Reached after every table has been written and read, so a difference in one section does
        // not keep the later ones out of the compared text.
        EXPECT_TRUE (testing_support::matchesGolden (
            juce::File (SELKIRT_TEST_DATA_DIR)
                .getChildFile (video ? "golden/setters-video.txt" : "golden/setters-audio.txt"),
            dump));
    }
}

} // namespace row_columns_test
