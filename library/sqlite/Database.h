#pragma once

#include "library/sqlite/Statement.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;

namespace sqlite_wrapper
{

/** One SQLite connection on one file: executes SQL, compiles statements, counts transactions and turns
    SQLite's change notifications into calls on listeners of every change, of one table and of one row.

    Threads. The message thread and background jobs share the connection. One recursive lock is held
    around every statement with the calls it causes, and by a thread from its outermost begin to its
    commit or rollback, so that another thread's statements wait instead of joining that transaction.
    Listeners registered on the message thread hear a background thread's change on the message thread,
    posted in order (one removed meanwhile is skipped); listeners registered on any other thread are called
    on the thread that made the change, before the statement returns. The audio thread never calls it. */
class Database
{
public:
    /** Hears changes of every table or of one table. */
    class TableListener
    {
    public:
        /** A row was inserted, updated or deleted (SQLITE_INSERT, SQLITE_UPDATE, SQLITE_DELETE). */
        virtual void tableChanged (int operation, const juce::String& databaseName,
                                   const juce::String& tableName, juce::int64 rowId) = 0;

    protected:
        ~TableListener() = default;
    };

    /** Hears changes of one row. */
    class RowListener
    {
    public:
        /** The row was inserted or updated. */
        virtual void rowUpdated (int operation, const juce::String& databaseName,
                                 const juce::String& tableName, juce::int64 rowId) = 0;
        /** The row was deleted. */
        virtual void rowDeleted (int operation, const juce::String& databaseName,
                                 const juce::String& tableName, juce::int64 rowId) = 0;

    protected:
        ~RowListener() = default;
    };

    /** A connection on the file, not open yet. Any thread. */
    explicit Database (const juce::File& file);

    /** Closes the connection (without aboutToClose). The thread that owns it. */
    virtual ~Database();

    Database (const Database&) = delete;
    Database& operator= (const Database&) = delete;

    /** Called after a successful open. */
    virtual void opened() {}

    /** Called before the connection is closed outside the destructor. */
    virtual void aboutToClose() {}

    /** Opens the file, creating it and its folder when missing; false on failure. Any thread. */
    bool open();

    /** Closes the connection; true when closed or already closed. Any thread. */
    bool close();

    /** Moves the connection to another file, reopening it when it was open. Any thread. */
    bool setFile (const juce::File& newFile);

    /** The file. */
    juce::File getFile() const { return file; }

    /** True while the connection is open. */
    bool isOpen() const noexcept { return handle != nullptr; }

    /** True when the file was missing or empty when it was set. */
    bool isNewFile() const noexcept { return !fileHasData; }

    /** True when another process holds the file (see Database::open and markLocked). */
    bool isLocked() const noexcept { return locked; }

    /** Sets the locked flag: the owner's own lock probe found the file held by another process. */
    void markLocked (bool isHeld) noexcept { locked = isHeld; }

    /** The SQLite connection, null when closed. */
    sqlite3* getHandle() const noexcept { return handle; }

    /** SQLite's message of the connection's last failure; empty when closed. */
    juce::String getErrorMessage() const;

    /** SQLite's result code of the last step or compilation (extended). */
    int getLastResult() const noexcept { return lastResult; }

    /** Compiles and steps one statement; false on failure. Any thread. */
    bool execute (const juce::String& sql);

    /** Compiles one statement, binds the values from position 1 and steps it; false on failure. */
    bool execute (const juce::String& sql, const juce::Array<juce::var>& values);

    /** Compiles the statement's text into it without stepping; false on failure. */
    bool prepare (Statement& statement, bool copyText = false);

    /** Executes "VACUUM;". */
    bool vacuum();

    /** Writes a whole copy of the file to the destination through this connection (SQLite's online
        backup), so that no other descriptor of the file is opened and closed in this process: closing
        any descriptor of a file ends every record lock the process holds on it, the write lock that the
        exclusive locking mode keeps included. The copy is written beside the destination under the
        destination's name and ".part", and takes the destination's name only once whole: a process
        ended part-way leaves no destination that looks like a copy. False, and no destination left, on
        failure. `betweenSteps`, when given, is called once after the first pages are written (tests
        stop there). */
    bool copyTo (const juce::File& destination, const std::function<void()>& betweenSteps = {});

    /** True when the open connection may read the file but not write it (a read-only file or mount). */
    bool isReadOnly() const noexcept;

    /** The id of the last row inserted through this connection. */
    juce::int64 getLastInsertRowId() const;

    /** Sets SQLite's busy time-out of the connection. */
    void setBusyTimeout (int milliseconds);

    /** Opens a transaction level; the outermost one executes "BEGIN EXCLUSIVE;" (or "BEGIN;") and takes
        the connection's lock for this thread until its commit or rollback. Any thread but the audio
        thread. */
    void beginTransaction (bool exclusive = true);

    /** Closes a level; the outermost one executes "COMMIT;". False when the transaction had already
        ended (a rollback, or an error with which SQLite ended it) or the commit failed: nothing of it was
        kept. */
    bool commitTransaction();

    /** Ends the whole transaction with "ROLLBACK;" and closes this level; statements of the outer levels
        are refused and their commits answer false. */
    bool rollbackTransaction();

    /** True while a transaction level is open, on any thread. Any thread. */
    bool isInTransaction() const noexcept { return transactionDepth > 0; }

    /** True while a transaction level is open whose transaction already ended without a commit. */
    bool isTransactionBroken() const noexcept { return transactionBroken; }

    /** Calls the function with true after the outermost commit of the current transaction, with false
        when it is rolled back instead; at once with true outside a transaction. Any thread. */
    void whenTransactionEnds (std::function<void (bool committed)> function);

    /** Adds a listener of every change unless listed (null ignored). */
    void addDatabaseListener (TableListener* listener);
    /** Removes a listener of every change. */
    void removeDatabaseListener (TableListener* listener);
    /** Adds a listener of one table unless listed. */
    void addTableListener (const juce::String& tableName, TableListener* listener);
    /** Removes a listener of one table. */
    void removeTableListener (const juce::String& tableName, TableListener* listener);
    /** Adds a listener of one row unless listed. */
    void addRowListener (const juce::String& tableName, juce::int64 rowId, RowListener* listener);
    /** Removes a listener of one row. */
    void removeRowListener (const juce::String& tableName, juce::int64 rowId, RowListener* listener);

    /** Calls the listeners of one change: every change's, the table's, then the row's, each list
        last-registered first. */
    void dispatchUpdate (int operation, const juce::String& databaseName, const juce::String& tableName,
                         juce::int64 rowId);

    /** Writes the failure report (SQLite's message, ": " and the context) to the log. */
    void reportFailure (const juce::String& context) const;

    /** The connection's recursive lock. */
    juce::CriticalSection& getLock() const noexcept { return shared->lock; }

private:
    friend class Statement;

    struct Entry
    {
        void* listener = nullptr;
        juce::uint64 serial = 0;
        bool onMessageThread = false;
    };

    struct Change
    {
        int operation;
        juce::String databaseName, tableName;
        juce::int64 rowId;
    };

    struct Shared
    {
        juce::CriticalSection lock;
        Database* owner = nullptr;
    };

    using EntryList = std::vector<Entry>;

    static void updateHook (void* self, int operation, const char* databaseName, const char* tableName,
                            long long rowId);

    bool closeStep();
    void clearListeners();
    bool addEntry (EntryList& list, void* listener);
    static void removeEntry (EntryList& list, void* listener);
    EntryList* findTableList (const juce::String& tableName);
    EntryList* findRowList (const juce::String& tableName, juce::int64 rowId);
    static bool isListed (const EntryList* list, const Entry& entry);
    void callEntries (const Change& change, const std::vector<std::pair<int, Entry>>& calls);
    void dispatchPending();
    bool mayRunStatement();
    void noteTransactionEndedBySqlite();
    void afterStep();
    void endTransaction (bool committed);

    std::shared_ptr<Shared> shared;
    std::unique_ptr<EntryList> databaseListeners;
    std::unique_ptr<std::map<juce::String, EntryList>> tableListeners;
    std::unique_ptr<std::map<juce::String, std::map<juce::int64, EntryList>>> rowListeners;
    juce::uint64 nextSerial = 1;
    std::vector<Change> pendingChanges;
    std::vector<std::function<void (bool)>> transactionCallbacks;

    juce::File file;
    sqlite3* handle = nullptr;
    // Written under the connection's lock; atomic because any thread may ask isInTransaction() (a window
    // deciding whether to open a level of its own while a job's transaction runs).
    std::atomic<int> transactionDepth{0};
    bool transactionOpen = false;
    bool transactionBroken = false;
    bool fileHasData = false;
    bool locked = false;
    int lastResult = 0;

    JUCE_LEAK_DETECTOR (Database)
};

} // namespace sqlite_wrapper
