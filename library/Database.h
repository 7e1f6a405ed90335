#pragma once

#include "library/sqlite/Database.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

#include <fcntl.h>

namespace samples
{

class DatabaseView;

/** The sample library's connection: opens the library file, sets the connection up, and offers the
    generic reads and writes that the rest of the program uses: SELECT into self-refreshing row handles,
    INSERT with a chosen conflict verb, UPDATE, DELETE, id lookup and unique names. Every value reaches
    SQLite as a bound parameter; table and column names come from the program's own code.

    Any thread but the audio thread; statements of different threads are serialised by the connection's
    lock (sqlite_wrapper::Database). */
class Database
{
public:
    /** One row's values, kept up to date while it lives: a change of the row in the file (by anyone)
        re-reads it and tells its listeners. Held through Ptr. */
    class DatabaseItem : public juce::ReferenceCountedObject, public sqlite_wrapper::Database::RowListener
    {
    public:
        using Ptr = juce::ReferenceCountedObjectPtr<DatabaseItem>;

        /** Hears a handle's row being read again or deleted. */
        class Listener
        {
        public:
            virtual ~Listener() = default;
            /** The row was read again after a change. */
            virtual void itemChanged (const Ptr& item) = 0;
            /** The row was deleted. */
            virtual void itemDeleted (const Ptr& item) = 0;
        };

        /** An empty handle of one row, following it from now on. The thread that will use it. */
        DatabaseItem (Database* database, const juce::String& tableName, juce::int64 id);

        /** Stops following the row. */
        ~DatabaseItem() override;

        /** Re-reads the row, then tells the listeners, last added first. */
        void rowUpdated (int operation, const juce::String& databaseName, const juce::String& tableName,
                         juce::int64 rowId) override;

        /** Tells the listeners that the row went. */
        void rowDeleted (int operation, const juce::String& databaseName, const juce::String& tableName,
                         juce::int64 rowId) override;

        /** Adds a listener unless listed. */
        void addListener (Listener* listener);
        /** Removes a listener. */
        void removeListener (Listener* listener);

        /** The column values (the id column is not among them). */
        juce::NamedValueSet values;

        /** The database it was read from. */
        Database* getDatabase() const noexcept { return database; }
        /** The table. */
        const juce::String& getTableName() const noexcept { return tableName; }
        /** The row id. */
        juce::int64 getId() const noexcept { return id; }

    private:
        Database* database;
        juce::String tableName;
        juce::int64 id;
        juce::Array<Listener*> listeners;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DatabaseItem)
    };

    using ItemArray = juce::ReferenceCountedArray<DatabaseItem>;

    /** Opens the library file and sets the connection up (exclusive locking, foreign keys, the write
        lock, a busy time-out of 5000 ms); a file held by another process leaves it locked, and one that
        cannot be written leaves it not writable. The write lock is kept until the connection closes. */
    explicit Database (const juce::File& file);

    /** Closes the file. */
    virtual ~Database();

    Database (const Database&) = delete;
    Database& operator= (const Database&) = delete;

    /** Gives skin texts the separator of row descriptions: the keyword "{{APP_databaseSeparator}}" is ":". */
    template <typename SkinSource> void layoutWillBeReInitialized (SkinSource& source)
    {
        source.setKeywordParameter ("{{APP_databaseSeparator}}", ":");
    }

    /** The library file. */
    const juce::File& getFile() const noexcept { return file; }
    /** True while the connection is open. */
    bool isOpen() const noexcept { return connection->isOpen(); }
    /** True when another process holds the file. */
    bool isLocked() const noexcept { return connection->isLocked(); }
    /** True when this process holds the write lock of the file it opened, as the kernel answers now:
        false once the lock went (see sqlite_wrapper::Database::copyTo) or when the probe did not get it. */
    bool holdsWriteLock() const;
    /** A record lock of the type (F_RDLCK, F_WRLCK) over SQLite's lock bytes in a library file, the
        pending, reserved and shared bytes at 1 GiB, to ask for with fcntl. */
    static struct flock lockBytes (short type) noexcept
    {
        struct flock request = {};
        request.l_type = type;
        request.l_whence = SEEK_SET;
        request.l_start = 0x40000000;
        request.l_len = 512;
        return request;
    }
    /** False when the file may be read but not written (a read-only file or mount). */
    bool isWritable() const noexcept { return writable; }
    /** True once the collection found the file usable. */
    bool isReady() const noexcept { return ready; }
    /** Marks the library usable. */
    void setReady() noexcept { ready = true; }
    /** The connection, for callers that run their own statements. */
    sqlite_wrapper::Database* getConnection() const noexcept { return connection.get(); }

    /** Makes a view of this library, kept until deleteView or the database's end. Message thread. */
    DatabaseView* createView();
    /** Deletes a view made by createView. Message thread. */
    void deleteView (DatabaseView* view);

    /** The rows of the table matching every where value, in the given order (none when empty). */
    ItemArray selectItems (const juce::String& table, const juce::NamedValueSet& where = {},
                           const juce::String& order = {});

    /** Row id of the table, read into the given handle (or a new one); null when missing. */
    DatabaseItem::Ptr getItem (const juce::String& table, juce::int64 id, DatabaseItem::Ptr item = nullptr);

    /** Inserts with "insert or fail": the new id, or -1. */
    juce::int64 insertOrFail (const juce::String& table, const juce::NamedValueSet& values);
    /** Inserts with "insert or ignore": the new id (or the last one when ignored), or -1. */
    juce::int64 insertOrIgnore (const juce::String& table, const juce::NamedValueSet& values);
    /** Inserts with "insert or replace": the new id, or -1. */
    juce::int64 insertOrReplace (const juce::String& table, const juce::NamedValueSet& values);
    /** Inserts with "insert or abort": the new id, or -1. */
    juce::int64 insertOrAbort (const juce::String& table, const juce::NamedValueSet& values);
    /** Inserts with the verb; no values insert a row of defaults. The new id, or -1. */
    juce::int64 insert (const juce::String& verb, const juce::String& table,
                        const juce::NamedValueSet& values);

    /** Sets the values on the rows matching every where value (all rows without any). */
    bool update (const juce::String& table, const juce::NamedValueSet& values,
                 const juce::NamedValueSet& where);

    /** Deletes the rows matching every where value (all rows without any). */
    bool deleteItems (const juce::String& table, const juce::NamedValueSet& where);

    /** The id of the first row matching every value; -1 without values (no SQL) or without a match. */
    juce::int64 findId (const juce::String& table, const juce::NamedValueSet& values);

    /** The text, or the text with " (n)" for the first n = 1, 2, ... that no row of the column holds. */
    juce::String makeUniqueValue (const juce::String& table, const juce::String& column,
                                  const juce::String& text);

    /** makeUniqueValue on the column "name". */
    juce::String makeUniqueName (const juce::String& table, const juce::String& text);

    /** The texts of a text column, one per row or, grouped, one per distinct value. */
    juce::StringArray selectColumnStrings (const juce::String& table, const juce::String& column,
                                           bool grouped);

    /** The pack row id. */
    DatabaseItem::Ptr getSamplePackItem (juce::int64 id) { return getItem ("samplePacks", id); }
    /** The track row id. */
    DatabaseItem::Ptr getSampleTrackItem (juce::int64 id) { return getItem ("sampleTracks", id); }
    /** The pad row id. */
    DatabaseItem::Ptr getSamplePadItem (juce::int64 id) { return getItem ("samplePads", id); }
    /** The recording row id. */
    DatabaseItem::Ptr getSessionRecordingItem (juce::int64 id) { return getItem ("sessionRecordings", id); }
    /** The pads of a grid. */
    ItemArray getSamplePadItems (juce::int64 gridId);
    /** The sessions of a pack. */
    ItemArray getSampleSessionItems (juce::int64 packId);
    /** The columns of a session. */
    ItemArray getSamplePackColumnItems (juce::int64 sessionId);
    /** The grids of a session. */
    ItemArray getSampleGridItems (juce::int64 sessionId);

    /** Opens a transaction level (see sqlite_wrapper::Database). */
    void beginTransaction (bool exclusive = true) { connection->beginTransaction (exclusive); }
    /** Closes a level; false when nothing of the transaction was kept. */
    bool commitTransaction() { return connection->commitTransaction(); }
    /** Ends the whole transaction without keeping anything. */
    bool rollbackTransaction() { return connection->rollbackTransaction(); }
    /** True inside a transaction that SQLite already ended by itself (a full disk, say): nothing of it is
        kept, its later statements are refused and its commit answers false. */
    bool isTransactionBroken() const noexcept { return connection->isTransactionBroken(); }
    /** True inside a transaction. */
    bool isInTransaction() const noexcept { return connection->isInTransaction(); }
    /** Closes a level opened by beginTransaction: commits it when ok (the commit's answer), else rolls
        the whole transaction back and answers false. */
    bool endTransaction (bool ok);

    /** True when a pad plays the track or uses it as its audio substitute; also true when the question
        cannot be asked, so that a failed read never lets a used track go. */
    bool isTrackUsed (juce::int64 trackId);

    /** Forwarded to the connection. */
    void addTableListener (const juce::String& t, sqlite_wrapper::Database::TableListener* l)
    {
        connection->addTableListener (t, l);
    }
    /** Forwarded to the connection. */
    void removeTableListener (const juce::String& t, sqlite_wrapper::Database::TableListener* l)
    {
        connection->removeTableListener (t, l);
    }
    /** Forwarded to the connection. */
    void addDatabaseListener (sqlite_wrapper::Database::TableListener* l)
    {
        connection->addDatabaseListener (l);
    }
    /** Forwarded to the connection. */
    void removeDatabaseListener (sqlite_wrapper::Database::TableListener* l)
    {
        connection->removeDatabaseListener (l);
    }
    /** Forwarded to the connection. */
    void addRowListener (const juce::String& t, juce::int64 id, sqlite_wrapper::Database::RowListener* l)
    {
        connection->addRowListener (t, id, l);
    }
    /** Forwarded to the connection. */
    void removeRowListener (const juce::String& t, juce::int64 id, sqlite_wrapper::Database::RowListener* l)
    {
        connection->removeRowListener (t, id, l);
    }

    /** Creates every table and its built-in rows (see SchemaDriver). */
    bool createSchema();

    /** Brings a library of the old schema version up to date in one transaction (see SchemaDriver). */
    bool upgradeSchema (int oldVersion);

    /** Groups the packs of one product as sessions of one pack (upgrades from version 9 and older). */
    bool migratePacksToSessions();

    /** Removes the packs that migratePacksToSessions merged into others. */
    bool removeMigratedPacks();

    /** The pack ids that an upgrade from an old schema merged into others and will remove. */
    juce::Array<juce::int64> migratedPackIds;

private:
    ItemArray selectWhere (const juce::String& table, const char* column, juce::int64 id);
    void readRow (sqlite_wrapper::Statement& statement, DatabaseItem& item);
    static juce::String whereClause (const juce::NamedValueSet& where, juce::Array<juce::var>& bound);

    /** A descriptor of the file that asks the kernel about its locks. Closed after the connection:
        closing it ends every record lock of this process on the file. */
    struct LockWitness
    {
        int descriptor = -1;
        ~LockWitness();
    };

    juce::File file;
    LockWitness witness;
    std::unique_ptr<sqlite_wrapper::Database> connection;
    std::vector<std::unique_ptr<DatabaseView>> views;
    bool ready = false;
    bool writable = true;

    JUCE_LEAK_DETECTOR (Database)
};

} // namespace samples
