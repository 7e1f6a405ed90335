// The library's hot paths beside the sqlite3 shell running the same statements on the same kind of file:
// the "cliRatio" counter is our time over the shell's (its process start included).

#include "library/Collection.h"
#include "library/CollectionGenericElement.h"
#include "library/Database.h"
#include "library/DatabaseView.h"
#include "library/LibraryEnvironment.h"
#include "library/SampleGrid.h"
#include "library/SchemaDriver.h"
#include "library/SamplePack.h"
#include "library/SampleTrack.h"
#include "library/sqlite/Statement.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace
{

// The table of the synthetic benchmarks, apart from the library's own schema. AUTOINCREMENT
// numbers a fresh table's rows from 1; filePath is UNIQUE, so each insert also maintains an index
// and each row needs a path of its own.
const char* const trackTable =
    "CREATE TABLE t (id integer PRIMARY KEY AUTOINCREMENT NOT NULL, name text NOT NULL, "
    "filePath text NOT NULL UNIQUE, duration double, bpm double, typeId int, beats int, "
    "styleId int, keyId int, start double, decay double, artworkId text);";

// Records the statements a connection starts while this object lives, with the bound values
// written into the text, so that the shell can replay them. SQLite is given this object's address,
// so it must not be copied or moved, and it must go before the connection closes: declare it after
// the database.
struct ExpandedTrace
{
    explicit ExpandedTrace (sqlite3* connection) : handle (connection)
    {
        sqlite3_trace_v2 (handle, SQLITE_TRACE_STMT, &ExpandedTrace::callback, this);
    }
    // Switches tracing off; otherwise SQLite would keep calling with the address of a destroyed
    // object.
    ~ExpandedTrace() { sqlite3_trace_v2 (handle, 0, nullptr, nullptr); }

    // SQLite calls this as a statement starts, with the prepared statement as third argument.
    // "WHERE id=?" with 7 bound is recorded as "WHERE id=7;": the added semicolon ends the
    // statement in the shell's input.
    static int callback (unsigned, void* context, void* statement, void*)
    {
        auto* text = sqlite3_expanded_sql (static_cast<sqlite3_stmt*> (statement));
        static_cast<ExpandedTrace*> (context)->lines.add (juce::String::fromUTF8 (text) + ";");
        // The expanded text is allocated by SQLite and is the caller's to free.
        sqlite3_free (text);
        return 0;
    }

    sqlite3* handle;
    juce::StringArray lines;
};

// Wall time of one sqlite3 process that reads the script from standard input and runs it on the
// file. The script lies beside the database ("copy.db" gets "copy.db.sql") and is written before
// the clock starts. The shell creates a database file that does not exist yet.
double shellSeconds (const juce::File& file, const juce::String& script)
{
    const auto scriptFile = file.getSiblingFile (file.getFileName() + ".sql");
    scriptFile.replaceWithText (script);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    testing_support::runTool ({"sqlite3", file.getFullPathName()},
                              {.input = scriptFile, .deadline = std::chrono::minutes (10)});
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    scriptFile.deleteFile();
    return seconds;
}

// One row's values, without id. Rows differ only in name and path ("/media/pack/track 7.wav" for
// 7), so an i may be used once per table. The callers count from 0 and ids from 1: row i gets id i
// + 1.
juce::NamedValueSet trackValues (int i)
{
    juce::NamedValueSet v;
    v.set ("name", "Track " + juce::String (i));
    v.set ("filePath", "/media/pack/track " + juce::String (i) + ".wav");
    v.set ("duration", 12.5);
    v.set ("bpm", 120.0);
    v.set ("typeId", 1);
    v.set ("beats", 16);
    v.set ("styleId", 0);
    v.set ("keyId", 3);
    v.set ("start", 0.0);
    v.set ("decay", 0.5);
    v.set ("artworkId", "3f2a");
    return v;
}

// Times 10,000 inserts in one transaction. Two clocks run: the benchmark's own, paused around
// preparation and shell, and the counter readings behind cliRatio, which cover the transaction
// alone.
void BM_TrackInsertsInOneTransaction (benchmark::State& state)
{
    juce::TemporaryFile ours (".db"), theirs (".db");
    double ourSeconds = 0.0, cliSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Both sides issue CREATE TABLE t in every pass and would otherwise meet the old table.
        ours.getFile().deleteFile();
        theirs.getFile().deleteFile();
        samples::Database db (ours.getFile());
        db.getConnection()->execute (trackTable);
        state.ResumeTiming();

        const auto start = juce::Time::getMillisecondCounterHiRes();
        db.beginTransaction();
        for (int i = 0; i < 10000; ++i)
            db.insertOrFail ("t", trackValues (i));
        db.commitTransaction();
        ourSeconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        // The same statements again, expanded, for the shell (untimed).
        state.PauseTiming();
        juce::StringArray statements;
        {
            // A second database repeats the inserts under the trace, which keeps the cost of
            // expanding and storing 10,000 texts out of the measured run.
            juce::TemporaryFile scratch (".db");
            samples::Database again (scratch.getFile());
            again.getConnection()->execute (trackTable);
            // Attached after the CREATE, which is therefore put in front of the script below, and
            // before the transaction opens, so that the shell commits once too and not once per
            // insert.
            ExpandedTrace trace (again.getConnection()->getHandle());
            again.beginTransaction();
            for (int i = 0; i < 10000; ++i)
                again.insertOrFail ("t", trackValues (i));
            again.commitTransaction();
            statements = trace.lines;
        }
        cliSeconds += shellSeconds (theirs.getFile(),
                                    juce::String (trackTable) + "\n" + statements.joinIntoString ("\n"));
        state.ResumeTiming();
    }
    // Totals are divided, not single passes: 0.2 s here against 0.4 s in the shell gives 0.5.
    // Below 1 the library was faster.
    state.counters["cliRatio"] = ourSeconds / cliSeconds;
}
BENCHMARK (BM_TrackInsertsInOneTransaction)->Unit (benchmark::kMillisecond)->Iterations (3);

// Times 10,000 single-row reads by id, from 1 to 10,000 as AUTOINCREMENT gave them. The table is
// filled once, outside the measured loop.
void BM_GetItemReads (benchmark::State& state)
{
    juce::TemporaryFile ours (".db");
    samples::Database db (ours.getFile());
    db.getConnection()->execute (trackTable);
    db.beginTransaction();
    for (int i = 0; i < 10000; ++i)
        db.insertOrFail ("t", trackValues (i));
    db.commitTransaction();

    double ourSeconds = 0.0, cliSeconds = 0.0;
    for (auto _ : state)
    {
        juce::String script;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        for (int i = 1; i <= 10000; ++i)
            benchmark::DoNotOptimize (db.getItem ("t", i));
        ourSeconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        state.PauseTiming();
        for (int i = 1; i <= 10000; ++i)
            script << "SELECT * from t WHERE id=" << i << ";\n";
        // TemporaryFile only picks an unused name, as VACUUM INTO needs: it refuses a target that
        // already has content. The shell thus gets a file of its own while this connection stays
        // open.
        juce::TemporaryFile copy (".db");
        db.getConnection()->execute ("VACUUM INTO '" + copy.getFile().getFullPathName() + "'");
        cliSeconds += shellSeconds (copy.getFile(), script);
        state.ResumeTiming();
    }
    state.counters["cliRatio"] = ourSeconds / cliSeconds;
}
BENCHMARK (BM_GetItemReads)->Unit (benchmark::kMillisecond)->Iterations (3);

// A minimal row object with one mapped column, so that a save measures the shared row machinery
// and little else.
class Row : public samples::CollectionGenericElement
{
public:
    explicit Row (samples::Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
    {
        // Must stay in this body: during the base constructor a virtual call does not reach Row,
        // and bpm's initial value would overwrite anything loaded.
        attachToItem (handle);
    }
    // Flushed while bpm and the saveToRow override still exist.
    ~Row() override { flushPendingSave(); }
    void loadFromRow() override { loadColumns<Row> (rowValues()); }
    bool saveToRow() override { return updateRow (columnValues<Row>()); }
    double bpm = 0.0;

    static constexpr auto columns() { return std::tuple{samples::column ("bpm", &Row::bpm)}; }
};

// Times the save of one object while nine others hold the same row, id 1, so the figure includes
// what a write costs through the other live handles. No shell run is set beside it, hence no
// cliRatio.
void BM_RowObjectSaveWithTenLiveHandles (benchmark::State& state)
{
    juce::TemporaryFile ours (".db");
    samples::Database db (ours.getFile());
    db.getConnection()->execute (trackTable);
    db.insertOrFail ("t", trackValues (0));
    std::vector<std::unique_ptr<Row>> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back (std::make_unique<Row> (db.getItem ("t", 1)));
    double bpm = 100.0;
    for (auto _ : state)
    {
        // Each pass writes a new value (101, 102, ...), so there is a real change to store.
        rows[0]->bpm = (bpm += 1.0);
        benchmark::DoNotOptimize (rows[0]->saveNow());
    }
}
BENCHMARK (BM_RowObjectSaveWithTenLiveHandles)->Unit (benchmark::kMicrosecond);

// A library folder for one benchmark, with the process-wide environment pointed at it. Declare it
// before the Collection: the hooks must be in place when the database is opened, and reverse
// destruction then ends the Collection before its folder is deleted.
struct TemporaryLibrary
{
    TemporaryLibrary()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("library", "");
        folder.createDirectory();
        auto& e = samples::LibraryEnvironment::get();
        // The lambda holds its own copy of the path, since the environment outlives this object.
        const auto data = folder;
        e.dataFolder = [data] { return data; };
        e.featureEnabled = [] (const juce::String&) { return false; };
        e.saveSettings = [] {};
        e.appVersion = [] { return juce::String ("1.0.0 (64bits)"); };
    }
    ~TemporaryLibrary() { folder.deleteRecursively(); }
    juce::File folder;
};

// Times the construction of a Collection and the opening of a library that does not exist yet.
// Each pass's Collection ends with the loop body, before the next pass deletes its file.
void BM_CreateLibrary (benchmark::State& state)
{
    TemporaryLibrary library;
    double ourSeconds = 0.0, cliSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        library.folder.getChildFile ("torvane.torvanedb").deleteFile();
        state.ResumeTiming();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        samples::Collection collection;
        collection.openDatabase();
        ourSeconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        state.PauseTiming();
        const auto dump = juce::File::createTempFile (".db");
        collection.getDatabase()->getConnection()->execute ("VACUUM INTO '" + dump.getFullPathName() + "'");
        juce::String script;
        {
            sqlite3* copy = nullptr;
            sqlite3_open (dump.getFullPathName().toRawUTF8(), &copy);
            sqlite3_stmt* statement = nullptr;
            // SQLite makes its own tables, such as sqlite_sequence for AUTOINCREMENT, and refuses
            // a CREATE for a name starting with "sqlite_", so these stay out of the script.
            sqlite3_prepare_v2 (
                copy, "SELECT sql FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite_%'", -1,
                &statement, nullptr);
            while (sqlite3_step (statement) == SQLITE_ROW)
                script << juce::String::fromUTF8 ((const char*)sqlite3_column_text (statement, 0)) << ";\n";
            sqlite3_finalize (statement);
            sqlite3_close (copy);
        }
        dump.deleteFile();
        const auto empty = juce::File::createTempFile (".db");
        // The single transaction spares the shell a commit per table.
        cliSeconds += shellSeconds (empty, "BEGIN;\n" + script + "COMMIT;\n");
        empty.deleteFile();
        state.ResumeTiming();
    }
    state.counters["cliRatio"] = ourSeconds / cliSeconds;
}
BENCHMARK (BM_CreateLibrary)->Unit (benchmark::kMillisecond)->Iterations (5);

// Times a style's lookup by name. Argument 1 asks for "House" every time; 0 asks for a new name
// each time ("Style 1", "Style 2", ...), so no earlier answer can serve.
void BM_NameLookup (benchmark::State& state)
{
    TemporaryLibrary library;
    samples::Collection collection;
    collection.openDatabase();
    const auto cached = state.range (0) == 1;
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (
            collection.getStyleId (cached ? juce::String ("House") : "Style " + juce::String (++n)));
}
BENCHMARK (BM_NameLookup)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);

// Times the removal of a full grid whose 64 pads play tracks that no other pad uses, among 100,000
// tracks. The passes take grids 1, 2 and 3, since each is gone afterwards.
void BM_RemoveGridWithItsUnusedTracks (benchmark::State& state)
{
    TemporaryLibrary library;
    samples::Collection collection;
    collection.openDatabase();
    auto& db = *collection.getDatabase();
    auto* c = db.getConnection();
    db.beginTransaction();
    c->execute ("INSERT INTO samplePacks (id, name) VALUES (1, 'Big')");
    c->execute ("INSERT INTO sampleSessions (id, samplePackId, rowCount, columnCount) VALUES (1, 1, 8, 8)");
    // 100,000 pads at 64 to a grid need 1,563 grids; the last holds 32.
    c->execute ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1563) "
                "INSERT INTO sampleGrids (id, sampleSessionId) SELECT i, 1 FROM n");
    c->execute (
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO sampleTracks (id, name, filePath) SELECT i, 't', '/media/' || i || '.wav' FROM n");
    // Pad i plays track i + 1, so no track is shared. For i = 100: track 101, grid 100 / 64 + 1 =
    // 2, column 100 % 8 = 4, row (100 / 8) % 8 = 4.
    c->execute ("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
                "INSERT INTO samplePads (sampleTrackId, sampleGridId, columnNo, rowNo, playModeId) "
                "SELECT i + 1, i / 64 + 1, i % 8, (i / 8) % 8, 1 FROM n");
    db.commitTransaction();

    double ourSeconds = 0.0, cliSeconds = 0.0;
    juce::int64 grid = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ++grid;
        // Renewed in every pass, so that the shell starts from the same state as this removal. The
        // old copy must go first, as VACUUM INTO does not overwrite it, and the trace starts after
        // the VACUUM to keep it out of the replay.
        const auto copy = library.folder.getChildFile ("copy.db");
        copy.deleteFile();
        c->execute ("VACUUM INTO '" + copy.getFullPathName() + "'");
        ExpandedTrace trace (c->getHandle());
        state.ResumeTiming();

        const auto start = juce::Time::getMillisecondCounterHiRes();
        samples::SampleGrid (db.getItem ("sampleGrids", grid)).removeWithContents (true, false);
        ourSeconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        state.PauseTiming();
        cliSeconds += shellSeconds (copy, "PRAGMA foreign_keys = ON;\n" + trace.lines.joinIntoString ("\n"));
        state.ResumeTiming();
    }
    state.counters["cliRatio"] = ourSeconds / cliSeconds;
}
BENCHMARK (BM_RemoveGridWithItsUnusedTracks)->Unit (benchmark::kMillisecond)->Iterations (3);

// 1,000 packs of 4 sessions of 8 x 8 pads over 100,000 tracks.
void fillPacks (samples::Database& db)
{
    auto* c = db.getConnection();
    db.beginTransaction();
    c->execute ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                "INSERT INTO samplePacks (id, name) SELECT i, 'Pack ' || i FROM n");
    // Integer division puts four sessions in a pack: 1 to 4 go to pack 1, 5 to pack 2, 4,000 to
    // pack 1,000.
    c->execute ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                "INSERT INTO sampleSessions (id, samplePackId, rowCount, columnCount) SELECT i, (i - 1) / 4 "
                "+ 1, 8, 8 "
                "FROM n");
    c->execute ("INSERT INTO sampleGrids (id, sampleSessionId) SELECT id, id FROM sampleSessions");
    c->execute (
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO sampleTracks (id, name, filePath) SELECT i, 't', '/media/' || i || '.wav' FROM n");
    // 4,000 grids of 64 make 256,000 pads, so each track is used two or three times, in different
    // packs. Pads 0 and 100,000 both play track 1, in packs 1 and 391: removing one pack leaves
    // its tracks in use elsewhere.
    c->execute ("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 255999) "
                "INSERT INTO samplePads (sampleTrackId, sampleGridId, columnNo, rowNo, playModeId) "
                "SELECT i % 100000 + 1, i / 64 + 1, i % 8, (i / 8) % 8, 1 FROM n");
    db.commitTransaction();
}

// Argument 0 times the removal of a pack, 1 its duplication. Only one pass runs, so both work on
// pack 1 with its 4 sessions and 256 pads.
void BM_PackRemovalAndCopy (benchmark::State& state)
{
    TemporaryLibrary library;
    samples::Collection collection;
    collection.openDatabase();
    auto& db = *collection.getDatabase();
    fillPacks (db);
    auto* c = db.getConnection();
    const auto copying = state.range (0) == 1;

    double ourSeconds = 0.0, cliSeconds = 0.0;
    juce::int64 packId = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ++packId;
        const auto copy = library.folder.getChildFile ("copy.db");
        copy.deleteFile();
        c->execute ("VACUUM INTO '" + copy.getFullPathName() + "'");
        // Constructed before the trace and the clock start, so that this step counts on neither
        // side.
        samples::SamplePack pack (db.getSamplePackItem (packId));
        ExpandedTrace trace (c->getHandle());
        juce::NamedValueSet renamed;
        renamed.set ("name", "Copy " + juce::String (packId));
        state.ResumeTiming();

        const auto start = juce::Time::getMillisecondCounterHiRes();
        if (copying)
            benchmark::DoNotOptimize (pack.duplicate (renamed));
        else
            pack.removeWithContents (true, false);
        ourSeconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        state.PauseTiming();
        cliSeconds += shellSeconds (copy, "PRAGMA foreign_keys = ON;\n" + trace.lines.joinIntoString ("\n"));
        state.ResumeTiming();
    }
    state.counters["cliRatio"] = ourSeconds / cliSeconds;
}
BENCHMARK (BM_PackRemovalAndCopy)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (1);

// Times one session's save while a SamplePack object lives for each of the 1,000 packs, to show
// what they cost a write. The vector is declared after the collection, so the packs go before
// their database.
void BM_SessionWriteWithAThousandLivePacks (benchmark::State& state)
{
    TemporaryLibrary library;
    samples::Collection collection;
    collection.openDatabase();
    auto& db = *collection.getDatabase();
    fillPacks (db);
    std::vector<std::unique_ptr<samples::SamplePack>> packs;
    for (juce::int64 id = 1; id <= 1000; ++id)
        packs.push_back (std::make_unique<samples::SamplePack> (db.getSamplePackItem (id)));
    double x = 0.0;
    for (auto _ : state)
    {
        auto* session = packs[0]->getSession (0);
        session->setEffectXParam (x += 0.001, false);
        benchmark::DoNotOptimize (session->saveNow());
    }
}
BENCHMARK (BM_SessionWriteWithAThousandLivePacks)->Unit (benchmark::kMillisecond)->Iterations (5);

// A library of schema version 9 (packs were sessions): the argument's packs (1,000 or 4,000), two per
// product, 64 pads and 8 columns each, over 100,000 tracks, upgraded in place.
const char* const version9Tables = R"SQL(
PRAGMA foreign_keys = OFF;
DROP TABLE sampleSessions; DROP TABLE sampleGrids; DROP TABLE samplePads; DROP TABLE samplePackColumns;
DROP TABLE samplePacks; DROP TABLE sampleTracks;
CREATE TABLE samplePacks (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,name text NOT NULL UNIQUE,dateAdded integer(4) not null default (strftime('%s','now')),shortDescription text,longDescription text,authorId integer DEFAULT(0),copyright text,aboutUrl text,authorUrl text,videoPreviewUrl text,audioPreviewUrl text,version double,keyId integer DEFAULT(0),bpm double DEFAULT(120),quantize double DEFAULT(4),isUser integer,artworkId text,productId text,resetFile text,rowCount integer,columnCount integer,effectId integer DEFAULT(0),effectXParam double DEFAULT(0.5),effectYParam double DEFAULT(0.5),effectLockParam integer DEFAULT(0));
CREATE TABLE samplePads (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,sampleTrackId integer NOT NULL,samplePackId integer NOT NULL,columnNo integer,rowNo integer,gain double NOT NULL DEFAULT(1),playModeId int NOT NULL,quantize double DEFAULT(-1),repeat double,reverse integer,pan double DEFAULT(0.5),pitch double,timeStretch integer DEFAULT(1) NOT NULL,tempoFollow integer DEFAULT(1) NOT NULL,speedFactor double DEFAULT(1),muteAudio integer DEFAULT(0) NOT NULL,audioSubstituteSampleTrackId integer DEFAULT(-1),colorId integer DEFAULT(-1));
CREATE TABLE samplePackColumns (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,samplePackId integer NOT NULL,columnNo integer NOT NULL,level double DEFAULT(1.0),effectXParam double DEFAULT(0.5),effectYParam double DEFAULT(0.5),effectId integer DEFAULT(0),effectLockParam integer DEFAULT(0),filter double DEFAULT(0.5),eqBass double DEFAULT(0.5),eqMid double DEFAULT(0.5),eqTreb double DEFAULT(0.5),isMute integer DEFAULT(0),isSolo integer DEFAULT(0));
CREATE TABLE sampleTracks (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,name text NOT NULL,filePath text NOT NULL UNIQUE,dateAdded integer(4) not null default (strftime('%s','now')),duration double,bpm double,typeId int DEFAULT(1),beats int,styleId int DEFAULT(0),instrumentId int DEFAULT(0),keyId int DEFAULT(0),start double DEFAULT(0),"end" double DEFAULT(1.0),attack double DEFAULT(0),decay double DEFAULT(0.5),sustain double DEFAULT(1.0),"release" double DEFAULT(0),sampleGenreId int DEFAULT(0),sampleSourceId int DEFAULT(3),resetFile text,artworkId text,mediaTypeId int DEFAULT(1),isSilent int DEFAULT(0),partialStart double DEFAULT(0.0) NOT NULL,partialLength double DEFAULT(1.0) NOT NULL);
DELETE FROM sampleType WHERE id=4; DELETE FROM samplePlayMode WHERE id=3; UPDATE DBInfo SET schemaVersion = 9;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
  INSERT INTO sampleTracks (id, name, filePath) SELECT i, 't', '/media/' || i || '.wav' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $PACKS)
  INSERT INTO samplePacks (id, name, productId, rowCount, columnCount) SELECT i, 'Pack ' || ((i + 1) / 2) || ' ' || (4 + i % 2 * 4) || 'x8', 'p' || ((i + 1) / 2), 4 + i % 2 * 4, 8 FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $PACKS * 64 - 1)
  INSERT INTO samplePads (sampleTrackId, samplePackId, columnNo, rowNo, playModeId, colorId) SELECT i % 100000 + 1, i / 64 + 1, i % 8, (i / 8) % 8, 1, i % 8 FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $PACKS * 8 - 1)
  INSERT INTO samplePackColumns (samplePackId, columnNo) SELECT i / 8 + 1, i % 8 FROM n;
)SQL";

/** One integer the connection reads, or -1. */
juce::int64 readInt (samples::Database& db, const char* sql)
{
    sqlite_wrapper::Statement statement (db.getConnection(), sql);
    // No count compared below can be -1, so a statement that fails or gives no row also fails the
    // check.
    if (!db.getConnection()->prepare (statement) || !statement.step() || !statement.hasRow())
        return -1;
    return statement.getFirstInt64();
}

// Times SchemaDriver::upgradeSchema from version 9. The old file is a newly created library in
// which the shell replaces tables by their version 9 form and fills them. The argument is the
// number of old packs; two sizes show how the time grows.
void BM_UpgradeFromVersion9 (benchmark::State& state)
{
    TemporaryLibrary library;
    double ourSeconds = 0.0, cliSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto file = library.folder.getChildFile ("torvane.torvanedb");
        {
            // The scope ends the Collection before the shell rewrites its file.
            samples::Collection fresh;
            fresh.openDatabase();
        }
        const auto packs = state.range (0);
        // For 1,000, packs 1 and 2 become "Pack 1 8x8" and "Pack 1 4x8", both of product p1, and
        // so on in pairs.
        shellSeconds (file, juce::String (version9Tables).replace ("$PACKS", juce::String (packs)));
        const auto copy = library.folder.getChildFile ("copy.db");
        file.copyFileTo (copy);
        // A bare Database, because a Collection runs the schema driver as it opens, and the
        // upgrade would be over before the clock starts.
        samples::Database db (file);
        ExpandedTrace trace (db.getConnection()->getHandle());
        state.ResumeTiming();

        const auto start = juce::Time::getMillisecondCounterHiRes();
        // The time includes the backup copy that versions 9 and older get first.
        const auto upgraded = samples::SchemaDriver::upgradeSchema (db, 9);
        ourSeconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        state.PauseTiming();
        // The upgraded file must be whole: one pack per product, every pad and column kept.
        sqlite_wrapper::Statement check (db.getConnection(),
                                         "SELECT 0, integrity_check FROM pragma_integrity_check");
        const auto whole = db.getConnection()->prepare (check) && check.step() && check.hasRow() &&
                           check.getString() == "ok";
        // For 1,000 old packs: 500 packs, 1,000 sessions, 64,000 pads and 8,000 columns. The whole
        // && chain is the condition, so a single miss gives 0, while the benchmark still reports
        // its time.
        state.counters["clean"] =
            upgraded && whole && readInt (db, "SELECT count(*) FROM pragma_foreign_key_check") == 0 &&
                    readInt (db, "SELECT count(*) FROM samplePacks") == packs / 2 &&
                    readInt (db, "SELECT count(*) FROM sampleSessions") == packs &&
                    readInt (db, "SELECT count(*) FROM samplePads") == packs * 64 &&
                    readInt (db, "SELECT count(*) FROM samplePackColumns") == packs * 8
                ? 1.0
                : 0.0;
        cliSeconds += shellSeconds (copy, trace.lines.joinIntoString ("\n"));
        copy.deleteFile();
        state.ResumeTiming();
    }
    state.counters["cliRatio"] = ourSeconds / cliSeconds;
}
BENCHMARK (BM_UpgradeFromVersion9)->Arg (1000)->Arg (4000)->Unit (benchmark::kMillisecond)->Iterations (1);

// Times the artwork made from one 1920 x 1080 picture. ffmpeg draws it once, before the loop, so
// its run is not in the figure.
void BM_MakeArtworkOfAFullHdJpeg (benchmark::State& state)
{
    TemporaryLibrary library;
    const auto picture = library.folder.getChildFile ("picture.jpg");
    testing_support::runFfmpeg (
        {"-f", "lavfi", "-i", "testsrc=size=1920x1080", "-frames:v", "1", picture.getFullPathName()});
    for (auto _ : state)
        benchmark::DoNotOptimize (samples::SampleTrack::makeArtwork (picture));
}
BENCHMARK (BM_MakeArtworkOfAFullHdJpeg)->Unit (benchmark::kMillisecond)->Iterations (5);

// A browser list over 100,000 tracks joined with their type, searched by name and sorted by name: one
// refresh (count and ids) and the 50 cells of a visible page.
void BM_ViewRefreshAndVisibleCells (benchmark::State& state)
{
    TemporaryLibrary library;
    samples::Collection collection;
    collection.openDatabase();
    auto& db = *collection.getDatabase();
    auto* c = db.getConnection();
    // 7919 and 100,000 share no factor, so the names carry 100,000 different numbers in scattered
    // order: i = 1 gives "track 7919", i = 13 "track 2947". The sort by name thus cannot lean on
    // the id order. Types cycle through 1, 2 and 3.
    c->execute ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                "INSERT INTO sampleTracks (id, name, filePath, typeId) "
                "SELECT i, 'track ' || (i * 7919 % 100000), '/media/' || i || '.wav', 1 + i % 3 FROM n");
    const auto copy = library.folder.getChildFile ("copy.db");
    c->execute ("VACUUM INTO '" + copy.getFullPathName() + "'");

    auto* view = db.createView();
    view->setQuery ("sampleTracks", {}, {}, {"track 1"}, {"sampleTracks.name"}, "sampleTracks.name", true,
                    "JOIN sampleType ON sampleType.id = sampleTracks.typeId", {}, false);
    double ourSeconds = 0.0, refreshSeconds = 0.0, cliSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // A new trace per pass, so that the shell replays this pass alone and not all those before
        // it.
        ExpandedTrace trace (c->getHandle());
        state.ResumeTiming();

        const auto start = juce::Time::getMillisecondCounterHiRes();
        view->refreshNow();
        // Splits the time: refreshMs covers the refresh alone, cliRatio the refresh and the 50
        // cells.
        const auto refreshed = juce::Time::getMillisecondCounterHiRes();
        for (int row = 0; row < 50; ++row)
            benchmark::DoNotOptimize (view->getValue (row, "sampleType.name"));
        const auto end = juce::Time::getMillisecondCounterHiRes();
        refreshSeconds += (refreshed - start) / 1000.0;
        ourSeconds += (end - start) / 1000.0;

        state.PauseTiming();
        cliSeconds += shellSeconds (copy, trace.lines.joinIntoString ("\n"));
        state.ResumeTiming();
    }
    state.counters["rows"] = view->getRowCount();
    // The mean per pass: 0.25 s over 5 passes gives 50 ms.
    state.counters["refreshMs"] = refreshSeconds * 1000.0 / static_cast<double> (state.iterations());
    state.counters["cliRatio"] = ourSeconds / cliSeconds;
    db.deleteView (view);
}
BENCHMARK (BM_ViewRefreshAndVisibleCells)->Unit (benchmark::kMillisecond)->Iterations (5);

} // namespace
