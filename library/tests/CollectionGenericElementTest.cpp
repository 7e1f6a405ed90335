/*
 * Checks how a row object saves and reloads itself, using a two-column people table. A setter
 * called with its save flag marks the object dirty and, on the message thread, starts a delay.
 * When that runs out, or on saveNow or destruction, saveToRow writes the row, and other objects of
 * the same row reload. Each test first builds People, which sets the shared default delay and
 * makes a fresh database, then takes Person objects from it.
 */
#include "library/CollectionGenericElement.h"

#include "foundation/tests/support/TestSupport.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace row_object_test
{

class Person : public samples::CollectionGenericElement
{
public:
    // Attached here and not in the base constructor: while the base is being built, a virtual call
    // would not yet reach Person's loadFromRow.
    explicit Person (samples::Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
    {
        attachToItem (handle);
    }
    // The flush has to happen in this destructor. Once the base destructor runs, name and n are
    // gone and saveToRow no longer resolves to Person.
    ~Person() override { flushPendingSave(); }

    void loadFromRow() override
    {
        loadColumns<Person> (rowValues());
        ++loads;
    }

    bool saveToRow() override { return updateRow (columnValues<Person>()); }

    // With save false the field changes but the object stays clean, so the value reaches the table
    // only through a later save such as saveNow.
    void setName (const juce::String& v, bool save) { setColumn<&Person::name> (v, save); }
    void setN (juce::int64 v, bool save) { setColumn<&Person::n> (v, save); }

    juce::String name;
    juce::int64 n = 0;
    int loads = 0;

    static constexpr auto columns()
    {
        return std::tuple{samples::column ("name", &Person::name), samples::column ("n", &Person::n)};
    }
};

struct Heard : samples::CollectionGenericElement::Listener
{
    void elementChanged (samples::CollectionGenericElement*) override { ++changed; }
    void elementDeleted (samples::CollectionGenericElement*) override { ++deleted; }
    int changed = 0, deleted = 0;
};

struct People
{
    // The short default delay keeps tests quick. The UNIQUE name column is what lets a test make a
    // save fail.
    explicit People (int delay = 50) : database (folder.file ("people.db"))
    {
        samples::CollectionGenericElement::setDefaultSaveDelay (delay);
        EXPECT_TRUE (database.getConnection()->execute (
            "CREATE TABLE people (id integer PRIMARY KEY, name text NOT NULL UNIQUE, n integer);"));
        EXPECT_TRUE (
            database.getConnection()->execute ("INSERT INTO people (id, name, n) VALUES (1, 'Ann', 0);"));
        EXPECT_TRUE (
            database.getConnection()->execute ("INSERT INTO people (id, name, n) VALUES (2, 'Bob', 0);"));
    }
    // The delay is static and outlives this fixture, so it is set back to 5000 for whatever runs
    // next.
    ~People() { samples::CollectionGenericElement::setDefaultSaveDelay (5000); }

    std::unique_ptr<Person> person (juce::int64 id)
    {
        return std::make_unique<Person> (database.getItem ("people", id));
    }

    juce::int64 storedN (juce::int64 id)
    {
        return static_cast<juce::int64> (database.getItem ("people", id)->values["n"]);
    }

    // Declared before the database so that it is destroyed after it, when the file is closed.
    testing_support::TempDirectory folder;
    samples::Database database;
};

TEST (RowObject, TenSettersWithinTheDelayMakeOneUpdateTheDelayAfterTheLast)
{
    People p (5000);
    auto ann = p.person (1);
    library_testing::StatementTrace trace (*p.database.getConnection());
    const auto start = juce::Time::getMillisecondCounterHiRes();
    for (int i = 1; i <= 10; ++i)
        ann->setN (i, true);
    testing_support::drainMessages (std::chrono::milliseconds (200));
    EXPECT_EQ (trace.count ("UPDATE"), 0);
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return trace.count ("UPDATE") > 0; }, std::chrono::seconds (10)));
    // The clock starts before the first setter, so 4900 of the 5000 ms must have passed; the other
    // 100 allow for timer tolerance.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 4900.0);
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_EQ (trace.count ("UPDATE"), 1);
    EXPECT_EQ (p.storedN (1), 10);
    EXPECT_FALSE (ann->isDirty());
}

TEST (RowObject, ADirtyObjectWritesWhenDestroyedAndSaveNowWritesEvenWhenClean)
{
    People p;
    library_testing::StatementTrace trace (*p.database.getConnection());
    {
        auto ann = p.person (1);
        ann->setN (5, true);
    }
    // No messages ran between the setter and the end of the block, so this write comes from the
    // destructor and not from the timer.
    EXPECT_EQ (p.storedN (1), 5);

    auto bob = p.person (2);
    trace.clear();
    EXPECT_TRUE (bob->saveNow());
    EXPECT_EQ (trace.count ("UPDATE"), 1);

    // Without the save flag nothing is scheduled.
    bob->setN (9, false);
    EXPECT_FALSE (bob->isDirty());
}

TEST (RowObject, SavingOneObjectOfARowReloadsTheOthersAndRemoveReachesEveryObject)
{
    People p;
    auto first = p.person (1);
    auto second = std::make_unique<Person> (p.database.getItem ("people", 1));
    Heard heardFirst, heardSecond;
    first->addListener (&heardFirst);
    second->addListener (&heardSecond);

    first->setN (3, true);
    EXPECT_TRUE (first->saveNow());
    EXPECT_EQ (second->n, 3);
    EXPECT_EQ (heardSecond.changed, 1);
    EXPECT_EQ (heardFirst.changed, 1);

    first->remove();
    EXPECT_EQ (heardFirst.deleted, 1);
    EXPECT_EQ (heardSecond.deleted, 1);
    EXPECT_EQ (p.database.getItem ("people", 1), nullptr);
}

TEST (RowObject, AReloadKeepsEditsThatWaitForTheirSave)
{
    People p;
    auto mine = p.person (1);
    auto theirs = std::make_unique<Person> (p.database.getItem ("people", 1));
    mine->setN (42, true);
    theirs->setName ("Anna", false);
    EXPECT_TRUE (theirs->saveNow());
    // The reload takes over the name that theirs wrote but leaves n at 42, although the stored n
    // is not 42 yet.
    EXPECT_EQ (mine->name, "Anna");
    EXPECT_EQ (mine->n, 42);
    EXPECT_TRUE (mine->saveNow());
    EXPECT_EQ (p.storedN (1), 42);
    EXPECT_EQ (theirs->n, 42);
}

TEST (RowObject, AFailedSaveStaysDirtyAndIsTriedAgain)
{
    People p;
    auto ann = p.person (1);
    ann->setName ("Bob", true); // taken: the save fails
    EXPECT_FALSE (ann->saveNow());
    EXPECT_TRUE (ann->isDirty());

    // Renaming row 2 frees "Bob". Nothing more is called on ann, so the save that now succeeds is
    // one the object tried by itself.
    juce::NamedValueSet values, where;
    values.set ("name", "Robert");
    where.set ("id", 2);
    ASSERT_TRUE (p.database.update ("people", values, where));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !ann->isDirty(); }));
    EXPECT_EQ (p.database.getItem ("people", 1)->values["name"].toString(), "Bob");
}

TEST (RowObject, OffTheMessageThreadASetterOnlyMarksDirtyAndTheDestructionWrites)
{
    People p;
    std::thread job (
        [&]
        {
            auto ann = p.person (1);
            ann->setN (77, true);
            EXPECT_TRUE (ann->isDirty());
        });
    job.join();
    // ann is destroyed inside the job, before join returns, so the row is already written here.
    EXPECT_EQ (p.storedN (1), 77);
}

TEST (RowObject, AJobWritingARowTheMessageThreadHoldsReloadsItOnTheMessageThread)
{
    People p;
    auto ann = p.person (1);
    const auto loadsBefore = ann->loads;
    std::thread job (
        [&]
        {
            for (int i = 1; i <= 20; ++i)
            {
                juce::NamedValueSet values, where;
                values.set ("name", "Ann " + juce::String (i));
                where.set ("id", 1);
                p.database.update ("people", values, where);
            }
        });
    job.join();
    // join blocks the message thread, so the 20 reloads are still waiting. They then arrive one
    // per update, not merged.
    EXPECT_EQ (ann->loads, loadsBefore);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return ann->loads == loadsBefore + 20; }));
    EXPECT_EQ (ann->name, "Ann 20");
}

TEST (RowObject, DescriptionNamesTableAndId)
{
    People p;
    EXPECT_EQ (p.person (2)->getDescription(), "people:2");
    samples::CollectionGenericElement detached (nullptr);
    EXPECT_EQ (detached.getDescription(), "");
}

} // namespace row_object_test
