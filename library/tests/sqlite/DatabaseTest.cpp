/*
 * Exercises the SQLite wrapper against real database files: nested transactions, change listeners,
 * failed statements and use from several threads. Most tests start from a Fixture, which opens a
 * temporary database holding an empty table t, then run SQL through the wrapper and compare what
 * listeners, callbacks or follow-up queries report. Listener tests write into a log owned by the
 * test, so the order of entries is itself part of what is checked. The threaded tests depend on
 * their order of begin, signal, rollback and join, because one thread may be waiting for another's
 * transaction to end.
 */
#include "library/sqlite/Database.h"

#include "foundation/tests/support/TestSupport.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

namespace sqlite_layer_test
{

// Listens at both table and row level and writes each call as one line of text. Several instances
// share one log by reference, so a single comparison checks who was called, with what and in which
// order. The log must outlive the listener and has no lock of its own.
struct RecordingListener : sqlite_wrapper::Database::TableListener, sqlite_wrapper::Database::RowListener
{
    RecordingListener (juce::StringArray& log, juce::String name) : calls (log), label (std::move (name)) {}

    void tableChanged (int operation, const juce::String&, const juce::String& table,
                       juce::int64 row) override
    {
        calls.add (label + " " + juce::String (operation) + " " + table + ":" + juce::String (row));
    }
    void rowUpdated (int, const juce::String&, const juce::String&, juce::int64 row) override
    {
        calls.add (label + " updated " + juce::String (row));
        if (onCall)
            onCall();
    }
    void rowDeleted (int, const juce::String&, const juce::String&, juce::int64 row) override
    {
        calls.add (label + " deleted " + juce::String (row));
    }

    juce::StringArray& calls;
    juce::String label;
    // Optional hook that rowUpdated runs after logging its line, so anything the hook adds to the
    // log follows that line. Left empty, it is skipped.
    std::function<void()> onCall;
};

struct Fixture
{
    Fixture() : database (folder.file ("sub/folder/test.db"))
    {
        EXPECT_TRUE (database.open());
        EXPECT_TRUE (database.execute ("CREATE TABLE t (id integer PRIMARY KEY, name text, n integer);"));
    }

    // Must stay declared before database: the constructor builds the database path from it, and
    // reverse destruction lets the database go before its directory does.
    testing_support::TempDirectory folder;
    sqlite_wrapper::Database database;
};

TEST (SqliteDatabase, NestedBeginsRunOneBeginAndTheOutermostCommitOneCommit)
{
    Fixture f;
    // Attached after the fixture has created its table, so the CREATE TABLE statement is not in
    // the expected trace.
    library_testing::StatementTrace trace (f.database);
    f.database.beginTransaction (true);
    f.database.beginTransaction (true);
    EXPECT_TRUE (f.database.execute ("INSERT INTO t (name) VALUES ('a');"));
    // Two begins are open, so this commit only closes the inner level: it answers true, sends no
    // SQL and leaves the transaction open. The next one sends COMMIT.
    EXPECT_TRUE (f.database.commitTransaction());
    EXPECT_TRUE (f.database.isInTransaction());
    EXPECT_TRUE (f.database.commitTransaction());
    EXPECT_FALSE (f.database.isInTransaction());
    EXPECT_EQ (trace.get(),
               juce::StringArray ({"BEGIN EXCLUSIVE;", "INSERT INTO t (name) VALUES ('a');", "COMMIT;"}));
}

TEST (SqliteDatabase, ListenersHearEveryChangeTableThenRowEachLastRegisteredFirstBeforeExecuteReturns)
{
    Fixture f;
    juce::StringArray calls;
    RecordingListener all1 (calls, "all1"), all2 (calls, "all2"), table1 (calls, "table1"),
        row1 (calls, "row1"), row2 (calls, "row2");
    f.database.addDatabaseListener (&all1);
    f.database.addDatabaseListener (&all2);
    // Registering the same listener twice has no further effect: the insert below logs all2 once,
    // not twice.
    f.database.addDatabaseListener (&all2);
    f.database.addTableListener ("t", &table1);
    f.database.addRowListener ("t", 1, &row1);
    f.database.addRowListener ("t", 1, &row2);
    EXPECT_TRUE (f.database.execute ("INSERT INTO t (id, name) VALUES (1, 'a');"));
    // Whole-database listeners come first, then those of the table, then those of the row. Within
    // a group the newest registration leads, hence all2 before all1 and row2 before row1.
    EXPECT_EQ (calls, juce::StringArray ({"all2 18 t:1", "all1 18 t:1", "table1 18 t:1", "row2 updated 1",
                                          "row1 updated 1"}));

    // A row listener that removes itself does not stop the others of the row.
    calls.clear();
    row2.onCall = [&] { f.database.removeRowListener ("t", 1, &row2); };
    EXPECT_TRUE (f.database.execute ("DELETE FROM t WHERE id=1;"));
    EXPECT_TRUE (calls.contains ("row1 deleted 1"));

    // A close drops every registration.
    calls.clear();
    EXPECT_TRUE (f.database.close());
    EXPECT_TRUE (f.database.open());
    // Id 1 can be used again because the row was deleted above, and t itself survived the close in
    // the file.
    EXPECT_TRUE (f.database.execute ("INSERT INTO t (id, name) VALUES (1, 'b');"));
    EXPECT_TRUE (calls.isEmpty());
}

TEST (SqliteDatabase, AnUpdateOfSeveralRowsTellsEachRowAfterAllAreWritten)
{
    Fixture f;
    for (int i = 1; i <= 3; ++i)
        f.database.execute ("INSERT INTO t (id, n) VALUES (" + juce::String (i) + ", 0);");

    juce::StringArray calls;
    // Owns the listeners through pointers, so the addresses given to the database stay valid while
    // the vector grows.
    std::vector<std::unique_ptr<RecordingListener>> rows;
    for (int i = 1; i <= 3; ++i)
    {
        auto listener = std::make_unique<RecordingListener> (calls, "r");
        listener->onCall = [&f, &calls]
        {
            sqlite_wrapper::Statement read (&f.database, "SELECT id, n FROM t ORDER BY id;");
            ASSERT_TRUE (f.database.prepare (read));
            juce::String all;
            // A step can succeed without yielding a row, so hasRow ends the loop. getInt64 starts
            // at the second selected column, so it reads n and not id.
            while (read.step() && read.hasRow())
                all << read.getInt64() << ",";
            calls.add (all);
        };
        f.database.addRowListener ("t", i, listener.get());
        rows.push_back (std::move (listener));
    }
    EXPECT_TRUE (f.database.execute ("UPDATE t SET n = 7;"));
    // Three rows each give two entries, the listener's own line and then the values its hook read,
    // so the reads sit at indexes 1, 3 and 5. Had the first row been reported before the others
    // were written, its read would be 7,0,0, instead of 7,7,7,.
    EXPECT_EQ (calls.size(), 6);
    for (int i = 1; i < calls.size(); i += 2)
        EXPECT_EQ (calls[i], "7,7,7,");
}

TEST (SqliteDatabase, RollbackEndsTheWholeTransactionAndOuterCommitsKeepNothing)
{
    Fixture f;
    juce::StringArray results;
    f.database.beginTransaction();
    f.database.whenTransactionEnds ([&] (bool committed)
                                    { results.add (committed ? "committed" : "rolled back"); });
    f.database.beginTransaction();
    EXPECT_TRUE (f.database.execute ("INSERT INTO t (name) VALUES ('a');"));
    // Called two levels deep, yet it undoes everything. The outer level still has to be closed by
    // its own commit, and until then statements are refused, so 'b' cannot slip in as a separate
    // change.
    EXPECT_TRUE (f.database.rollbackTransaction());
    EXPECT_FALSE (f.database.execute ("INSERT INTO t (name) VALUES ('b');"));
    EXPECT_FALSE (f.database.commitTransaction());
    EXPECT_FALSE (f.database.isInTransaction());
    EXPECT_EQ (results, juce::StringArray ({"rolled back"}));

    sqlite_wrapper::Statement count (&f.database, "SELECT count(*) FROM t;");
    ASSERT_TRUE (f.database.prepare (count));
    ASSERT_TRUE (count.step());
    EXPECT_EQ (count.getFirstInt(), 0);

    // Outside a transaction the callback runs at once, as committed.
    f.database.whenTransactionEnds ([&] (bool committed) { results.add (committed ? "now" : "never"); });
    EXPECT_EQ (results[1], "now");
}

TEST (SqliteDatabase, ATransactionThatSqliteEndedItselfRefusesTheRestAndItsCommitAnswersFalse)
{
    Fixture f;
    f.database.beginTransaction();
    EXPECT_TRUE (f.database.execute ("INSERT INTO t (name) VALUES ('a');"));
    // SQLite ends the transaction itself (as after SQLITE_FULL); a ROLLBACK run behind the layer's back
    // stands for it here.
    sqlite3_exec (f.database.getHandle(), "ROLLBACK;", nullptr, nullptr, nullptr);
    // With SQLite's transaction gone, a statement let through would run in autocommit mode and be
    // kept on its own. The layer refuses until the matching commit, which answers false and clears
    // the state so that 'c' succeeds.
    EXPECT_FALSE (f.database.execute ("SELECT 1;"));
    EXPECT_TRUE (f.database.isTransactionBroken());
    EXPECT_FALSE (f.database.execute ("INSERT INTO t (name) VALUES ('b');"));
    EXPECT_FALSE (f.database.commitTransaction());
    EXPECT_TRUE (f.database.execute ("INSERT INTO t (name) VALUES ('c');"));

    // getString begins at the second column, so the leading 0 is a filler. The result "c" shows
    // that 'a' was rolled back and 'b' never ran.
    sqlite_wrapper::Statement names (&f.database, "SELECT 0, group_concat(name) FROM t;");
    ASSERT_TRUE (f.database.prepare (names));
    ASSERT_TRUE (names.step());
    EXPECT_EQ (names.getString(), "c");
}

TEST (SqliteDatabase, ConstraintFailuresAnswerFalseAndDeclTypePastTheLastColumnIsNone)
{
    Fixture f;
    EXPECT_TRUE (f.database.execute ("CREATE TABLE u (id integer PRIMARY KEY, name text UNIQUE);"));
    EXPECT_TRUE (f.database.execute ("insert or fail into u (name) values ('x');"));
    EXPECT_FALSE (f.database.execute ("insert or fail into u (name) values ('x');"));
    // A query that finds no rows still counts as success.
    EXPECT_TRUE (f.database.execute ("SELECT * FROM u WHERE 0;"));

    sqlite_wrapper::Statement read (&f.database, "SELECT id, name FROM u;");
    ASSERT_TRUE (f.database.prepare (read));
    ASSERT_TRUE (read.step());
    // Column reading starts at the second column, here name. Skipping it moves past the last one,
    // where the declared type is null.
    EXPECT_TRUE (juce::String (read.getColumnDeclType()).equalsIgnoreCase ("text"));
    read.skipColumn();
    EXPECT_EQ (read.getColumnDeclType(), nullptr);
}

TEST (SqliteDatabase, AFileThatIsNotADatabaseFailsItsStatements)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("garbage.db");
    file.replaceWithText (juce::String::repeatedString ("not a database ", 200));
    sqlite_wrapper::Database database (file);
    // Opening succeeds because SQLite does not read the file header until a statement needs it, so
    // the error first shows in the query below. The file must have content, since an empty one is
    // a valid new database.
    ASSERT_TRUE (database.open());
    EXPECT_FALSE (database.execute ("SELECT * FROM sqlite_schema;"));
    EXPECT_TRUE (database.getErrorMessage().containsIgnoreCase ("not a database"));
}

// Notes for each update whether it arrived on the message thread. The vector has no lock, so a
// test may read it only once the delivering thread has been joined or is the reading thread
// itself.
struct ThreadRecorder : sqlite_wrapper::Database::RowListener
{
    void rowUpdated (int, const juce::String&, const juce::String&, juce::int64) override
    {
        onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
    }
    void rowDeleted (int, const juce::String&, const juce::String&, juce::int64) override {}
    std::vector<bool> onMessageThread;
};

TEST (SqliteDatabase, AJobsChangeReachesMessageThreadListenersOnTheMessageThreadAndItsOwnAtOnce)
{
    Fixture f;
    f.database.execute ("INSERT INTO t (id, n) VALUES (1, 0);");
    ThreadRecorder messageListener, jobListener, removedListener;
    f.database.addRowListener ("t", 1, &messageListener);
    f.database.addRowListener ("t", 1, &removedListener);

    std::thread job (
        [&]
        {
            // Registering from inside the job ties this listener to the job's thread, so both
            // updates reach it there, before the job removes it.
            f.database.addRowListener ("t", 1, &jobListener);
            f.database.execute ("UPDATE t SET n = 1;");
            f.database.execute ("UPDATE t SET n = 2;");
            f.database.removeRowListener ("t", 1, &jobListener);
        });
    job.join();

    EXPECT_EQ (jobListener.onMessageThread, std::vector<bool> ({false, false}));
    EXPECT_TRUE (messageListener.onMessageThread.empty());
    // Both updates are already made but not yet delivered to this thread. Removing the listener
    // now must also drop what is still pending for it.
    f.database.removeRowListener ("t", 1, &removedListener);
    // Two updates must give two calls; they are not merged into one.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return messageListener.onMessageThread.size() == 2; }));
    EXPECT_EQ (messageListener.onMessageThread, std::vector<bool> ({true, true}));
    EXPECT_TRUE (removedListener.onMessageThread.empty());
}

TEST (SqliteDatabase, AnotherThreadsStatementsWaitForATransactionInsteadOfJoiningIt)
{
    Fixture f;
    f.database.beginTransaction();
    std::atomic<bool> done{false};
    std::thread other (
        [&]
        {
            f.database.execute ("INSERT INTO t (name) VALUES ('other');");
            done = true;
        });
    EXPECT_TRUE (f.database.execute ("INSERT INTO t (name) VALUES ('mine');"));
    EXPECT_FALSE (done.load());
    EXPECT_TRUE (f.database.rollbackTransaction());
    // The join has to follow the rollback, because the other insert waits for this transaction to
    // end. Had it joined the transaction, the rollback would have removed it too; finding only
    // "other" proves it ran separately.
    other.join();

    sqlite_wrapper::Statement names (&f.database, "SELECT 0, group_concat(name) FROM t;");
    ASSERT_TRUE (f.database.prepare (names));
    ASSERT_TRUE (names.step());
    EXPECT_EQ (names.getString(), "other");
}

// A window on the message thread asks whether a job's transaction is open while the job begins and ends it.
TEST (SqliteDatabase, AnotherThreadSeesAJobsTransactionOpenUntilItsCommit)
{
    Fixture f;
    // Declared before the job, so both events outlive the thread that uses them. The guard below
    // is declared after the job and is therefore destroyed first, signalling before the jthread
    // joins.
    juce::WaitableEvent begun, commit;
    std::jthread job (
        [&]
        {
            f.database.beginTransaction();
            begun.signal();
            commit.wait();
            f.database.commitTransaction();
        });
    // A failed assertion lets the job go before it is joined.
    const juce::ScopeGuard letGo{[&commit] { commit.signal(); }};
    ASSERT_TRUE (begun.wait ((int)testing_support::scaledDeadline (std::chrono::seconds (30)).count()));
    // Must answer without waiting for the job's transaction, since the job commits only after the
    // signal that follows.
    EXPECT_TRUE (f.database.isInTransaction());
    commit.signal();
    EXPECT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([&] { return !f.database.isInTransaction(); }));
    job.join();
}

} // namespace sqlite_layer_test
