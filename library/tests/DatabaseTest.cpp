/*
 * Tests the database class on small tables: inserting, finding, updating and deleting rows,
 * handles that follow their row, and the lock on the file. Library makes a fresh file with one
 * table for each test. Values go in as named sets and are read back through getItem or
 * selectItems, mostly on new handles, so the checks see what was stored. The lock test makes its
 * own file, since it needs several connections to it one after another.
 */
#include "library/Database.h"

#include "foundation/tests/support/TestSupport.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

namespace samples_database_test
{

struct Library
{
    Library() : database (folder.file ("library.db"))
    {
        EXPECT_TRUE (database.getConnection()->execute (
            "CREATE TABLE p (id integer PRIMARY KEY AUTOINCREMENT NOT NULL, name text NOT NULL UNIQUE, "
            "x text, n integer, d double, f float);"));
    }

    // Gives the id of the new row, or -1 if the name is taken. Only name is set, so the other
    // columns stay NULL.
    juce::int64 add (const juce::String& name)
    {
        juce::NamedValueSet values;
        values.set ("name", name);
        return database.insertOrFail ("p", values);
    }

    // Comes before the database so that it is destroyed last, after the file has been closed.
    testing_support::TempDirectory folder;
    samples::Database database;
};

struct ItemCounter : samples::Database::DatabaseItem::Listener
{
    void itemChanged (const samples::Database::DatabaseItem::Ptr&) override { ++changed; }
    void itemDeleted (const samples::Database::DatabaseItem::Ptr&) override { ++deleted; }
    int changed = 0, deleted = 0;
};

TEST (LibraryDatabase, InsertOrFailGivesTheNewIdOrMinusOneOnATakenUniqueName)
{
    Library l;
    EXPECT_EQ (l.add ("Drums"), 1);
    EXPECT_EQ (l.add ("Drums"), -1);
    EXPECT_EQ (l.database.selectItems ("p").size(), 1);

    EXPECT_TRUE (
        l.database.getConnection()->execute ("CREATE TABLE q (id integer PRIMARY KEY, v text DEFAULT 'z');"));
    library_testing::StatementTrace trace (*l.database.getConnection());
    // With no values there is no column list to write, so the statement has to use DEFAULT VALUES,
    // and v gets its 'z'.
    EXPECT_EQ (l.database.insertOrFail ("q", {}), 1);
    EXPECT_EQ (trace.get(), juce::StringArray ({"insert or fail into q DEFAULT VALUES;"}));
    EXPECT_EQ (l.database.getItem ("q", 1)->values["v"].toString(), "z");

    trace.clear();
    // No conditions means no match, answered without a statement, and not the first row of the
    // table.
    EXPECT_EQ (l.database.findId ("p", {}), -1);
    EXPECT_TRUE (trace.get().isEmpty());
}

TEST (LibraryDatabase, MakeUniqueNameCountsUpFromOne)
{
    Library l;
    EXPECT_EQ (l.database.makeUniqueName ("p", "Drums"), "Drums");
    l.add ("Drums");
    EXPECT_EQ (l.database.makeUniqueName ("p", "Drums"), "Drums (1)");
    l.add ("Drums (1)");
    // The number is the first free one: "Drums" and "Drums (1)" are taken, so 2 is next.
    EXPECT_EQ (l.database.makeUniqueName ("p", "Drums"), "Drums (2)");
}

TEST (LibraryDatabase, ValuesRoundTripExactlyWhateverTheyHold)
{
    struct Case
    {
        const char* name;
        juce::var value;
    };
    const Case cases[] = {
        {"double quotes", "say \"hi\""},
        {"single quotes", "it's"},
        {"a column's name", "name"},
        {"an empty text", ""},
        {"a void value", juce::var()},
        {"SQL", "x\"); DROP TABLE p; --"},
        {"non-ASCII", juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9 \xe2\x99\xaa"))},
    };
    Library l;
    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // name is UNIQUE, so each case needs a row name of its own.
        const auto id = l.add ("row " + juce::String (++row));
        juce::NamedValueSet values, where;
        values.set ("x", c.value);
        where.set ("id", id);
        ASSERT_TRUE (l.database.update ("p", values, where));
        EXPECT_EQ (l.database.getItem ("p", id)->values["x"].toString(), c.value.toString());
        // A void value is stored as NULL, and in SQL a comparison with NULL is never true, so that
        // row cannot be found by its value. The empty text is a real value and is found.
        EXPECT_EQ (l.database.findId ("p", values), c.value.isVoid() ? -1 : id);
    }
    // A text naming a column matches only itself, never every row.
    juce::NamedValueSet byName;
    // Put into the statement in double quotes instead of being bound, this text would be read by
    // SQLite as the column itself, and name = name holds for each row.
    byName.set ("name", "name");
    EXPECT_EQ (l.database.selectItems ("p", byName).size(), 0);

    // Integers are 64-bit and doubles exact; booleans store 1 and 0.
    const auto id = l.add ("numbers");
    juce::NamedValueSet values, where;
    // 3221225472, above the 32-bit limit of 2147483647, so a narrowing anywhere on the way would
    // show.
    values.set ("n", (juce::int64)3 * 1024 * 1024 * 1024);
    values.set ("d", 0.1);
    values.set ("f", true);
    where.set ("id", id);
    ASSERT_TRUE (l.database.update ("p", values, where));
    auto item = l.database.getItem ("p", id);
    EXPECT_EQ (static_cast<juce::int64> (item->values["n"]), (juce::int64)3 * 1024 * 1024 * 1024);
    EXPECT_EQ (static_cast<double> (item->values["d"]), 0.1);
    EXPECT_EQ (static_cast<double> (item->values["f"]), 1.0);
}

TEST (LibraryDatabase, AnUpdateReReadsEveryLiveHandleOnceAndDeletingAllReachesEveryHandle)
{
    Library l;
    l.add ("a");
    l.add ("b");
    // Two handles of one row, to see that an update reaches both, and not just the one found
    // first.
    auto first = l.database.getItem ("p", 1);
    auto second = l.database.getItem ("p", 1);
    auto other = l.database.getItem ("p", 2);
    ItemCounter c1, c2, c3;
    first->addListener (&c1);
    second->addListener (&c2);
    other->addListener (&c3);

    juce::NamedValueSet values, where;
    values.set ("x", "new");
    where.set ("id", 1);
    ASSERT_TRUE (l.database.update ("p", values, where));
    EXPECT_EQ (c1.changed, 1);
    EXPECT_EQ (c2.changed, 1);
    EXPECT_EQ (c3.changed, 0);
    EXPECT_EQ (second->values["x"].toString(), "new");

    // Empty conditions here mean all rows, unlike in findId. The sum of 3 is one call for each of
    // the three handles.
    ASSERT_TRUE (l.database.deleteItems ("p", {}));
    EXPECT_EQ (c1.deleted + c2.deleted + c3.deleted, 3);
    EXPECT_EQ (l.database.getItem ("p", 1), nullptr);
}

TEST (LibraryDatabase, SelectItemsFiltersOrdersAndReadsKinds)
{
    Library l;
    l.add ("b");
    l.add ("a");
    auto rows = l.database.selectItems ("p", {}, "name");
    ASSERT_EQ (rows.size(), 2);
    EXPECT_EQ (rows[0]->values["name"].toString(), "a");
    EXPECT_EQ (rows[0]->getId(), 2);
    // The id is reached through getId and is left out of the values.
    EXPECT_FALSE (rows[0]->values.contains ("id"));
    // add leaves n NULL, yet it reads as a 64-bit integer and not as a void value.
    EXPECT_TRUE (rows[0]->values["n"].isInt64());

    auto names = l.database.selectColumnStrings ("p", "name", false);
    // The call names no order, so the strings are sorted before they are compared.
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), "a,b");
}

TEST (LibraryDatabase, ASecondInstanceFindsTheLibraryLocked)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("held.db");
    {
        samples::Database first (file);
        ASSERT_TRUE (first.getConnection()->execute ("CREATE TABLE t (id integer PRIMARY KEY);"));
        EXPECT_FALSE (first.isLocked());
        // The lock works between two instances in one process too. It lasts as long as first
        // lives, hence the block.
        samples::Database second (file);
        EXPECT_TRUE (second.isLocked());
    }

    // The shell holding the file, as another program would.
    {
        library_testing::OtherInstance other (file);
        ASSERT_TRUE (testing_support::waitUntil ([&] { return other.holds(); }));
        samples::Database held (file);
        EXPECT_TRUE (held.isLocked());
    }

    // A shell that only reads the file for a moment is waited for.
    const auto marker = folder.file ("reading");
    // BEGIN alone takes no lock in SQLite; the SELECT does. The marker file is therefore touched
    // after it, and the shell then keeps its read lock for about a second.
    const auto script = "BEGIN;\nSELECT count(*) FROM sqlite_schema;\n.shell touch " +
                        marker.getFullPathName().quoted ('\'') + "\n.shell sleep 1\nCOMMIT;\n";
    auto* reader =
        popen (("sqlite3 " + file.getFullPathName().quoted ('\'') + " > /dev/null 2>&1").toRawUTF8(), "w");
    ASSERT_NE (reader, nullptr);
    std::fputs (script.toRawUTF8(), reader);
    // The script sits in the stream's buffer until it is flushed. Without this the shell would get
    // nothing and the marker would not appear.
    std::fflush (reader);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return marker.existsAsFile(); }));
    {
        // Opened while the shell still reads, so the constructor has to wait for the lock instead
        // of reporting the file as locked.
        samples::Database afterTheReader (file);
        EXPECT_FALSE (afterTheReader.isLocked());
        EXPECT_TRUE (afterTheReader.getConnection()->execute ("INSERT INTO t DEFAULT VALUES;"));
    }
    // Waits for the shell to end, so that it is gone before the temporary folder is removed.
    pclose (reader);
}

} // namespace samples_database_test
