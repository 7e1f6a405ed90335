/*
 * Tests the collection from the making of a library file to its upgrade, name lookups and recovery
 * from files it cannot use. LibraryFolder picks the edition and a temporary folder, and open()
 * then makes or opens the library there. Tests that reopen a library reset folder.collection
 * first, which closes the file before it is changed or opened again. Results are mostly checked by
 * querying the database directly, and a statement trace shows whether a lookup was answered from
 * the cache.
 */
#include "library/Collection.h"

#include "library/DBInfo.h"
#include "library/Effect.h"
#include "library/SampleKey.h"
#include "library/SchemaDriver.h"
#include "library/tests/support/LibraryTestSupport.h"
#include "program/ProgramAccessors.h"

#include "foundation/tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <thread>

namespace collection_test
{

using library_testing::LibraryFolder;
using library_testing::queryInt;
using library_testing::queryText;

// The parameter is the edition: true for the video edition, false for the audio one.
class CollectionEditions : public ::testing::TestWithParam<bool>
{
};

TEST_P (CollectionEditions, FirstStartMakesTheEditionsLibraryWithItsBuiltInRows)
{
    const auto video = GetParam();
    LibraryFolder folder (video);
    // The library is dated while it is made: between these two times, however long the queries below take.
    const auto beforeOpening = juce::Time::currentTimeMillis();
    auto& collection = folder.open();
    const auto afterOpening = juce::Time::currentTimeMillis();
    auto& db = *collection.getDatabase();
    EXPECT_TRUE (db.isReady());
    EXPECT_TRUE (folder.folder.file (video ? "selkirt.torvanedb" : "torvane.torvanedb").existsAsFile());

    // Row count and id range together show that the ids have no gaps: samplePlayMode has 5 rows
    // from -1 to 3, which leaves no id unused. For an empty table the two bounds are not checked,
    // because min and max would be NULL.
    struct Count
    {
        const char* table;
        int rows;
        int lowest;
        int highest;
    };
    const Count counts[] = {{"authors", 1, 0, 0},
                            {"sampleGenre", 1, 0, 0},
                            {"sampleInstrument", 15, 0, 14},
                            {"sampleKey", 25, 0, 24},
                            {"samplePlayMode", 5, -1, 3},
                            {"sampleSource", 6, 1, 6},
                            {"sampleStyle", 1, 0, 0},
                            {"sampleType", 4, 1, 4},
                            {"sampleUserTags", 0, -1, -1},
                            {"sampleTracksUserTags", 0, -1, -1},
                            {"effects", 1, 0, 0}};
    for (const auto& c : counts)
    {
        SCOPED_TRACE (c.table);
        EXPECT_EQ (queryInt (db, "SELECT count(*) FROM " + juce::String (c.table)), c.rows);
        if (c.rows > 0)
        {
            EXPECT_EQ (queryInt (db, "SELECT min(id) FROM " + juce::String (c.table)), c.lowest);
            EXPECT_EQ (queryInt (db, "SELECT max(id) FROM " + juce::String (c.table)), c.highest);
        }
    }
    // The leading 0 fills the first column of the result; the text queryText gives back is the
    // second one.
    EXPECT_EQ (queryText (db, "SELECT 0, name FROM sampleInstrument WHERE id=14"), "Guitar");
    EXPECT_EQ (queryText (db, "SELECT 0, name FROM sampleInstrument WHERE id=0"), "None");
    EXPECT_EQ (queryText (db, "SELECT 0, name FROM sampleType WHERE id=1"), "loop");
    EXPECT_EQ (queryText (db, "SELECT 0, name FROM sampleType WHERE id=4"), "note");
    EXPECT_EQ (queryText (db, "SELECT 0, name FROM sampleStyle WHERE id=0"), "None");
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM sqlite_schema WHERE name='sampleVideoCategory'"),
               video ? 1 : 0);
    if (video)
    {
        // The ids -1 to 23 are 25 values, so a count of 25 means that each of them is present.
        EXPECT_EQ (queryInt (db, "SELECT count(*) FROM sampleVideoCategory WHERE id BETWEEN -1 AND 23"), 25);
    }

    samples::DBInfo info (db.getItem ("DBInfo", 1));
    EXPECT_EQ (info.getSchemaVersion(), 14);
    EXPECT_EQ (info.getLastLoadedPackId(), -1);
    EXPECT_GE (info.getCreationTime(), beforeOpening);
    EXPECT_LE (info.getCreationTime(), afterOpening);
    EXPECT_EQ (info.getAppVersion(), torvane_program::getProgramVersion().toString (false, false, true));
}

TEST_P (CollectionEditions, StoredCreateTextsAreTheSchemasOwn)
{
    LibraryFolder folder (GetParam());
    auto& db = *folder.open().getDatabase();
    // SQLite keeps the text of a CREATE TABLE statement in sqlite_schema, so this comparison
    // covers spacing and the order of constraints too. Reformatting a statement in the schema,
    // even without changing its meaning, fails here.
    const std::pair<const char*, const char*> expected[] = {
        {"DBInfo",
         "CREATE TABLE DBInfo (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,appVersion text NOT NULL,"
         "schemaVersion integer NOT NULL,creationTime integer NOT NULL,lastLoadedPackId integer)"},
        {"effects",
         "CREATE TABLE effects (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,name text NOT NULL UNIQUE)"},
        {"authors", "CREATE TABLE authors (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,name text NOT NULL "
                    "UNIQUE,url text)"},
        {"sampleSource", "CREATE TABLE sampleSource (id integer PRIMARY KEY NOT NULL,name text NOT NULL)"},
        {"sampleTracksUserTags",
         "CREATE TABLE sampleTracksUserTags (id integer PRIMARY KEY AUTOINCREMENT NOT "
         "NULL,sampleId integer,tagId integer,UNIQUE(sampleId,tagId))"},
        {"sampleKey",
         "CREATE TABLE sampleKey (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,name text NOT NULL UNIQUE)"},
    };
    for (const auto& [table, create] : expected)
    {
        SCOPED_TRACE (table);
        EXPECT_EQ (
            queryText (db, "SELECT 0, sql FROM sqlite_schema WHERE name='" + juce::String (table) + "'"),
            juce::String (create));
    }
}

TEST_P (CollectionEditions, VideoCategoryNamesComeFromTheVideoEditionsTableAlone)
{
    const auto video = GetParam();
    LibraryFolder folder (video);
    auto& collection = folder.open();
    // Collects the log from here on. A lookup that queried the category table in the audio
    // edition, where it does not exist, would be expected to leave a "Library:" line.
    testing_support::LogLines log;
    // The names of the video edition; the audio edition has no categories and asks its library for none.
    const std::pair<juce::int64, const char*> names[] = {{-1, ""}, {0, "None"}, {3, "Geometric"}, {99, ""}};
    // In the video edition id -1 gives an empty name although the table has a row for it, and so
    // does 99, which has no row.
    for (const auto& [id, name] : names)
        EXPECT_EQ (collection.getVideoCategoryName (id), video ? name : "") << id;
    EXPECT_FALSE (log.anyNames ("Library:"));
}

INSTANTIATE_TEST_SUITE_P (BothEditions, CollectionEditions, ::testing::Bool());

TEST (Collection, KeysByIdIndexAndName)
{
    LibraryFolder folder;
    auto& collection = folder.open();
    // Ids in the table are one above key indexes, as id 0 is not a key: "C" is index 0 and id 1,
    // "C#" is id 2, and "Bm" is index 23 and id 24. Index 24 is therefore already out of range and
    // gives "-".
    EXPECT_EQ (collection.getKeyName (2), "C#");
    EXPECT_EQ (collection.getKeyName (13), "Cm");
    EXPECT_EQ (collection.getKeyName (24), "Bm");
    EXPECT_EQ (samples::SampleKey::nameOfKeyIndex (24), "-");
    EXPECT_EQ (samples::SampleKey::nameOfKeyIndex (-1), "-");
    EXPECT_EQ (samples::SampleKey::nameOfKeyIndex (0), "C");
    EXPECT_EQ (samples::SampleKey::keyIndexOfName ("Am"), 21);
    // Case matters in the name, as it is what tells "Am" from a text that is no key.
    EXPECT_EQ (samples::SampleKey::keyIndexOfName ("am"), -1);
}

TEST (Collection, NameLookupsAnswerFromTheCacheAndAddMissingNames)
{
    LibraryFolder folder;
    auto& collection = folder.open();
    auto& db = *collection.getDatabase();
    // Attached after open(), so the statements that make the library are not in the trace.
    library_testing::StatementTrace trace (*db.getConnection());

    // "user" is not the stored name of row 1, which is "loop", yet it gives that id, and without a
    // statement.
    EXPECT_EQ (collection.getTypeId ("user"), 1);
    EXPECT_EQ (collection.getTypeId ("sound"), 2);
    EXPECT_EQ (collection.getKeyName (-1), "");
    EXPECT_TRUE (trace.get().isEmpty());

    const auto style = collection.getStyleId ("Techno");
    EXPECT_GT (style, 0);
    // The first request for an unknown name inserts it, exactly once. The same request below must
    // then run no statement at all.
    EXPECT_EQ (trace.count ("insert"), 1);
    trace.clear();
    EXPECT_EQ (collection.getStyleId ("Techno"), style);
    EXPECT_TRUE (trace.get().isEmpty());
    EXPECT_EQ (collection.getStyleName (style), "Techno");

    const auto delay = collection.getEffectId ("delay");
    // Effect names are stored in upper case, so "delay" and "DELAY" lead to one row.
    EXPECT_EQ (queryText (db, "SELECT 0, name FROM effects WHERE id=" + juce::String (delay)), "DELAY");
    EXPECT_EQ (collection.getEffectId ("DELAY"), delay);

    // A renamed row is not answered from the cache.
    db.getConnection()->execute ("UPDATE sampleStyle SET name='House' WHERE id=" + juce::String (style));
    EXPECT_EQ (collection.getStyleName (style), "House");
    // After the rename no row is called "Techno", so the lookup has to add a new one. The old id
    // would now mean "House".
    EXPECT_NE (collection.getStyleId ("Techno"), style);
}

TEST (Collection, ALookupInARolledBackTransactionIsNotRemembered)
{
    LibraryFolder folder;
    auto& collection = folder.open();
    auto& db = *collection.getDatabase();
    db.beginTransaction();
    EXPECT_GT (collection.getAuthorId ("Someone"), 0);
    // The rollback removes the new row. If its id stayed in the cache, the next lookup would
    // return it without inserting, and the count below would be 0 instead of 1.
    db.rollbackTransaction();
    const auto id = collection.getAuthorId ("Someone");
    EXPECT_GT (id, 0);
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM authors WHERE name='Someone'"), 1);
    EXPECT_EQ (collection.getAuthorName (id), "Someone");
}

TEST (Collection, TwoThreadsAddingOneNewNameGetItsId)
{
    LibraryFolder folder;
    auto& collection = folder.open();
    // Each variable is written by one thread and read only after both joins, so no lock is needed.
    juce::int64 first = 0, second = 0;
    std::thread a ([&] { first = collection.getStyleId ("Dub"); });
    std::thread b ([&] { second = collection.getStyleId ("Dub"); });
    a.join();
    b.join();
    EXPECT_GT (first, 0);
    EXPECT_EQ (first, second);
}

TEST (Collection, EffectNamesConvertToAndFromArchiveNames)
{
    // The two directions are not inverses. "Infinite Delay" and "Delay" both become "Delay", which
    // comes back as "Delay"; "Unknown" becomes "Delay" one way and an empty name the other. The
    // upper-case "FLANGUS" shows that this direction ignores case.
    const std::pair<const char*, const char*> toLegacy[] = {
        {"", "Delay"},       {"Unknown", "Delay"},        {"Flangus", "Flanger"}, {"FLANGUS", "Flanger"},
        {"Bliss", "Whoosh"}, {"Infinite Delay", "Delay"}, {"Delay", "Delay"},
    };
    for (const auto& [name, legacy] : toLegacy)
        EXPECT_EQ (samples::Effect::toLegacyName (name), legacy) << name;

    const std::pair<const char*, const char*> fromLegacy[] = {
        {"", "Delay"},       {"Unknown", ""},    {"Reverb", "Infinite Delay"}, {"Flanger", "Flangus"},
        {"Whoosh", "Bliss"}, {"Delay", "Delay"}, {"Crush", "Crush"},
    };
    for (const auto& [legacy, name] : fromLegacy)
        EXPECT_EQ (samples::Effect::fromLegacyName (legacy), name) << legacy;
}

TEST (Collection, TheEffectsTableTakesTheEnginesNamesWhenItHasThem)
{
    LibraryFolder folder;
    // Has to be set before open(), because the effects table is filled while the library is made.
    samples::LibraryEnvironment::get().effectNames = [] { return juce::StringArray{"Flangus", "Crush"}; };
    auto& db = *folder.open().getDatabase();
    // The built-in row 0 plus the two names, which take ids 1 and 2 in the order given.
    EXPECT_EQ (queryInt (db, "SELECT count(*) FROM effects"), 3);
    EXPECT_EQ (queryText (db, "SELECT 0, name FROM effects WHERE id=2"), "Crush");
}

struct UpgradeCase
{
    const char* name;
    bool video;
    int oldVersion;
    juce::StringArray expected; // statements of the table, in order
};

// Picks the statements that concern one table and writes their bound values into the text, so that
// a test can compare plain strings. The space or bracket after the table name keeps a longer name
// with the same beginning from matching. Prefixes are compared with case, which is why both
// "insert into" and "INSERT INTO" are listed.
juce::StringArray statementsOf (const samples::SqlStatements& statements, const juce::String& table)
{
    juce::StringArray texts;
    for (const auto& s : statements)
        if (s.sql.startsWith ("insert into " + table + " ") || s.sql.startsWith ("UPDATE " + table + " ") ||
            s.sql.startsWith ("CREATE TABLE " + table + " ") ||
            s.sql.startsWith ("ALTER TABLE " + table + " ") ||
            s.sql.startsWith ("INSERT INTO " + table + "(") ||
            s.sql.startsWith ("DROP TABLE " + table + "_") || s.sql.contains (" of " + table + "_old"))
        {
            auto text = s.sql;
            // Placeholders are filled from left to right. Strings gain double quotes and numbers
            // do not, so an id and a name come out as (4, "note").
            for (const auto& v : s.values)
                text =
                    text.replaceFirstOccurrenceOf ("?", v.isString() ? v.toString().quoted() : v.toString());
            texts.add (text);
        }
    return texts;
}

TEST (SchemaDriver, UpgradeBatchesByOldVersionAndEdition)
{
    // The pairs of versions pin where a step stops applying: a library at 9 gets the four type
    // statements, one at 10 gets none. The last case repeats the version 7 upgrade in the audio
    // edition, which must yield no category statements.
    const UpgradeCase first[] = {
        {"DBInfo from 13", false, 13, {"UPDATE DBInfo SET schemaVersion = 14 WHERE id=1"}},
        {"DBInfo from 14", false, 14, {}},
        {"types from 9",
         false,
         9,
         {"UPDATE sampleType SET name=\"loop\" where id=1", "UPDATE sampleType SET name=\"fx\" where id=2",
          "UPDATE sampleType SET name=\"drum\" where id=3",
          "insert into sampleType (id,name) VALUES (4, \"note\");"}},
        {"types from 10", false, 10, {}},
        {"video categories from 7",
         true,
         7,
         {"insert into sampleVideoCategory (id,name) VALUES (21, \"Mirror\");",
          "insert into sampleVideoCategory (id,name) VALUES (22, \"Abstract\");",
          "insert into sampleVideoCategory (id,name) VALUES (23, \"Overlay\");"}},
        {"video categories from 11", true, 11, {}},
        {"video categories from 7 outside the video edition", false, 7, {}},
    };
    for (const auto& c : first)
    {
        SCOPED_TRACE (c.name);
        // Only sets the edition. No library is opened, as the statements follow from the old
        // version and the edition alone.
        LibraryFolder folder (c.video);
        // The case name also selects the table: "types from 9" gives "types" and so sampleType. A
        // name that fits neither of the two known words falls through to DBInfo, so a case for a
        // further table needs a branch here.
        const juce::String table = juce::String (c.name).upToFirstOccurrenceOf (" from", false, false);
        const auto tableName = table == "types"              ? "sampleType"
                               : table == "video categories" ? "sampleVideoCategory"
                                                             : "DBInfo";
        EXPECT_EQ (statementsOf (samples::SchemaDriver::collectUpgradeStatements (c.oldVersion), tableName)
                       .joinIntoString ("\n"),
                   c.expected.joinIntoString ("\n"));
    }

    LibraryFolder video (true);
    const auto fromThree =
        statementsOf (samples::SchemaDriver::collectUpgradeStatements (3), "sampleVideoCategory");
    // The CREATE TABLE and 25 more, as many as the category rows of a newly made video library.
    ASSERT_EQ (fromThree.size(), 26);
    EXPECT_TRUE (fromThree[0].startsWith ("CREATE TABLE sampleVideoCategory"));

    // Play modes are upgraded in the late batch, which is collected by a separate call. Version 9
    // is the last that still lacks mode 3.
    const auto late9 =
        statementsOf (samples::SchemaDriver::collectLateUpgradeStatements (9), "samplePlayMode");
    EXPECT_EQ (late9, juce::StringArray (
                          {"insert into samplePlayMode (id,name) VALUES (3, \"oneshot-retrigger\");"}));
    EXPECT_TRUE (
        statementsOf (samples::SchemaDriver::collectLateUpgradeStatements (10), "samplePlayMode").isEmpty());
}

TEST (Collection, AnUnusableFileIsMovedAsideAndANewLibraryMade)
{
    LibraryFolder folder;
    const auto file = folder.libraryFile();
    struct Case
    {
        const char* name;
        std::function<void()> make;
        const char* movedTo;
    };
    // The order of the cases matters, as they share one folder. The empty file comes first because
    // it checks that no torvane.bak exists; the garbage then takes that name, and so the third
    // file has to go to torvane(2).bak.
    const Case cases[] = {
        // An empty file holds nothing and may be a library another process has just begun: made in place.
        {"an empty file", [&] { file.create(); }, nullptr},
        {"garbage", [&] { file.replaceWithText (juce::String::repeatedString ("garbage ", 100)); },
         "torvane.bak"},
        {"no DBInfo row 1",
         [&] { library_testing::runSqliteShell (file, "CREATE TABLE DBInfo (id integer PRIMARY KEY);"); },
         "torvane(2).bak"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Closes the library of the previous case, so that no connection is open on the file when
        // it is deleted and replaced.
        folder.collection.reset();
        file.deleteFile();
        c.make();
        auto& collection = folder.open();
        if (c.movedTo != nullptr)
            EXPECT_TRUE (folder.folder.file (c.movedTo).existsAsFile());
        else
            EXPECT_FALSE (folder.folder.file ("torvane.bak").exists());
        EXPECT_TRUE (collection.getDatabase()->isReady());
        EXPECT_EQ (queryInt (*collection.getDatabase(), "SELECT schemaVersion FROM DBInfo WHERE id=1"), 14);
    }
}

TEST (Collection, ANewerLibraryOpensUnchanged)
{
    LibraryFolder folder;
    folder.open();
    // 15 is one above the version this code writes. The library must open with that number kept,
    // neither set back to 14 nor moved aside.
    folder.collection->getDatabase()->getConnection()->execute ("UPDATE DBInfo SET schemaVersion = 15");
    folder.collection.reset();
    auto& collection = folder.open();
    EXPECT_TRUE (collection.getDatabase()->isReady());
    EXPECT_EQ (queryInt (*collection.getDatabase(), "SELECT schemaVersion FROM DBInfo"), 15);
}

TEST (Collection, ALibraryHeldByAnotherProcessIsLeftAlone)
{
    LibraryFolder folder;
    folder.open();
    folder.collection.reset();
    const auto file = folder.libraryFile();
    // Taken from a complete, closed library, so a later difference in size would show that the
    // blocked start wrote to it.
    const auto size = file.getSize();
    library_testing::OtherInstance other (file);
    // Without this wait open() could come before the other process has its lock, and would then
    // simply succeed.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return other.holds(); }));

    auto& collection = folder.open();
    EXPECT_TRUE (collection.isLocked());
    EXPECT_FALSE (collection.getDatabase()->isReady());
    EXPECT_FALSE (folder.folder.file ("torvane.bak").exists());
    EXPECT_EQ (file.getSize(), size);
}

TEST (Collection, AFolderInTheFilesPlaceGivesNoLibraryAndIsKept)
{
    LibraryFolder folder;
    const auto file = folder.libraryFile();
    // Creating a file below the library's path makes that path a directory, so no database can be
    // opened there.
    file.getChildFile ("inside").create();
    auto& collection = folder.open();
    EXPECT_TRUE (collection.getDatabase() == nullptr || !collection.getDatabase()->isReady());
    EXPECT_TRUE (file.getChildFile ("inside").existsAsFile());
}

TEST (Collection, AFailingUpgradeKeepsTheFileAsItWasAndMovesItAside)
{
    LibraryFolder folder (true);
    const auto file = library_testing::makeLibraryWhoseUpgradeFails (folder);
    const auto before = library_testing::runSqliteShell (file, ".dump");
    // Makes sure that the dump really has content; two empty dumps would also compare equal at the
    // end.
    ASSERT_TRUE (before.contains ("Mirror"));

    auto& collection = folder.open();
    EXPECT_TRUE (collection.getDatabase()->isReady());
    const auto moved = folder.folder.file ("selkirt.bak");
    ASSERT_TRUE (moved.existsAsFile());
    collection.closeDatabase();
    // The dump covers the schema and all rows, so it would show any upgrade statement that had
    // stayed in the file after the failure.
    EXPECT_EQ (library_testing::runSqliteShell (moved, ".dump"), before);
}

TEST (Collection, GetInstanceMakesOneCollection)
{
    auto* first = samples::Collection::getInstance();
    EXPECT_NE (first, nullptr);
    EXPECT_EQ (samples::Collection::getInstance(), first);
    // The instance is shared by the whole process and would otherwise live on into the tests that
    // follow.
    samples::Collection::deleteInstance();
}

} // namespace collection_test
