/*
 * Tests the view that turns a table, search terms and SQL fragments into a list of row ids with
 * cells read on demand. ViewLibrary makes the kinds and tracks tables and one view, and a test
 * then calls setQuery, which counts the rows and reads their ids. Cells are fetched by getValue
 * and cached, which the statement trace makes visible. Changes to the listed or joined tables come
 * back as refreshes on the message thread, so tests that expect them have to let messages run.
 */
#include "library/DatabaseView.h"

#include "foundation/tests/support/TestSupport.h"
#include "library/Database.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace samples_database_view_test
{

struct ViewLibrary
{
    ViewLibrary() : database (folder.file ("library.db"))
    {
        auto* c = database.getConnection();
        EXPECT_TRUE (c->execute ("CREATE TABLE kinds (id integer PRIMARY KEY, name text);"));
        EXPECT_TRUE (c->execute ("CREATE TABLE tracks (id integer PRIMARY KEY, name text, kindId integer, "
                                 "bpm double);"));
        EXPECT_TRUE (
            c->execute ("INSERT INTO kinds (id, name) VALUES (0, 'none'), (1, 'loop'), (2, 'one shot');"));
        // The rows are chosen for the filters: row 2 has quotes in its name, row 4 contains the
        // names of rows 1 and 3 if case is ignored, and row 5 has a NULL name.
        EXPECT_TRUE (c->execute ("INSERT INTO tracks (id, name, kindId, bpm) VALUES "
                                 "(1, 'Kick', 1, 120), (2, 'Rock''n''roll', 2, 90), (3, 'Snare', 1, 140), "
                                 "(4, 'Kicking snare', 2, 128), (5, NULL, 1, 100);"));
        database.setReady();
        view = database.createView();
    }

    // Goes by getRowCount, so it is empty when the count is 0, even if the view still keeps ids.
    juce::Array<int> listedIds() const
    {
        juce::Array<int> result;
        for (int row = 0; row < view->getRowCount(); ++row)
            result.add (view->getRowId (row));
        return result;
    }

    testing_support::TempDirectory folder;
    samples::Database database;
    // Made by the database, which also takes views back through deleteView, so it is not deleted
    // here.
    samples::DatabaseView* view = nullptr;
};

struct ViewCounter : samples::DatabaseView::Listener
{
    void databaseViewContentChanged (samples::DatabaseView*) override
    {
        ++contentChanges;
        // Once false it stays false, so a single call on another thread is enough to fail the
        // check at the end of a test.
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    }
    void databaseViewQueryChanged (samples::DatabaseView*) override { ++queryChanges; }
    int contentChanges = 0, queryChanges = 0;
    bool onMessageThread = true;
};

TEST (LibraryDatabaseView, AnEmptyTableListsNothingAndAsksNothing)
{
    ViewLibrary l;
    library_testing::StatementTrace trace (*l.database.getConnection());
    // The arguments are, in order: the table, navigation terms and columns, filter terms and
    // columns, the order column, ascending or not, the join, the column for DISTINCT, and whether
    // to show the wildcard row. With an empty table name even the wildcard row is left out.
    l.view->setQuery ({}, {}, {}, {}, {}, "name", true, {}, {}, true);
    EXPECT_EQ (l.view->getRowCount(), 0);
    // -2 is the answer for a row that does not exist.
    EXPECT_EQ (l.view->getRowId (0), -2);
    EXPECT_EQ (l.view->getValue (3, "name"), "");
    EXPECT_TRUE (trace.get().isEmpty());
}

TEST (LibraryDatabaseView, TheWildcardRowComesFirstAndRowsPastTheEndHaveNoId)
{
    ViewLibrary l;
    l.view->setWildcardText ("All tracks");
    l.view->setQuery ("tracks", {}, {}, {}, {}, "tracks.id", true, {}, {}, true);
    // Five tracks and the wildcard row, which has the id -3 and moves the tracks to rows 1 to 5.
    EXPECT_EQ (l.view->getRowCount(), 6);
    EXPECT_EQ (l.listedIds(), juce::Array<int> ({-3, 1, 2, 3, 4, 5}));
    EXPECT_EQ (l.view->getValue (0, "name"), "All tracks");
    EXPECT_EQ (l.view->getValue (1, "name"), "Kick");
    EXPECT_EQ (l.view->getRowId (6), -2);
    EXPECT_EQ (l.view->getRowId (-1), -2);
    EXPECT_EQ (l.view->getColumnNames(), juce::StringArray ({"name", "kindId", "bpm"}));
    EXPECT_EQ (l.view->getColumnTypes().joinIntoString (","), "TEXT,INTEGER,double");
    // Columns count from 1 and leave out the id: name is 1, kindId 2 and bpm 3. Number 0 has no
    // name, and looking for "id" gives -1.
    EXPECT_EQ (l.view->getColumnName (0), "");
    EXPECT_EQ (l.view->getColumnName (2), "kindId");
    EXPECT_EQ (l.view->findColumn ("bpm"), 3);
    EXPECT_EQ (l.view->findColumn ("id"), -1);
}

TEST (LibraryDatabaseView, EachClauseFormWritesItsStatementsWithBoundTerms)
{
    struct Case
    {
        const char* name;
        std::function<void (samples::DatabaseView&)> set;
        const char* where;
        juce::Array<int> ids;
    };
    const auto query = [] (juce::StringArray navTerms, juce::StringArray navColumns, juce::StringArray terms,
                           juce::StringArray columns)
    {
        // Captures by value, as the returned function runs after the arguments of query are gone.
        return [=] (samples::DatabaseView& v)
        { v.setQuery ("tracks", navTerms, navColumns, terms, columns, "tracks.id", true, {}, {}, false); };
    };
    // The form follows from the numbers of terms and columns. As many terms as columns pairs them,
    // and one term is used on each column: "2" has to be in both kindId and bpm, which holds for
    // row 4 (2 and 128) but not for row 2 (2 and 90). Several terms on one column compare with =
    // and OR, so "Kick" does not find "Kicking snare".
    const Case cases[] = {
        {"nothing", query ({}, {}, {}, {}), "", {1, 2, 3, 4, 5}},
        {"a term per filter column",
         query ({}, {}, {"Kick", "snare"}, {"name", "name"}),
         " WHERE name like ? ESCAPE '\\' AND name like ? ESCAPE '\\'",
         {4}},
        {"one term on two columns",
         query ({}, {}, {"2"}, {"tracks.kindId", "bpm"}),
         " WHERE tracks.kindId like ? ESCAPE '\\' AND bpm like ? ESCAPE '\\'",
         {4}},
        {"several terms on one filter column",
         query ({}, {}, {"Kick", "Snare"}, {"name"}),
         " WHERE (name = ? OR name = ?)",
         {1, 3}},
        {"navigation, one term", query ({"1"}, {"kindId"}, {}, {}), " WHERE kindId = ?", {1, 3, 5}},
        {"navigation, three terms",
         query ({"1", "2", "7"}, {"kindId"}, {}, {}),
         " WHERE (kindId = ? OR kindId = ? OR kindId = ?)",
         {1, 2, 3, 4, 5}},
        {"user filter tokens",
         [query] (samples::DatabaseView& v)
         {
             // The tokens go into the statement as they are, so the trace shows 120 where terms
             // show a question mark. The false holds back the refresh: the trace below has only
             // the statements of setQuery.
             v.setUserFilter ({"bpm", ">", "120"}, false);
             query ({"2"}, {"kindId"}, {"s"}, {"name"}) (v);
         },
         " WHERE name like ? ESCAPE '\\' AND bpm > 120 AND kindId = ?",
         {4}},
        {"where query",
         [query] (samples::DatabaseView& v)
         {
             // Set before setQuery and runs no statement by itself. The condition leaves out row
             // 3, with its 140.
             v.setWhereQuery ("bpm < 130");
             query ({}, {}, {}, {}) (v);
         },
         " WHERE bpm < 130",
         {1, 2, 4, 5}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new library for each case, so that no filter or where query is carried over.
        ViewLibrary l;
        library_testing::StatementTrace trace (*l.database.getConnection());
        c.set (*l.view);
        const juce::String where (c.where);
        juce::StringArray expected;
        // The columns are asked for first. The count and the ids are then read inside one
        // transaction, so that both describe the same state even if another connection writes in
        // between.
        expected.add ("SELECT name, type FROM pragma_table_info(?);");
        expected.add ("-- PRAGMA table_info='tracks'");
        expected.add ("BEGIN;");
        expected.add ("SELECT COUNT(*) FROM tracks" + where + ";");
        expected.add ("SELECT tracks.id FROM tracks" + where + " ORDER BY tracks.id;");
        expected.add ("COMMIT;");
        EXPECT_EQ (trace.get().joinIntoString ("\n"), expected.joinIntoString ("\n"));
        EXPECT_EQ (l.listedIds(), c.ids);
    }
}

TEST (LibraryDatabaseView, JoinDistinctAndOrderShapeTheQueriesAndTheCells)
{
    ViewLibrary l;
    library_testing::StatementTrace trace (*l.database.getConnection());
    l.view->setQuery ("kinds", {}, {}, {}, {}, "kinds.name", false, "JOIN tracks ON tracks.kindId = kinds.id",
                      "kinds.id", false);
    EXPECT_EQ (l.view->getJoinedTables(), juce::StringArray ({"tracks"}));
    EXPECT_TRUE (
        trace.get().contains ("SELECT COUNT(DISTINCT kinds.id) FROM kinds JOIN tracks ON tracks.kindId "
                              "= kinds.id;"));
    EXPECT_TRUE (trace.get().contains ("SELECT DISTINCT kinds.id FROM kinds JOIN tracks ON tracks.kindId = "
                                       "kinds.id ORDER BY kinds.name DESC;"));
    // The join gives five rows but two kinds: "none" has no track and drops out. Descending by
    // name puts "one shot" (2) before "loop" (1). Without DISTINCT in the count it would be 5 and
    // not fit the list.
    EXPECT_EQ (l.listedIds(), juce::Array<int> ({2, 1}));

    trace.clear();
    EXPECT_EQ (l.view->getValue (0, "kinds.name"), "one shot");
    // A cell is fetched by the id of its row, with the same join and order as the list and a limit
    // of one row.
    EXPECT_EQ (trace.get(),
               juce::StringArray ({"SELECT DISTINCT kinds.id,kinds.name FROM kinds JOIN tracks ON "
                                   "tracks.kindId = kinds.id WHERE kinds.id=? ORDER BY kinds.name "
                                   "DESC LIMIT 1;"}));
    // Read once, then from the cache; small lists know their id texts without a query.
    trace.clear();
    EXPECT_EQ (l.view->getValue (0, "kinds.name"), "one shot");
    EXPECT_EQ (l.view->getValue (1, "kinds.id"), "1");
    EXPECT_TRUE (trace.get().isEmpty());
}

TEST (LibraryDatabaseView, SearchWordsWithQuotesAreMatchedAsText)
{
    ViewLibrary l;
    l.view->setQuery ("tracks", {}, {}, {"'n'"}, {"name"}, "name", true, {}, {}, false);
    EXPECT_EQ (l.listedIds(), juce::Array<int> ({2}));

    // A term that would close the quote and add a condition only matches text holding it.
    l.view->setFilterTerms ({"' OR 1=1 --"}, true);
    EXPECT_EQ (l.view->getRowCount(), 0);
    l.view->setNavigationColumns ({"name"}, false);
    l.view->setNavigationTerms ({"Kick' OR '1'='1"}, true);
    EXPECT_EQ (l.view->getRowCount(), 0);

    // An empty search matches every non-NULL text.
    l.view->setNavigationTerms ({}, false);
    l.view->setFilterTerms ({""}, true);
    // Row 5 is missing because LIKE on a NULL name is never true. The rest is ordered by name:
    // Kick, Kicking snare, Rock'n'roll, Snare.
    EXPECT_EQ (l.listedIds(), juce::Array<int> ({1, 4, 2, 3}));

    // "%", "_" and the escape character are text like any other, never wildcards.
    for (const auto* term : {"%", "_", "K_ck", "K%", "\\", "\\%"})
    {
        SCOPED_TRACE (term);
        l.view->setFilterTerms ({term}, true);
        EXPECT_EQ (l.view->getRowCount(), 0);
    }
    l.view->setFilterTerms ({"ck"}, true);
    // "ck" is in Kick, Kicking snare and Rock'n'roll, so an ordinary term still matches in the
    // middle of a text after the escaped ones.
    EXPECT_EQ (l.listedIds(), juce::Array<int> ({1, 4, 2}));
}

TEST (LibraryDatabaseView, ACellOfARowOutsideTheListIsEmptyWithoutAQuery)
{
    ViewLibrary l;
    l.view->setQuery ("kinds", {}, {}, {}, {}, "kinds.id", true, {}, {}, false);
    ASSERT_EQ (l.view->getRowCount(), 3);
    // Attached after setQuery, so it would hold only what the cell lookups run.
    library_testing::StatementTrace trace (*l.database.getConnection());
    EXPECT_EQ (l.view->getValue (7, "name"), "");
    EXPECT_EQ (l.view->getValue (-1, "name"), "");
    EXPECT_TRUE (trace.get().isEmpty());
    EXPECT_EQ (l.view->getValue (0, "name"), "none");
}

TEST (LibraryDatabaseView, SkinFragmentsThatWriteOrFailChangeNothing)
{
    struct Case
    {
        const char* name;
        const char* where;
        const char* column;
    };
    const Case cases[] = {
        {"a second statement", "1=1; DELETE FROM tracks", "1 FROM tracks; DELETE FROM tracks; SELECT 1"},
        {"a pragma", "1 = (SELECT count(*) FROM pragma_database_list)",
         "(SELECT name FROM pragma_table_list)"},
        {"not SQL", "bpm >> >", "name +"},
        {"a write inside a query (not SQL)", "1 = (WITH d AS (DELETE FROM tracks RETURNING id) SELECT 1)",
         "(WITH d AS (DELETE FROM kinds RETURNING id) SELECT 1)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ViewLibrary l;
        l.view->setQuery ("tracks", {}, {}, {}, {}, "tracks.id", true, {}, {}, false);
        ASSERT_EQ (l.view->getRowCount(), 5);
        l.view->setWhereQuery (c.where);
        l.view->refreshNow();
        // A where query that is refused or fails makes the count 0, while the id list from the
        // last good refresh remains: row 0 still answers 1. Code that walks the rows therefore has
        // to go by the count, as listedIds does.
        EXPECT_EQ (l.view->getRowCount(), 0);
        EXPECT_EQ (l.listedIds(), juce::Array<int>());
        EXPECT_EQ (l.view->getRowId (0), 1); // the ids are kept
        EXPECT_EQ (l.view->getValue (1, c.column), "");
        // Read straight from the tables, because the view's own count is 0 here and says nothing
        // about them.
        EXPECT_EQ (library_testing::queryInt (l.database, "SELECT count(*) FROM tracks;"), 5);
        EXPECT_EQ (library_testing::queryInt (l.database, "SELECT count(*) FROM kinds;"), 3);
    }
}

TEST (LibraryDatabaseView, AFragmentThatRunsOnIsEndedAfterAboutASecond)
{
    ViewLibrary l;
    // The recursion has no end condition, so this query stops only when it is interrupted. It is
    // set before setQuery so that the very first read runs into it.
    l.view->setWhereQuery ("(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                           "SELECT count(*) FROM c) > 0");
    const auto start = juce::Time::getMillisecondCounterHiRes();
    l.view->setQuery ("tracks", {}, {}, {}, {}, {}, true, {}, {}, false);
    // The limit is far above the second it should take, to leave room for a slow machine.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 5000.0);
    EXPECT_EQ (l.view->getRowCount(), 0);
    EXPECT_TRUE (library_testing::queryInt (l.database, "SELECT count(*) FROM tracks;") == 5);
}

TEST (LibraryDatabaseView, AFragmentSlowOnEveryRowEndsTheRefreshWithinItsOneDeadlineAndKeepsTheRows)
{
    ViewLibrary l;
    l.view->setQuery ("tracks", {}, {}, {}, {}, "tracks.id", true, {}, {}, false);
    ASSERT_EQ (l.listedIds(), juce::Array<int> ({1, 2, 3, 4, 5}));

    // Each row costs a good part of a second: together the rows run past the refresh's deadline.
    l.view->setWhereQuery ("bpm > 125 AND (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                           "WHERE x < 5000000) SELECT count(*) FROM c) > 0");
    l.view->refreshNow();
    // Had the refresh finished, just rows 3 and 4 would be listed, with 140 and 128 above 125. All
    // five ids show that the old list stayed, count included, unlike after a fragment that is
    // refused.
    EXPECT_EQ (l.listedIds(), juce::Array<int> ({1, 2, 3, 4, 5})) << "the rows as they were, not a part";
}

TEST (LibraryDatabaseView, AChangeOfAJoinedTableRefreshesOnTheMessageThread)
{
    ViewLibrary l;
    ViewCounter counter;
    l.view->setQuery ("kinds", {}, {}, {}, {}, "kinds.id", true,
                      "INNER JOIN tracks ON tracks.kindId = kinds.id", "kinds.id", false);
    l.view->addListener (&counter);
    // The listener was added after setQuery and has still heard one change, so addListener itself
    // reports the present content.
    EXPECT_EQ (counter.contentChanges, 1);
    ASSERT_EQ (l.view->getRowCount(), 2);

    // Written on the connection directly, and to the joined table instead of the listed one. Track
    // 1 moves to kind 0, which now has a track, while kind 1 keeps tracks 3 and 5, so the list
    // grows from 2 to 3.
    EXPECT_TRUE (l.database.getConnection()->execute ("UPDATE tracks SET kindId = 0 WHERE id = 1;"));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return counter.contentChanges == 2; }));
    EXPECT_EQ (l.view->getRowCount(), 3);
    // The counter is destroyed before the library, so it has to be removed while the view can
    // still call it.
    l.view->removeListener (&counter);
}

TEST (LibraryDatabaseView, FiveHundredInsertsOfAJobRefreshEachViewAFewTimesOnTheMessageThread)
{
    ViewLibrary l;
    auto* other = l.database.createView();
    l.view->setQuery ("tracks", {}, {}, {}, {}, "tracks.id", true, {}, {}, false);
    other->setQuery ("kinds", {}, {}, {}, {}, "kinds.id", true, "JOIN tracks ON tracks.kindId = kinds.id",
                     "kinds.id", false);
    ViewCounter tracks, kinds;
    l.view->addListener (&tracks);
    other->addListener (&kinds);

    std::thread job (
        [&]
        {
            l.database.beginTransaction();
            for (int i = 0; i < 500; ++i)
                l.database.getConnection()->execute ("INSERT INTO tracks (name, kindId) VALUES ('n', 0);");
            l.database.commitTransaction();
        });
    // Blocks the message thread until the job is done, so the refreshes can run only in the waits
    // that follow.
    job.join();

    // 5 rows and 500 new ones. They all have kind 0, which had no track before, so the joined view
    // goes from 2 rows to 3.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return l.view->getRowCount() == 505; }));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return other->getRowCount() == 3; }));
    // Lets refreshes that are still waiting run, so that they count towards the limits below.
    testing_support::drainMessages();
    // One call comes from addListener and at least one from a refresh. The upper limit of 6 shows
    // that the 500 inserts are merged.
    EXPECT_GE (tracks.contentChanges, 2);
    EXPECT_LE (tracks.contentChanges, 6);
    EXPECT_LE (kinds.contentChanges, 6);
    EXPECT_TRUE (tracks.onMessageThread && kinds.onMessageThread);
    // The view goes away here together with its link to the kinds listener, which is why just
    // tracks is removed afterwards.
    l.database.deleteView (other);
    l.view->removeListener (&tracks);
}

TEST (LibraryDatabaseView, ProgramKeysFillFoldersTheSeparatorAndFormatters)
{
    library_testing::LibraryFolder folder;
    juce::StringPairArray arguments;
    // A key that is accepted adds an entry and a refused one adds none: of the six calls four
    // succeed, so the size is 4.
    EXPECT_TRUE (samples::DatabaseView::setProgramArgument ("APP_databaseSeparator", arguments));
    EXPECT_TRUE (samples::DatabaseView::setProgramArgument ("APP_sessionRecordingsArtworks", arguments));
    EXPECT_TRUE (samples::DatabaseView::setProgramArgument ("APP_friendlyDate:", arguments));
    EXPECT_TRUE (samples::DatabaseView::setProgramArgument ("APP_userMoviesDirectory", arguments));
    EXPECT_FALSE (samples::DatabaseView::setProgramArgument ("APP_windowsSystemDirectory", arguments));
    EXPECT_FALSE (samples::DatabaseView::setProgramArgument ("APP_friendlyDate:x", arguments));
    EXPECT_EQ (arguments.size(), 4);
    EXPECT_EQ (arguments["APP_databaseSeparator"], ":");
    EXPECT_EQ (arguments["APP_sessionRecordingsArtworks"],
               folder.folder.file ("Recordings/_artworks").getFullPathName());
    // A formatter key stands for itself, as it has no fixed value to fill in. With something after
    // the colon it is not accepted as an argument.
    EXPECT_EQ (arguments["APP_friendlyDate:"], "APP_friendlyDate:");
    EXPECT_EQ (arguments["APP_userMoviesDirectory"],
               juce::File::getSpecialLocation (juce::File::userMoviesDirectory).getFullPathName());

    // Being a program key is a wider question than having a value: this one was refused by
    // setProgramArgument above but is still recognised. A formatter may also carry its argument
    // here.
    EXPECT_TRUE (samples::DatabaseView::isProgramKey ("APP_windowsSystemDirectory"));
    EXPECT_TRUE (samples::DatabaseView::isProgramKey ("APP_friendlyDuration:1"));
    EXPECT_TRUE (samples::DatabaseView::isProgramKey ("APP_packArtworks"));
    // Apart from formatters the whole name has to match, and the prefix is compared with case.
    EXPECT_FALSE (samples::DatabaseView::isProgramKey ("APP_packArtworks/x"));
    EXPECT_FALSE (samples::DatabaseView::isProgramKey ("app_tempDirectory"));
}

} // namespace samples_database_view_test
