#include "library/Collection.h"

#include "library/SchemaDriver.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace upgrade_test
{

using library_testing::queryInt;
using library_testing::queryText;

// Turns a new library into one of schema version 9: the tables as they were before packs held sessions.
const char* const version9Script = R"SQL(
PRAGMA foreign_keys = OFF;
DROP TABLE sampleSessions; DROP TABLE sampleGrids; DROP TABLE samplePads; DROP TABLE samplePackColumns;
DROP TABLE samplePacks; DROP TABLE sampleTracks;
CREATE TABLE samplePacks (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,name text NOT NULL UNIQUE,dateAdded integer(4) not null default (strftime('%s','now')),shortDescription text,longDescription text,authorId integer DEFAULT(0),copyright text,aboutUrl text,authorUrl text,videoPreviewUrl text,audioPreviewUrl text,version double,keyId integer DEFAULT(0),bpm double DEFAULT(120),quantize double DEFAULT(4),isUser integer,artworkId text,productId text,resetFile text,rowCount integer,columnCount integer,effectId integer DEFAULT(0),effectXParam double DEFAULT(0.5),effectYParam double DEFAULT(0.5),effectLockParam integer DEFAULT(0));
CREATE TABLE samplePads (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,sampleTrackId integer NOT NULL,samplePackId integer NOT NULL,columnNo integer,rowNo integer,gain double NOT NULL DEFAULT(1),playModeId int NOT NULL,quantize double DEFAULT(-1),repeat double,reverse integer,pan double DEFAULT(0.5),pitch double,timeStretch integer DEFAULT(1) NOT NULL,tempoFollow integer DEFAULT(1) NOT NULL,speedFactor double DEFAULT(1),muteAudio integer DEFAULT(0) NOT NULL,audioSubstituteSampleTrackId integer DEFAULT(-1),colorId integer DEFAULT(-1));
CREATE TABLE samplePackColumns (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,samplePackId integer NOT NULL,columnNo integer NOT NULL,level double DEFAULT(1.0),effectXParam double DEFAULT(0.5),effectYParam double DEFAULT(0.5),effectId integer DEFAULT(0),effectLockParam integer DEFAULT(0),filter double DEFAULT(0.5),eqBass double DEFAULT(0.5),eqMid double DEFAULT(0.5),eqTreb double DEFAULT(0.5),isMute integer DEFAULT(0),isSolo integer DEFAULT(0));
CREATE TABLE sampleTracks (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,name text NOT NULL,filePath text NOT NULL UNIQUE,dateAdded integer(4) not null default (strftime('%s','now')),duration double,bpm double,typeId int DEFAULT(1),beats int,styleId int DEFAULT(0),instrumentId int DEFAULT(0),keyId int DEFAULT(0),start double DEFAULT(0),"end" double DEFAULT(1.0),attack double DEFAULT(0),decay double DEFAULT(0.5),sustain double DEFAULT(1.0),"release" double DEFAULT(0),sampleGenreId int DEFAULT(0),sampleSourceId int DEFAULT(3),resetFile text,artworkId text,mediaTypeId int DEFAULT(1),isSilent int DEFAULT(0),partialStart double DEFAULT(0.0) NOT NULL,partialLength double DEFAULT(1.0) NOT NULL);
DELETE FROM sampleType WHERE id=4; UPDATE sampleType SET name='old' || id;
DELETE FROM samplePlayMode WHERE id=3;
UPDATE DBInfo SET schemaVersion = 9;
INSERT INTO sampleTracks (id, name, filePath, typeId, partialStart) VALUES (1, 'a', '/a.wav', 1, 0.25), (2, 'b', '/b.wav', 3, 0), (3, 'c', '/c.wav', 2, 0);
INSERT INTO samplePacks (id, name, productId, rowCount, columnCount, effectId, effectXParam) VALUES
  (1, 'Deep House 2x4', 'p1', 2, 4, 0, 0.25), (2, 'Deep House 8x8', 'p1', 8, 8, 0, 0.75),
  (3, 'Solo', NULL, 1, 2, 0, 0.5), (4, 'Empty', '', 2, 2, 0, 0.5);
INSERT INTO samplePads (sampleTrackId, samplePackId, columnNo, rowNo, playModeId, colorId) VALUES
  (1, 1, 0, 0, 1, 5), (2, 1, 2, 0, 1, 7), (3, 1, 1, 1, 1, 3),
  (1, 2, 0, 0, 1, 4), (3, 3, 0, 0, 1, 2);
INSERT INTO samplePackColumns (samplePackId, columnNo) VALUES (1, 0), (1, 1), (1, 2), (2, 0), (3, 0);
)SQL";

juce::StringArray namesOfPacks (samples::Database& db)
{
    juce::StringArray names;
    for (auto* row : db.selectItems ("samplePacks", {}, "id"))
        names.add (row->values["name"].toString());
    return names;
}

TEST (LibraryUpgrade, AVersion9LibraryBecomesOnePackPerProductWithSessions)
{
    library_testing::LibraryFolder folder (false, true);
    folder.open();
    const auto file = folder.libraryFile();
    const auto removedReset = folder.folder.file ("Samples/Old/reset.xml");
    removedReset.create();
    folder.collection.reset();
    library_testing::runSqliteShell (file, juce::String (version9Script) +
                                               "UPDATE samplePacks SET resetFile='" +
                                               removedReset.getFullPathName() + "' WHERE id=2;");
    ASSERT_EQ (library_testing::runSqliteShell (file, "SELECT schemaVersion FROM DBInfo;").trim(), "9");

    samples::LibraryEnvironment::get().now = [] { return juce::Time (2026, 11, 16, 9, 5, 7, 0, true); };
    auto& collection = folder.open();
    auto& db = *collection.getDatabase();
    ASSERT_TRUE (db.isReady());
    EXPECT_TRUE (folder.folder.file ("torvane.202612350090507.torvanedb.bak").existsAsFile());
    EXPECT_EQ (queryInt (db, "SELECT schemaVersion FROM DBInfo"), 14);
    EXPECT_EQ (queryText (db, "SELECT 0, integrity_check FROM pragma_integrity_check"), "ok");
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM pragma_foreign_key_check"), 0);

    // One pack per product id (packs without one are their own), named without the grid suffix.
    EXPECT_EQ (namesOfPacks (db).joinIntoString (","), "Deep House,Solo,Empty");
    EXPECT_FALSE (removedReset.exists());
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM sampleSessions WHERE samplePackId=1"), 2);
    EXPECT_EQ (queryInt (db, "SELECT id FROM sampleSessions WHERE samplePackId=1 AND isDefault=1"),
               queryInt (db, "SELECT id FROM sampleSessions WHERE samplePackId=1 AND rowCount=8"));
    EXPECT_EQ (queryText (db, "SELECT 0, effectXParam FROM sampleSessions WHERE rowCount=8"), "0.75");
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM sampleSessions"), 4);

    // A main and, with "Drumming", a drum grid per session; every pad on the main grid.
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM sampleGrids"), 8);
    EXPECT_EQ (queryInt (db,
                         "SELECT count(*) FROM samplePads WHERE sampleGridId IN (SELECT id FROM sampleGrids "
                         "WHERE gridType=0)"),
               5);

    // Column c takes the colour of the first row's pad in column c; a gap keeps the default.
    const auto firstSession =
        queryInt (db, "SELECT id FROM sampleSessions WHERE rowCount=2 AND columnCount=4");
    const auto colourOf = [&] (int column)
    {
        return queryInt (db, "SELECT colorId FROM samplePackColumns WHERE sampleSessionId=" +
                                 juce::String (firstSession) + " AND columnNo=" + juce::String (column));
    };
    EXPECT_EQ (colourOf (0), 5);
    EXPECT_EQ (colourOf (1), -1);
    EXPECT_EQ (colourOf (2), 7);

    // Lookup rows and the tracks' rebuild.
    EXPECT_EQ (queryText (db, "SELECT 0, name FROM sampleType WHERE id=4"), "note");
    EXPECT_EQ (queryText (db, "SELECT 0, name FROM samplePlayMode WHERE id=3"), "oneshot-retrigger");
    EXPECT_EQ (queryInt (db, "SELECT typeId * 10 + isUser FROM sampleTracks WHERE id=2"), 11);
    EXPECT_EQ (queryText (db, "SELECT 0, partialStart FROM sampleTracks WHERE id=1"), "0.25");
    EXPECT_TRUE (
        queryText (db, "SELECT 0, sql FROM sqlite_schema WHERE name='samplePads'").contains ("FOREIGN KEY"));
}

int lookupIndexes (samples::Database& db)
{
    return (int)queryInt (db, "SELECT count(*) FROM sqlite_schema WHERE type='index' AND name IN "
                              "('samplePads_sampleTrackId', 'samplePads_audioSubstituteSampleTrackId')");
}

TEST (LibraryUpgrade, APackOfAnotherProductBearingTheMastersNameKeepsItsSessionsAndFiles)
{
    library_testing::LibraryFolder folder;
    folder.open();
    const auto file = folder.libraryFile();
    const auto otherReset = folder.folder.file ("Samples/Other/reset.xml");
    otherReset.create();
    folder.collection.reset();
    library_testing::runSqliteShell (
        file, juce::String (version9Script) +
                  "INSERT INTO samplePacks (id, name, productId, rowCount, columnCount, resetFile) VALUES "
                  "(5, 'Deep House 4x4', 'p2', 4, 4, '" +
                  otherReset.getFullPathName() +
                  "');\nINSERT INTO samplePads (sampleTrackId, samplePackId, columnNo, rowNo, playModeId) "
                  "VALUES (2, 5, 0, 0, 1);");

    auto& db = *folder.open().getDatabase();
    ASSERT_TRUE (db.isReady());
    EXPECT_EQ (queryInt (db, "SELECT schemaVersion FROM DBInfo"), 14);
    EXPECT_EQ (namesOfPacks (db).joinIntoString (","), "Deep House,Solo,Empty,Deep House 4x4");
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM sampleSessions WHERE samplePackId=5"), 1);
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM sampleSessions WHERE samplePackId=1"), 2);
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM samplePads"), 6);
    EXPECT_TRUE (otherReset.existsAsFile());
    EXPECT_EQ (queryText (db, "SELECT 0, integrity_check FROM pragma_integrity_check"), "ok");
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM pragma_foreign_key_check"), 0);

    // The lookup indexes are there; the migration's own went with the old tables.
    EXPECT_EQ (lookupIndexes (db), 2);
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM sqlite_schema WHERE name LIKE 'migration%'"), 0);
}

TEST (LibraryUpgrade, TheLookupIndexesAreMadeAtCreationAndAtEveryOpenWithoutANewVersion)
{
    library_testing::LibraryFolder folder;
    EXPECT_EQ (lookupIndexes (*folder.open().getDatabase()), 2);
    folder.collection.reset();

    // An older build's file has none.
    library_testing::runSqliteShell (folder.libraryFile(),
                                     "DROP INDEX samplePads_sampleTrackId;\n"
                                     "DROP INDEX samplePads_audioSubstituteSampleTrackId;");
    auto& db = *folder.open().getDatabase();
    EXPECT_EQ (lookupIndexes (db), 2);
    EXPECT_EQ (queryInt (db, "SELECT schemaVersion FROM DBInfo"), 14);

    // Usage checks take them.
    sqlite3_stmt* plan = nullptr;
    ASSERT_EQ (SQLITE_OK,
               sqlite3_prepare_v2 (db.getConnection()->getHandle(),
                                   "EXPLAIN QUERY PLAN SELECT 1 FROM samplePads WHERE sampleTrackId=1 "
                                   "UNION ALL SELECT 1 FROM samplePads WHERE "
                                   "audioSubstituteSampleTrackId=1 LIMIT 1",
                                   -1, &plan, nullptr));
    juce::String details;
    while (sqlite3_step (plan) == SQLITE_ROW)
        details << reinterpret_cast<const char*> (sqlite3_column_text (plan, 3)) << "\n";
    sqlite3_finalize (plan);
    EXPECT_TRUE (details.contains ("USING COVERING INDEX samplePads_sampleTrackId")) << details;
    EXPECT_TRUE (details.contains ("USING COVERING INDEX samplePads_audioSubstituteSampleTrackId"))
        << details;
}

TEST (LibraryUpgrade, RecentVersionsReachTheCurrentSchema)
{
    for (const auto version : {10, 11, 12, 13})
    {
        SCOPED_TRACE (version);
        library_testing::LibraryFolder folder;
        folder.open();
        const auto file = folder.libraryFile();
        folder.collection.reset();
        juce::String script =
            "PRAGMA foreign_keys = OFF; UPDATE DBInfo SET schemaVersion = " + juce::String (version) +
            "; ALTER TABLE samplePads DROP COLUMN generatorState;";
        if (version <= 11)
            script << "ALTER TABLE sampleSessions DROP COLUMN resetFile;";
        library_testing::runSqliteShell (file, script);

        auto& db = *folder.open().getDatabase();
        EXPECT_EQ (queryInt (db, "SELECT schemaVersion FROM DBInfo"), 14);
        EXPECT_EQ (
            queryInt (db, "SELECT count(*) FROM pragma_table_info('samplePads') WHERE name='generatorState'"),
            1);
        EXPECT_EQ (
            queryInt (db, "SELECT count(*) FROM pragma_table_info('sampleSessions') WHERE name='resetFile'"),
            1);
        EXPECT_EQ (queryText (db, "SELECT 0, integrity_check FROM pragma_integrity_check"), "ok");
        EXPECT_EQ (queryInt (db, "SELECT count(*) FROM pragma_foreign_key_check"), 0);
    }
}

juce::StringArray columnsOf (samples::Database& db, const juce::String& table)
{
    juce::StringArray columns;
    sqlite_wrapper::Statement info (db.getConnection(), "PRAGMA table_info(" + table + ")");
    if (db.getConnection()->prepare (info))
        while (info.step() && info.hasRow())
            columns.add (info.getString());
    return columns;
}

TEST (LibraryUpgrade, OlderVersionsReachEveryCurrentColumn)
{
    struct Case
    {
        int version;
        const char* drops;
    };
    const Case cases[] = {
        {7, "ALTER TABLE samplePads DROP COLUMN audioSubstituteSampleTrackId;"},
        {5, "ALTER TABLE samplePads DROP COLUMN audioSubstituteSampleTrackId; ALTER TABLE samplePads DROP "
            "COLUMN "
            "tempoFollow; ALTER TABLE samplePads DROP COLUMN speedFactor; ALTER TABLE samplePads DROP COLUMN "
            "muteAudio;"},
        {3, "ALTER TABLE samplePads DROP COLUMN audioSubstituteSampleTrackId; ALTER TABLE samplePads DROP "
            "COLUMN "
            "tempoFollow; ALTER TABLE samplePads DROP COLUMN speedFactor; ALTER TABLE samplePads DROP COLUMN "
            "muteAudio;"},
        {1, "ALTER TABLE samplePads DROP COLUMN audioSubstituteSampleTrackId; ALTER TABLE samplePads DROP "
            "COLUMN "
            "tempoFollow; ALTER TABLE samplePads DROP COLUMN speedFactor; ALTER TABLE samplePads DROP COLUMN "
            "muteAudio; ALTER TABLE samplePads DROP COLUMN timeStretch; ALTER TABLE sampleTracks DROP COLUMN "
            "partialStart; ALTER TABLE sampleTracks DROP COLUMN partialLength;"},
        {0,
         "ALTER TABLE samplePads DROP COLUMN audioSubstituteSampleTrackId; ALTER TABLE samplePads DROP "
         "COLUMN "
         "tempoFollow; ALTER TABLE samplePads DROP COLUMN speedFactor; ALTER TABLE samplePads DROP COLUMN "
         "muteAudio; ALTER TABLE sampleTracks DROP COLUMN partialStart; ALTER TABLE sampleTracks DROP COLUMN "
         "partialLength; ALTER TABLE samplePackColumns DROP COLUMN isMute; ALTER TABLE samplePackColumns "
         "DROP "
         "COLUMN isSolo;"},
    };

    library_testing::LibraryFolder reference;
    auto& current = *reference.open().getDatabase();
    const juce::StringArray tables{"samplePads",  "sampleTracks", "samplePackColumns", "sampleSessions",
                                   "sampleGrids", "samplePacks",  "sampleType",        "samplePlayMode"};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.version);
        library_testing::LibraryFolder folder;
        folder.open();
        const auto file = folder.libraryFile();
        folder.collection.reset();
        library_testing::runSqliteShell (
            file, juce::String (version9Script) + c.drops +
                      "UPDATE DBInfo SET schemaVersion = " + juce::String (c.version) + ";");
        ASSERT_EQ (library_testing::runSqliteShell (file, "SELECT schemaVersion FROM DBInfo;").trim(),
                   juce::String (c.version));

        auto& db = *folder.open().getDatabase();
        ASSERT_TRUE (db.isReady());
        EXPECT_EQ (queryInt (db, "SELECT schemaVersion FROM DBInfo"), 14);
        for (const auto& table : tables)
        {
            const auto have = columnsOf (db, table);
            for (const auto& column : columnsOf (current, table))
                EXPECT_TRUE (have.contains (column)) << table << "." << column;
        }
        EXPECT_EQ (queryText (db, "SELECT 0, integrity_check FROM pragma_integrity_check"), "ok");
        EXPECT_EQ (queryInt (db, "SELECT count(*) FROM pragma_foreign_key_check"), 0);
        EXPECT_EQ (namesOfPacks (db).joinIntoString (","), "Deep House,Solo,Empty");
    }
}

//==============================================================================
// Processes that meet on one library file.

/** A version-9 library of the folder (five pads), closed. */
juce::File makeVersion9Library (library_testing::LibraryFolder& folder)
{
    folder.open();
    folder.collection.reset();
    const auto file = folder.libraryFile();
    library_testing::runSqliteShell (file, version9Script);
    return file;
}

/** The names of the folder's library, backup and moved files, sorted, joined by commas. */
juce::String libraryFiles (library_testing::LibraryFolder& folder)
{
    juce::StringArray names;
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder.folder.getFolder(), false, "*.torvanedb;*.bak"))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names.joinIntoString (",");
}

/** Every file of the folder (journals too), sorted, each with the SHA-256 of its bytes. Read by another
    process: a descriptor of the library opened and closed in this one would end this process's record
    locks on it. */
juce::String folderDigests (library_testing::LibraryFolder& folder)
{
    juce::StringArray command;
    for (const auto& entry : juce::RangedDirectoryIterator (folder.folder.getFolder(), false))
        command.add (entry.getFile().getFullPathName());
    command.sort (false);
    command.insert (0, "--");
    command.insert (0, "sha256sum");
    const auto digests = testing_support::runToolForOutput (command);
    return digests.succeeded() ? digests.output : juce::String ("sha256sum failed");
}

/** The names of the folder's files with ".part" in them, sorted, joined by commas. */
juce::String partFiles (library_testing::LibraryFolder& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder.folder.getFolder(), false, "*.part*"))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names.joinIntoString (",");
}

juce::String shellValue (const juce::File& file, const juce::String& sql)
{
    return library_testing::runSqliteShell (file, sql).trim();
}

/** The child's file changes (writes, truncations, removals of the library, its journal and its backup),
    counted through a layer over SQLite's own files, so that a test can kill a process between any two of
    them; the first time a lock is found busy, so that a test can kill a process while it waits for the
    library; and the times the library is let go of, so that a test can act between two looks of a
    process at the file. */
namespace file_changes
{
    sqlite3_vfs* systemFiles = nullptr;
    sqlite3_vfs countingFiles;

    /** SQLite gives a library's file methods that lock and its journals methods that do not: each kind
        is looked through by a copy of its own. */
    struct CountedMethods
    {
        const sqlite3_io_methods* system = nullptr;
        sqlite3_io_methods counting{};
    };
    std::array<CountedMethods, 4> kinds;

    const sqlite3_io_methods& systemMethodsOf (const sqlite3_file* file)
    {
        for (const auto& kind : kinds)
            if (file->pMethods == &kind.counting)
                return *kind.system;
        std::abort();
    }

    int changes = 0;
    int killAt = 0;
    std::function<void()> firstBusyLock;
    int letGoes = 0;
    int pauseAtLetGo = 0;
    std::function<void()> letGo;

    void change()
    {
        if (++changes == killAt)
            ::raise (SIGKILL);
    }

    int write (sqlite3_file* file, const void* data, int size, sqlite3_int64 offset)
    {
        change();
        return systemMethodsOf (file).xWrite (file, data, size, offset);
    }

    int truncate (sqlite3_file* file, sqlite3_int64 size)
    {
        change();
        return systemMethodsOf (file).xTruncate (file, size);
    }

    int lock (sqlite3_file* file, int level)
    {
        const auto result = systemMethodsOf (file).xLock (file, level);
        if (result == SQLITE_BUSY && firstBusyLock)
            std::exchange (firstBusyLock, nullptr)();
        return result;
    }

    int unlock (sqlite3_file* file, int level)
    {
        const auto result = systemMethodsOf (file).xUnlock (file, level);
        if (level == SQLITE_LOCK_NONE && ++letGoes == pauseAtLetGo && letGo)
            letGo();
        return result;
    }

    int open (sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        const auto result = systemFiles->xOpen (systemFiles, name, file, flags, outFlags);
        if (result != SQLITE_OK || file->pMethods == nullptr)
            return result;
        // The system's file is used as it is; only its methods are looked through.
        for (auto& kind : kinds)
        {
            if (kind.system == nullptr)
            {
                kind.system = file->pMethods;
                kind.counting = *kind.system;
                kind.counting.xWrite = write;
                kind.counting.xTruncate = truncate;
                kind.counting.xLock = lock;
                kind.counting.xUnlock = unlock;
            }
            if (kind.system == file->pMethods)
            {
                file->pMethods = &kind.counting;
                break;
            }
        }
        return result;
    }

    int remove (sqlite3_vfs*, const char* name, int syncFolder)
    {
        change();
        return systemFiles->xDelete (systemFiles, name, syncFolder);
    }

    /** Every connection opened from now on is counted; the process kills itself at change killAt (0:
        never). */
    void countFrom (int killAtChange)
    {
        killAt = killAtChange;
        systemFiles = sqlite3_vfs_find (nullptr);
        countingFiles = *systemFiles;
        countingFiles.zName = "selkirt-test-counting";
        countingFiles.pNext = nullptr;
        countingFiles.xOpen = open;
        countingFiles.xDelete = remove;
        sqlite3_vfs_register (&countingFiles, 1);
    }
} // namespace file_changes

/** The folder's library opened in this process: ready, whole, current, with every pad; beside it only
    whole dated backups, no journal still to play back and no copy cut short. */
void expectOpensWholeAndCurrent (library_testing::LibraryFolder& folder, const juce::File& file)
{
    EXPECT_TRUE (folder.open().getDatabase()->isReady());
    folder.collection.reset();
    EXPECT_EQ (shellValue (file, "PRAGMA integrity_check;"), "ok");
    EXPECT_EQ (shellValue (file, "SELECT schemaVersion FROM DBInfo;"), "14");
    EXPECT_EQ (shellValue (file, "SELECT count(*) FROM samplePads;"), "5");
    EXPECT_EQ (
        shellValue (file, "SELECT group_concat(name) FROM (SELECT name FROM samplePacks ORDER BY id);"),
        "Deep House,Solo,Empty");
    EXPECT_EQ (shellValue (file, "SELECT count(*) FROM sampleSessions;"), "4");
    for (const auto& name : juce::StringArray::fromTokens (libraryFiles (folder), ",", ""))
    {
        if (name == file.getFileName())
            continue;
        SCOPED_TRACE (name);
        EXPECT_TRUE (name.startsWith ("torvane.2")) << "a dated backup, nothing moved aside";
        const auto backup = folder.folder.getFolder().getChildFile (name);
        EXPECT_EQ (shellValue (backup, "PRAGMA integrity_check;"), "ok");
        EXPECT_EQ (shellValue (backup, "SELECT count(*) FROM samplePads;"), "5");
    }
    // A journal killed at its very end keeps its cleared header: SQLite plays back none that has one.
    juce::MemoryBlock journal;
    juce::File (file.getFullPathName() + "-journal").loadFileAsData (journal);
    EXPECT_TRUE (journal.isEmpty() || journal[0] == 0) << "no journal to play back is left";
    EXPECT_EQ (partFiles (folder), "") << "no copy cut short is left";
}

/** The folder's library opened by that many processes at once: each answers ready or locked, one at least
    ready. */
void expectOpenedAtOnce (library_testing::LibraryFolder& folder, int processes)
{
    std::vector<std::unique_ptr<library_testing::LibraryProcess>> opening;
    for (int i = 0; i < processes; ++i)
        opening.push_back (
            std::make_unique<library_testing::LibraryProcess> (folder.folder.getFolder(), false, false));
    int ready = 0;
    for (auto& process : opening)
    {
        const auto said = process->readLine();
        ready += said == "ready" ? 1 : 0;
        EXPECT_TRUE (said == "ready" || said == "locked: another process holds the library file") << said;
        EXPECT_EQ (process->waitForExit(), 0);
    }
    EXPECT_GE (ready, 1);
}

// The other side of the tests below: run as a process of its own by library_testing::LibraryProcess.
TEST (LibraryChildProcess, DISABLED_OpensTheLibraryOfItsFolder)
{
    const auto* folder = std::getenv ("SELKIRT_LIBRARY_CHILD_FOLDER");
    if (folder == nullptr)
    {
        GTEST_SKIP() << "run by the tests of processes that meet on one library";
    }
    auto* toParent = fdopen (3, "w");
    auto* fromParent = fdopen (4, "r");
    ASSERT_NE (toParent, nullptr);
    ASSERT_NE (fromParent, nullptr);
    const auto say = [toParent] (const juce::String& line)
    {
        std::fputs ((line + "\n").toRawUTF8(), toParent);
        std::fflush (toParent);
    };

    auto& environment = samples::LibraryEnvironment::get();
    const juce::File data (juce::String::fromUTF8 (folder));
    const auto video = juce::String (std::getenv ("SELKIRT_LIBRARY_CHILD_VIDEO")) == "1";
    environment.dataFolder = [data] { return data; };
    environment.featureEnabled = [video] (const juce::String& name) { return name == "Selkirt" && video; };
    environment.saveSettings = [] {};
    if (juce::String (std::getenv ("SELKIRT_LIBRARY_CHILD_PAUSE")) == "1")
        samples::SchemaDriver::setUpgradeStepHook (
            [&] (const juce::String& step)
            {
                say (step);
                char answer[16];
                juce::ignoreUnused (std::fgets (answer, sizeof (answer), fromParent));
            });

    const auto setting = [] (const char* name) { return juce::String (std::getenv (name)); };
    const auto counted = setting ("SELKIRT_LIBRARY_CHILD_COUNT_CHANGES") == "1";
    // Under memory pressure SQLite writes changed pages out while a statement runs, not only at commit.
    if (setting ("SELKIRT_LIBRARY_CHILD_SPILL_PAGES") == "1")
        sqlite3_soft_heap_limit64 (1);
    const auto pauseWhenWaiting = setting ("SELKIRT_LIBRARY_CHILD_PAUSE_WHEN_WAITING") == "1";
    file_changes::pauseAtLetGo = setting ("SELKIRT_LIBRARY_CHILD_PAUSE_AT_LET_GO").getIntValue();
    if (counted || pauseWhenWaiting || file_changes::pauseAtLetGo > 0)
        file_changes::countFrom (setting ("SELKIRT_LIBRARY_CHILD_KILL_AT_CHANGE").getIntValue());
    const auto pauseSaying = [&] (const char* line)
    {
        return [&say, fromParent, line]
        {
            say (line);
            char answer[16];
            juce::ignoreUnused (std::fgets (answer, sizeof (answer), fromParent));
        };
    };
    if (pauseWhenWaiting)
        file_changes::firstBusyLock = pauseSaying ("waiting for the library");
    if (file_changes::pauseAtLetGo > 0)
        file_changes::letGo = pauseSaying ("let go of the library");

    samples::Collection collection;
    collection.openDatabase();
    samples::SchemaDriver::setUpgradeStepHook (nullptr);
    say (collection.isLocked() ? "locked: " + collection.getLockReason()
         : collection.getDatabase() != nullptr && collection.getDatabase()->isReady()
             ? juce::String ("ready")
             : juce::String ("unusable"));
    if (counted)
    {
        collection.closeDatabase();
        say ("changes " + juce::String (file_changes::changes));
    }
}

TEST (LibraryUpgrade, AnUpgradeInAnotherProcessHoldsTheFileAndAnOpenMeanwhileAnswersLocked)
{
    library_testing::LibraryFolder folder (false, true);
    const auto file = makeVersion9Library (folder);
    library_testing::LibraryProcess other (folder.folder.getFolder(), false, true);

    // The write lock is held before the dated copy is made, and still after it.
    ASSERT_EQ (other.readLine(), "before the backup");
    EXPECT_TRUE (library_testing::OtherInstance::isHeld (file));
    other.writeLine ("go");
    ASSERT_EQ (other.readLine(), "during the backup");
    EXPECT_TRUE (library_testing::OtherInstance::isHeld (file));
    other.writeLine ("go");
    ASSERT_EQ (other.readLine(), "before the commit");
    EXPECT_TRUE (library_testing::OtherInstance::isHeld (file));

    // The library and its dated backup, nothing else.
    const auto during = juce::StringArray::fromTokens (libraryFiles (folder), ",", "");
    ASSERT_EQ (during.size(), 2);
    const auto digestsDuring = folderDigests (folder);
    ASSERT_TRUE (digestsDuring.contains (file.getFileName())) << digestsDuring;
    {
        auto& collection = folder.open();
        EXPECT_TRUE (collection.isLocked());
        EXPECT_EQ (collection.getLockReason(), "another process holds the library file");
        EXPECT_FALSE (collection.getDatabase()->isReady());
        folder.collection.reset();
    }
    EXPECT_EQ (folderDigests (folder), digestsDuring) << "the open upgraded, copied or moved something";

    other.writeLine ("go");
    EXPECT_EQ (other.readLine(), "ready");
    EXPECT_EQ (other.waitForExit(), 0);
    EXPECT_EQ (libraryFiles (folder), during.joinIntoString (","));
    EXPECT_EQ (shellValue (file, "PRAGMA integrity_check;"), "ok");
    EXPECT_EQ (shellValue (file, "SELECT schemaVersion FROM DBInfo;"), "14");
    EXPECT_EQ (shellValue (file, "SELECT count(*) FROM samplePads;"), "5");
    const auto backup = folder.folder.getFolder().getChildFile (during[during[0].endsWith (".bak") ? 0 : 1]);
    EXPECT_EQ (shellValue (backup, "PRAGMA integrity_check;"), "ok");
    EXPECT_EQ (shellValue (backup, "SELECT schemaVersion FROM DBInfo;"), "9");
}

// A dated copy cut short (its upgrader killed during the backup) leaves its ".part" and journal beside the
// library: the next open that holds the library removes them, and no other file. A copy that another
// process is still writing is left alone by an open that finds the library held.
TEST (LibraryUpgrade, ACopyCutShortIsRemovedAtTheNextOpenAndOneBeingWrittenIsLeft)
{
    library_testing::LibraryFolder folder (false, true);
    const auto file = makeVersion9Library (folder);
    const auto parts = [&] { return partFiles (folder); };

    library_testing::LibraryProcess writing (folder.folder.getFolder(), false, true);
    ASSERT_EQ (writing.readLine(), "before the backup");
    writing.writeLine ("go");
    ASSERT_EQ (writing.readLine(), "during the backup");
    const auto live = parts();
    ASSERT_TRUE (live.contains (".bak.part")) << live;
    EXPECT_TRUE (folder.open().isLocked());
    folder.collection.reset();
    EXPECT_EQ (parts(), live) << "the copy being written stays";
    writing.kill();
    ASSERT_EQ (parts(), live) << "the copy cut short is left behind";

    // A numbered copy's leftovers go too; names that are no copy of this library's stay.
    juce::StringArray numbered{"torvane.202612350090507.torvanedb(2).bak.part",
                               "torvane.202612350090507.torvanedb(2).bak.part-journal"};
    juce::StringArray others{"selkirt.202612350090507.torvanedb.bak.part", "torvane.torvanedb.part",
                             "torvane.2026x.torvanedb.bak.part", "torvane.202612350090507.other.bak.part",
                             "torvane.202612350090507.torvanedb.bak.part.old"};
    for (const auto* names : {&numbered, &others})
        for (const auto& name : *names)
            ASSERT_TRUE (folder.folder.file (name).replaceWithText ("part of a copy"));

    EXPECT_TRUE (folder.open().getDatabase()->isReady());
    folder.collection.reset();
    others.sort (false);
    EXPECT_EQ (parts(), others.joinIntoString (","));
    EXPECT_EQ (shellValue (file, "SELECT count(*) FROM samplePads;"), "5");
}

// Two, three and four processes open one old library at once; the one that upgrades is killed at a step
// of its upgrade, and as many open it again at once. Every process answers ready or locked, never fails or
// moves a file; afterwards the library is whole and current with every pad, and besides it there are only
// whole dated backups (a copy cut short is removed by the next process that holds the library).
TEST (LibraryUpgrade, ProcessesOpeningOneLibraryWhileItsUpgraderIsKilledLoseNothing)
{
    const juce::String locked = "locked: another process holds the library file";
    for (const int processes : {2, 3, 4})
        for (const auto* killedAt : {"before the backup", "during the backup", "before the commit"})
        {
            SCOPED_TRACE (juce::String (processes) + " processes, killed " + killedAt);
            library_testing::LibraryFolder folder (false, true);
            const auto file = makeVersion9Library (folder);

            std::vector<std::unique_ptr<library_testing::LibraryProcess>> first;
            for (int i = 0; i < processes; ++i)
                first.push_back (std::make_unique<library_testing::LibraryProcess> (folder.folder.getFolder(),
                                                                                    false, true));
            library_testing::LibraryProcess* upgrader = nullptr;
            for (auto& process : first)
            {
                const auto said = process->readLine();
                if (said == "before the backup" && upgrader == nullptr)
                    upgrader = process.get();
                else
                {
                    EXPECT_EQ (said, locked) << "only one process upgrades";
                    EXPECT_EQ (process->waitForExit(), 0);
                }
            }
            ASSERT_NE (upgrader, nullptr);
            for (juce::String step = "before the backup"; step != killedAt;)
            {
                upgrader->writeLine ("go");
                step = upgrader->readLine();
                ASSERT_TRUE (step.isNotEmpty());
            }
            upgrader->kill();

            expectOpenedAtOnce (folder, processes - 1);
            expectOpensWholeAndCurrent (folder, file);
        }
}

// An upgrader killed between any two of its file changes (its backup's pages, its journal's and the
// library's pages, written at its commit or while its statements run, the journal's end): the next open
// finds the old library or the new one whole, never one half upgraded, and upgrades it to the end.
TEST (LibraryUpgrade, AnUpgraderKilledBetweenAnyTwoOfItsFileChangesLeavesALibraryTheNextOpenUpgradesWhole)
{
    for (const auto* spilled : {"", "SELKIRT_LIBRARY_CHILD_SPILL_PAGES=1"})
    {
        SCOPED_TRACE (*spilled == 0 ? "pages written at the commit" : "pages written while statements run");
        const juce::StringArray counted{"SELKIRT_LIBRARY_CHILD_COUNT_CHANGES=1", spilled};
        int changes = 0;
        {
            library_testing::LibraryFolder folder (false, true);
            const auto file = makeVersion9Library (folder);
            library_testing::LibraryProcess upgrading (folder.folder.getFolder(), false, false, {}, counted);
            ASSERT_EQ (upgrading.readLine(), "ready");
            changes = upgrading.readLine().fromFirstOccurrenceOf ("changes ", false, false).getIntValue();
            EXPECT_EQ (upgrading.waitForExit(), 0);
            expectOpensWholeAndCurrent (folder, file);
        }
        ASSERT_GT (changes, 0);

        // Some fifty changes spread from the first to the last.
        std::vector<int> killPoints;
        for (int change = 1; change < changes; change += std::max (1, changes / 50))
            killPoints.push_back (change);
        killPoints.push_back (changes);
        for (const auto killAt : killPoints)
        {
            SCOPED_TRACE ("killed at change " + juce::String (killAt) + " of " + juce::String (changes));
            library_testing::LibraryFolder folder (false, true);
            const auto file = makeVersion9Library (folder);
            auto settings = counted;
            settings.add ("SELKIRT_LIBRARY_CHILD_KILL_AT_CHANGE=" + juce::String (killAt));
            library_testing::LibraryProcess upgrading (folder.folder.getFolder(), false, false, {}, settings);
            const auto said = upgrading.readLine();
            EXPECT_TRUE (said.isEmpty() || said == "ready") << said;
            EXPECT_EQ (upgrading.waitForExit(), -1) << "killed before its end";
            expectOpensWholeAndCurrent (folder, file);
        }
    }
}

// Two, three and four processes open one old library at once, each killing itself at the same one of its
// file changes (from the first to the last of an upgrade): the process that upgrades is killed there, the
// others answer locked or, holding the library after it, upgrade it or are killed in turn. As many open it
// again at once, and the library is whole and current with every pad, beside it only whole dated backups.
TEST (LibraryUpgrade, ProcessesOpeningOneLibraryWhileItsUpgraderIsKilledAtAnyFileChangeLoseNothing)
{
    const juce::String locked = "locked: another process holds the library file";
    int changes = 0;
    {
        library_testing::LibraryFolder folder (false, true);
        makeVersion9Library (folder);
        library_testing::LibraryProcess upgrading (folder.folder.getFolder(), false, false, {},
                                                   {"SELKIRT_LIBRARY_CHILD_COUNT_CHANGES=1"});
        ASSERT_EQ (upgrading.readLine(), "ready");
        changes = upgrading.readLine().fromFirstOccurrenceOf ("changes ", false, false).getIntValue();
        EXPECT_EQ (upgrading.waitForExit(), 0);
    }
    ASSERT_GT (changes, 0);

    // Some twenty changes spread from the first to the last, for each count of processes.
    std::vector<int> killPoints;
    for (int change = 1; change < changes; change += std::max (1, changes / 20))
        killPoints.push_back (change);
    killPoints.push_back (changes);
    for (const int processes : {2, 3, 4})
        for (const auto killAt : killPoints)
        {
            SCOPED_TRACE (juce::String (processes) + " processes, killed at change " + juce::String (killAt) +
                          " of " + juce::String (changes));
            library_testing::LibraryFolder folder (false, true);
            const auto file = makeVersion9Library (folder);
            const juce::StringArray settings{"SELKIRT_LIBRARY_CHILD_COUNT_CHANGES=1",
                                             "SELKIRT_LIBRARY_CHILD_KILL_AT_CHANGE=" + juce::String (killAt)};
            std::vector<std::unique_ptr<library_testing::LibraryProcess>> first;
            for (int i = 0; i < processes; ++i)
                first.push_back (std::make_unique<library_testing::LibraryProcess> (
                    folder.folder.getFolder(), false, false, juce::StringArray(), settings));
            int killed = 0;
            for (auto& process : first)
            {
                const auto said = process->readLine();
                const auto exit = process->waitForExit();
                killed += exit == -1 ? 1 : 0;
                // Killed in its upgrade, or as its close removed the journal (the upgrade's last change).
                const bool answered = exit == 0 && (said == "ready" || said == locked);
                const bool killedThere = exit == -1 && (said.isEmpty() || said == "ready");
                EXPECT_TRUE (answered || killedThere) << "said \"" << said << "\", exit " << exit;
            }
            EXPECT_GE (killed, 1) << "the upgrader is killed";

            expectOpenedAtOnce (folder, processes);
            expectOpensWholeAndCurrent (folder, file);
        }
}

// A process that finds the library held and is killed while it waits for it (at each step of the holder's
// upgrade) takes nothing with it: the holder finishes, and the next processes open the library.
TEST (LibraryUpgrade, AProcessKilledWhileItWaitsForTheLibraryLeavesTheOthersAbleToOpenIt)
{
    for (const auto* step : {"before the backup", "during the backup", "before the commit"})
    {
        SCOPED_TRACE (step);
        library_testing::LibraryFolder folder (false, true);
        const auto file = makeVersion9Library (folder);
        library_testing::LibraryProcess upgrader (folder.folder.getFolder(), false, true);
        for (auto said = upgrader.readLine(); said != step; said = upgrader.readLine())
        {
            ASSERT_TRUE (said.isNotEmpty());
            upgrader.writeLine ("go");
        }

        library_testing::LibraryProcess waiting (folder.folder.getFolder(), false, false, {},
                                                 {"SELKIRT_LIBRARY_CHILD_PAUSE_WHEN_WAITING=1"});
        ASSERT_EQ (waiting.readLine(), "waiting for the library");
        waiting.kill();

        for (auto said = juce::String(); said != "ready"; said = upgrader.readLine())
        {
            ASSERT_TRUE (said.isEmpty() || said.endsWith ("the backup") || said.endsWith ("the commit"))
                << said;
            upgrader.writeLine ("go");
        }
        EXPECT_EQ (upgrader.waitForExit(), 0);
        library_testing::LibraryProcess next (folder.folder.getFolder(), false, false);
        EXPECT_EQ (next.readLine(), "ready");
        EXPECT_EQ (next.waitForExit(), 0);
        expectOpensWholeAndCurrent (folder, file);
    }
}

// Two, three and four processes making a folder's first library at once: each answers ready or locked, one
// library is made, and nothing is moved aside.
TEST (LibraryUpgrade, ProcessesMakingTheFirstLibraryAtOnceMakeOneAndMoveNothing)
{
    for (const int processes : {2, 3, 4})
    {
        SCOPED_TRACE (juce::String (processes) + " processes");
        library_testing::LibraryFolder folder (false, true);
        expectOpenedAtOnce (folder, processes);
        EXPECT_EQ (libraryFiles (folder), "torvane.torvanedb");
        EXPECT_TRUE (folder.open().getDatabase()->isReady());
        folder.collection.reset();
        EXPECT_EQ (shellValue (folder.libraryFile(), "PRAGMA integrity_check;"), "ok");
    }
}

// A damaged library that another process moves aside and replaces while this one finds it unusable is not
// moved again: the new library stays where it is, with what was written to it, held or closed; and one that
// another process holds the lock bytes of (as it moves the file) is left to that process.
TEST (LibraryUpgrade, ADamagedLibraryReplacedByAnotherProcessMeanwhileIsNotMovedAgain)
{
    enum Meanwhile
    {
        replacedAndHeld,
        replacedAndClosed,
        takenToMove
    };
    struct Case
    {
        const char* name;
        Meanwhile meanwhile;
        const char* answer;
        const char* files;
    };
    const Case cases[] = {
        {"the new library held", replacedAndHeld, "locked: another process holds the library file",
         "torvane.bak,torvane.torvanedb"},
        {"the new library closed", replacedAndClosed, "ready", "torvane.bak,torvane.torvanedb"},
        {"the damaged file being moved", takenToMove, "locked: another process holds the library file",
         "torvane.torvanedb"},
    };
    const auto garbage = juce::String::repeatedString ("garbage ", 100);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        library_testing::LibraryFolder folder;
        const auto file = folder.libraryFile();
        ASSERT_TRUE (file.replaceWithText (garbage));
        library_testing::LibraryProcess late (folder.folder.getFolder(), false, false, {},
                                              {"SELKIRT_LIBRARY_CHILD_PAUSE_AT_LET_GO=2"});
        // Paused after its second look: the first lock of its open and its first read found the file
        // damaged.
        ASSERT_EQ (late.readLine(), "let go of the library");

        // The lock bytes as a process moving the file aside takes them.
        const int mover =
            c.meanwhile == takenToMove ? ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC) : -1;
        if (c.meanwhile == takenToMove)
        {
            auto lock = samples::Database::lockBytes (F_WRLCK);
            ASSERT_EQ (::fcntl (mover, F_OFD_SETLK, &lock), 0);
        }
        else
        {
            auto& collection = folder.open();
            ASSERT_TRUE (collection.getDatabase()->isReady());
            ASSERT_TRUE (collection.getDatabase()->getConnection()->execute (
                "INSERT INTO sampleKey (name) VALUES ('x')"));
            if (c.meanwhile == replacedAndClosed)
                folder.collection.reset();
        }
        late.writeLine ("go");
        EXPECT_EQ (late.readLine(), c.answer);
        EXPECT_EQ (late.waitForExit(), 0);

        folder.collection.reset();
        EXPECT_EQ (libraryFiles (folder), c.files);
        if (c.meanwhile == takenToMove)
        {
            ::close (mover);
            EXPECT_EQ (file.loadFileAsString(), garbage);
            continue;
        }
        EXPECT_EQ (folder.folder.file ("torvane.bak").loadFileAsString(), garbage);
        EXPECT_EQ (shellValue (file, "SELECT count(*) FROM sampleKey WHERE name='x';"), "1");
    }
}

TEST (LibraryUpgrade, ALibraryThisProcessHoldsIsAnsweredLockedInAnotherAndLeftAsItWas)
{
    library_testing::LibraryFolder folder;
    auto& collection = folder.open();
    ASSERT_TRUE (collection.getDatabase()->isReady());
    const auto file = folder.libraryFile();
    const auto files = folderDigests (folder);
    ASSERT_TRUE (files.contains (file.getFileName())) << files;

    library_testing::LibraryProcess other (folder.folder.getFolder(), false, true);
    EXPECT_EQ (other.readLine(), "locked: another process holds the library file");
    EXPECT_EQ (other.waitForExit(), 0);

    EXPECT_EQ (folderDigests (folder), files) << "the other open changed a file";
    EXPECT_TRUE (
        collection.getDatabase()->getConnection()->execute ("INSERT INTO sampleKey (name) VALUES ('x')"));
    collection.closeDatabase();
    EXPECT_EQ (shellValue (file, "SELECT count(*) FROM sampleKey WHERE name='x';"), "1");
}

TEST (LibraryUpgrade, ALibraryThatCannotBeWrittenIsAnsweredLockedAndLeftAsItWas)
{
    const auto isRoot = ::geteuid() == 0;
    struct Case
    {
        const char* name;
        bool readOnlyFile;
        juce::StringArray launcher;
    };
    const juce::String mountReadOnly = "mount -o bind,ro \"$0\" \"$0\" && exec \"$@\"";
    const Case cases[] = {
        // The superuser writes a read-only file anyway unless it gives up that right.
        {"a read-only file", true,
         isRoot ? juce::StringArray{"setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"}
                : juce::StringArray{}},
        {"a read-only mount", false, {"unshare", isRoot ? "-m" : "-rm", "sh", "-c", mountReadOnly}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        library_testing::LibraryFolder folder;
        const auto file = makeVersion9Library (folder);
        juce::MemoryBlock before;
        ASSERT_TRUE (file.loadFileAsData (before));
        if (c.readOnlyFile)
        {
            ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);
        }
        auto launcher = c.launcher;
        if (!c.readOnlyFile)
            launcher.add (folder.folder.getFolder().getFullPathName());

        library_testing::LibraryProcess other (folder.folder.getFolder(), false, false, launcher);
        EXPECT_EQ (other.readLine(), "locked: the library file cannot be written");
        EXPECT_EQ (other.waitForExit(), 0);

        juce::MemoryBlock after;
        ASSERT_TRUE (file.loadFileAsData (after));
        EXPECT_TRUE (after == before);
        EXPECT_EQ (libraryFiles (folder), "torvane.torvanedb");
        ::chmod (file.getFullPathName().toRawUTF8(), 0644);
    }
}

TEST (LibraryUpgrade, AFailedUpgradeWhoseWriteLockWentLeavesTheFileInPlace)
{
    library_testing::LibraryFolder folder (true);
    const auto file = library_testing::makeLibraryWhoseUpgradeFails (folder);
    const auto before = library_testing::runSqliteShell (file, ".dump");

    // Another descriptor of the file opened and closed in this process ends its record locks.
    samples::SchemaDriver::setUpgradeStepHook (
        [&] (const juce::String& step)
        {
            if (step == "before the commit")
                std::fclose (std::fopen (file.getFullPathName().toRawUTF8(), "rb"));
        });
    auto& collection = folder.open();
    samples::SchemaDriver::setUpgradeStepHook (nullptr);

    EXPECT_TRUE (collection.isLocked());
    EXPECT_EQ (collection.getLockReason(), "another process holds the library file");
    EXPECT_EQ (libraryFiles (folder), "selkirt.torvanedb");
    folder.collection.reset();
    EXPECT_EQ (library_testing::runSqliteShell (file, ".dump"), before);
}

} // namespace upgrade_test
