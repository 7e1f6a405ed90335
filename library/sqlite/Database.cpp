/*
 * Runs SQL on one SQLite connection, nests transactions by counting them, and tells listeners
 * which rows changed. Statements go through prepare, which refuses them inside a transaction that
 * has already ended. SQLite reports changes to updateHook, which only queues them; afterStep
 * drains the queue, and dispatchUpdate calls the listeners at once or posts to the message thread.
 * A re-entrant lock is held from beginTransaction to its matching commit or rollback, so each pair
 * must run on one thread.
 */
#include "library/sqlite/Database.h"

#include <juce_events/juce_events.h>
#include <sqlite3.h>

#include <algorithm>

namespace sqlite_wrapper
{

namespace
{
    bool isMessageThread()
    {
        return juce::MessageManager::existsAndIsCurrentThread();
    }

    // Asks without creating a MessageManager, because creating one here would make the calling
    // thread the message thread.
    bool hasMessageLoop()
    {
        return juce::MessageManager::getInstanceWithoutCreating() != nullptr;
    }
} // namespace

Database::Database (const juce::File& f) : shared (std::make_shared<Shared>()), file (f)
{
    // Posted listener calls keep a weak pointer to Shared and reach the database through owner, so
    // they can tell when it is gone.
    shared->owner = this;
    if (file.getFullPathName().isNotEmpty())
        fileHasData = file.getSize() > 0;
}

Database::~Database()
{
    {
        // Taking the lock waits for a posted call that is already running; later ones find owner
        // null and do nothing. The inner block releases the lock before shared itself is
        // destroyed.
        const juce::ScopedLock sl (shared->lock);
        shared->owner = nullptr;
    }
    if (handle != nullptr)
        closeStep();
}

bool Database::open()
{
    const juce::ScopedLock sl (getLock());
    if (handle != nullptr)
        return true;

    // SQLite creates a missing file but not a missing folder, so the folder is made first unless
    // the file was seen to hold data.
    if (!fileHasData && !file.getParentDirectory().createDirectory())
        return false;

    sqlite3* opened_ = nullptr;
    const auto result = sqlite3_open (file.getFullPathName().toRawUTF8(), &opened_);
    // A failed sqlite3_open usually still hands back a connection, which is kept so that its error
    // text can be read and it can be closed below.
    handle = opened_;
    lastResult = result;
    if (result == SQLITE_OK)
    {
        sqlite3_extended_result_codes (handle, 1);
        // The hook belongs to this connection, so changes made to the same file through another
        // connection reach no listener here.
        sqlite3_update_hook (handle, &Database::updateHook, this);
        opened();
        return true;
    }

    if (handle == nullptr)
        return false;

    locked = result == SQLITE_LOCKED;
    reportFailure ({});
    aboutToClose();
    closeStep();
    return false;
}

bool Database::close()
{
    const juce::ScopedLock sl (getLock());
    if (handle == nullptr)
        return true;
    aboutToClose();
    return closeStep();
}

// SQLite refuses to close while a prepared statement is not finalised; the handle and the
// listeners then stay as they were. A successful close drops all listeners, so they must be
// registered again after reopening.
bool Database::closeStep()
{
    if (sqlite3_close (handle) != SQLITE_OK)
    {
        reportFailure ({});
        return false;
    }
    handle = nullptr;
    clearListeners();
    return true;
}

// Reopens only if the database was open before, and then with empty listener lists, because
// closeStep cleared them. If the close fails, the old file stays in use.
bool Database::setFile (const juce::File& newFile)
{
    const juce::ScopedLock sl (getLock());
    if (newFile.getFullPathName() == file.getFullPathName())
        return true;

    const auto wasOpen = handle != nullptr;
    if (wasOpen && !close())
        return false;

    file = newFile;
    fileHasData = file.getFullPathName().isNotEmpty() && file.getSize() > 0;
    return !wasOpen || open();
}

juce::String Database::getErrorMessage() const
{
    return handle != nullptr ? juce::String::fromUTF8 (sqlite3_errmsg (handle)) : juce::String();
}

// Reads the connection's latest error, so it must run before another SQLite call replaces that
// text. A failed prepare of "SELECT x" logs "Library: no such column: x: prepare=[SELECT x]".
void Database::reportFailure (const juce::String& context) const
{
    auto text = getErrorMessage();
    if (context.isNotEmpty())
        text << ": " << context;
    juce::Logger::writeToLog ("Library: " + text);
}

bool Database::execute (const juce::String& sql)
{
    return execute (sql, {});
}

bool Database::execute (const juce::String& sql, const juce::Array<juce::var>& values)
{
    const juce::ScopedLock sl (getLock());
    Statement statement (this, sql);
    if (!prepare (statement))
        return false;
    if (!statement.bindValues (values))
    {
        reportFailure ("bind=[" + sql + "]");
        return false;
    }
    return statement.step();
}

bool Database::prepare (Statement& statement, bool copyText)
{
    const juce::ScopedLock sl (getLock());
    if (handle == nullptr)
        return false;
    if (!mayRunStatement())
    {
        juce::Logger::writeToLog ("Library: the transaction has already ended: execute=[" +
                                  statement.getSql() + "]");
        return false;
    }

    // The text is passed as its own UTF-8 copy either way; copyText only matters to callers that hand
    // over a text that may change meanwhile.
    juce::ignoreUnused (copyText);
    const juce::String text (statement.getSql().toRawUTF8());
    sqlite3_stmt* compiled = nullptr;
    // With no tail pointer passed, only the first statement of the text is compiled: of "DELETE
    // FROM a; DELETE FROM b;" the second is ignored without an error.
    const auto result = sqlite3_prepare_v2 (handle, text.toRawUTF8(), -1, &compiled, nullptr);
    lastResult = result;
    if (result == SQLITE_BUSY)
        locked = true;
    if (result != SQLITE_OK)
    {
        reportFailure ("prepare=[" + statement.getSql() + "]");
        if (compiled != nullptr)
            sqlite3_finalize (compiled);
        return false;
    }
    // A text holding only spaces or a comment compiles with SQLITE_OK to a null handle, so the
    // statement can receive null here.
    statement.setHandle (compiled);
    return true;
}

bool Database::vacuum()
{
    return execute ("VACUUM;");
}

// Copies the open database into a ".part" file beside the destination and moves it into place only
// when complete, so a half-written copy never carries the final name. For "a.db" the working files
// are "a.db.part" and "a.db.part-journal"; leftovers of an earlier run are deleted first.
bool Database::copyTo (const juce::File& destination, const std::function<void()>& betweenSteps)
{
    const juce::ScopedLock sl (getLock());
    if (handle == nullptr)
        return false;
    const juce::File part (destination.getFullPathName() + ".part");
    const juce::File partJournal (part.getFullPathName() + "-journal");
    part.deleteFile();
    partJournal.deleteFile();
    sqlite3* copy = nullptr;
    auto ok = sqlite3_open (part.getFullPathName().toRawUTF8(), &copy) == SQLITE_OK;
    if (ok)
    {
        auto* backup = sqlite3_backup_init (copy, "main", handle, "main");
        ok = backup != nullptr;
        // A few pages first, so that a test may stop the process part-way; then the rest at once.
        auto result = ok ? sqlite3_backup_step (backup, betweenSteps ? 1 : -1) : SQLITE_ERROR;
        // SQLITE_OK means that pages remain, SQLITE_DONE that all are copied. A database of a
        // single page is done after the first step, so betweenSteps is not called for it.
        if (result == SQLITE_OK && betweenSteps)
        {
            betweenSteps();
            result = sqlite3_backup_step (backup, -1);
        }
        ok = ok && result == SQLITE_DONE;
        // The finish call stands before "&& ok" so that it also runs after a failed step; it
        // releases the backup, without which the copy could not be closed. The close below is
        // ordered the same way.
        if (backup != nullptr)
            ok = sqlite3_backup_finish (backup) == SQLITE_OK && ok;
    }
    ok = sqlite3_close (copy) == SQLITE_OK && ok;
    ok = ok && part.moveFileTo (destination);
    // A failure also removes whatever stood at the destination before the call.
    if (!ok)
    {
        part.deleteFile();
        partJournal.deleteFile();
        destination.deleteFile();
    }
    return ok;
}

bool Database::isReadOnly() const noexcept
{
    // SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name, hence
    // the comparison with 1.
    return handle != nullptr && sqlite3_db_readonly (handle, "main") == 1;
}

juce::int64 Database::getLastInsertRowId() const
{
    // Gives -1 while closed, and 0 when this connection has not inserted a row yet.
    return handle != nullptr ? (juce::int64)sqlite3_last_insert_rowid (handle) : -1;
}

// The timeout is a setting of the open connection: it has no effect while closed and must be set
// again after each open.
void Database::setBusyTimeout (int milliseconds)
{
    if (handle != nullptr)
        sqlite3_busy_timeout (handle, milliseconds);
}

// Refuses statements only while a transaction is counted. The COMMIT and ROLLBACK in
// commitTransaction pass because the depth is already 0 by then.
bool Database::mayRunStatement()
{
    noteTransactionEndedBySqlite();
    return !(transactionDepth > 0 && transactionBroken);
}

void Database::noteTransactionEndedBySqlite()
{
    // SQLite ends a transaction by itself after some errors (a full disk, say); what follows must not
    // commit itself piece by piece outside it.
    if (transactionOpen && handle != nullptr && sqlite3_get_autocommit (handle) != 0)
    {
        transactionOpen = false;
        transactionBroken = true;
    }
}

// Changes are told after the step, not after the commit, so a listener may hear of a change that a
// later rollback undoes; whenTransactionEnds tells the outcome.
void Database::afterStep()
{
    noteTransactionEndedBySqlite();
    dispatchPending();
}

// Only the outermost call runs BEGIN; inner ones just raise the depth. Even when BEGIN fails, the
// depth and the lock stay taken, so the caller must still commit or roll back once for each begin.
void Database::beginTransaction (bool exclusive)
{
    getLock().enter();
    if (++transactionDepth > 1)
        return;

    transactionBroken = false;
    transactionOpen = false;
    if (execute (exclusive ? "BEGIN EXCLUSIVE;" : "BEGIN;"))
        transactionOpen = true;
    else
        transactionBroken = true;
}

bool Database::commitTransaction()
{
    if (transactionDepth <= 0)
        return false;

    if (--transactionDepth > 0)
    {
        // An inner commit writes nothing; it only reports whether the transaction is still intact.
        // The outermost commit decides.
        const auto ok = !transactionBroken;
        getLock().exit();
        return ok;
    }

    auto committed = false;
    if (!transactionBroken && transactionOpen)
    {
        // Cleared before COMMIT, because the return to autocommit would otherwise be taken for a
        // transaction that SQLite ended by itself.
        transactionOpen = false;
        committed = execute ("COMMIT;");
        // A COMMIT can fail, for instance on a busy database, and leave the transaction open; it
        // is rolled back so that later statements do not join it.
        if (!committed && handle != nullptr && sqlite3_get_autocommit (handle) == 0)
            execute ("ROLLBACK;");
    }
    endTransaction (committed);
    getLock().exit();
    return committed;
}

// Rolls back the whole transaction at once, even from an inner level, and leaves it broken for the
// outer ones. With begin, begin, rollback, commit, the depth goes 1, 2, 1, 0: ROLLBACK runs at the
// third call, and the commit skips COMMIT and returns false.
bool Database::rollbackTransaction()
{
    if (transactionDepth <= 0)
        return false;

    auto rolledBack = true;
    if (transactionOpen)
    {
        transactionOpen = false;
        // The depth is still above 0 here, so a set broken flag would make prepare refuse the
        // ROLLBACK.
        transactionBroken = false;
        rolledBack = execute ("ROLLBACK;");
    }
    transactionBroken = true;

    if (--transactionDepth == 0)
        endTransaction (false);
    getLock().exit();
    return rolledBack;
}

void Database::endTransaction (bool committed)
{
    transactionBroken = false;
    transactionOpen = false;
    // The callbacks are moved out first, since one of them may begin a transaction and register
    // new callbacks while this loop runs. They run at depth 0 with the lock still held.
    auto callbacks = std::move (transactionCallbacks);
    transactionCallbacks.clear();
    for (auto& callback : callbacks)
        callback (committed);
}

// Inside a transaction the function waits for the outermost end and receives whether it was
// committed. Outside one it is called at once with true, after the lock is released.
void Database::whenTransactionEnds (std::function<void (bool)> function)
{
    if (function == nullptr)
        return;
    {
        const juce::ScopedLock sl (getLock());
        if (transactionDepth > 0)
        {
            transactionCallbacks.push_back (std::move (function));
            return;
        }
    }
    function (true);
}

//==============================================================================
bool Database::addEntry (EntryList& list, void* listener)
{
    if (std::any_of (list.begin(), list.end(),
                     [listener] (const Entry& e) { return e.listener == listener; }))
        return false;
    // The serial identifies this registration, not the address: a listener removed and added again
    // gets a new serial, so a call still waiting for the old registration is dropped. The last
    // value records whether it registered on the message thread, which later decides where it is
    // called.
    list.push_back ({listener, nextSerial++, isMessageThread()});
    return true;
}

void Database::removeEntry (EntryList& list, void* listener)
{
    list.erase (std::remove_if (list.begin(), list.end(),
                                [listener] (const Entry& e) { return e.listener == listener; }),
                list.end());
}

void Database::addDatabaseListener (TableListener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl (getLock());
    if (databaseListeners == nullptr)
        databaseListeners = std::make_unique<EntryList>();
    addEntry (*databaseListeners, listener);
}

void Database::removeDatabaseListener (TableListener* listener)
{
    const juce::ScopedLock sl (getLock());
    if (databaseListeners != nullptr)
        removeEntry (*databaseListeners, listener);
}

void Database::addTableListener (const juce::String& tableName, TableListener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl (getLock());
    if (tableListeners == nullptr)
        tableListeners = std::make_unique<std::map<juce::String, EntryList>>();
    addEntry ((*tableListeners)[tableName], listener);
}

void Database::removeTableListener (const juce::String& tableName, TableListener* listener)
{
    const juce::ScopedLock sl (getLock());
    if (auto* list = findTableList (tableName))
        removeEntry (*list, listener);
}

void Database::addRowListener (const juce::String& tableName, juce::int64 rowId, RowListener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl (getLock());
    if (rowListeners == nullptr)
        rowListeners = std::make_unique<std::map<juce::String, std::map<juce::int64, EntryList>>>();
    addEntry ((*rowListeners)[tableName][rowId], listener);
}

void Database::removeRowListener (const juce::String& tableName, juce::int64 rowId, RowListener* listener)
{
    const juce::ScopedLock sl (getLock());
    if (auto* list = findRowList (tableName, rowId))
    {
        removeEntry (*list, listener);
        // Emptied row lists are erased so that the map does not grow with each row ever watched;
        // list must not be used after this.
        if (list->empty())
            (*rowListeners)[tableName].erase (rowId);
    }
}

Database::EntryList* Database::findTableList (const juce::String& tableName)
{
    if (tableListeners == nullptr)
        return nullptr;
    auto found = tableListeners->find (tableName);
    return found != tableListeners->end() ? &found->second : nullptr;
}

Database::EntryList* Database::findRowList (const juce::String& tableName, juce::int64 rowId)
{
    if (rowListeners == nullptr)
        return nullptr;
    auto table = rowListeners->find (tableName);
    if (table == rowListeners->end())
        return nullptr;
    auto row = table->second.find (rowId);
    return row != table->second.end() ? &row->second : nullptr;
}

bool Database::isListed (const EntryList* list, const Entry& entry)
{
    return list != nullptr && std::any_of (list->begin(), list->end(),
                                           [&entry] (const Entry& e) { return e.serial == entry.serial; });
}

void Database::clearListeners()
{
    databaseListeners.reset();
    tableListeners.reset();
    rowListeners.reset();
}

//==============================================================================
void Database::updateHook (void* self, int operation, const char* databaseName, const char* tableName,
                           long long rowId)
{
    // No statement may run inside the hook: the change is only noted, and told once the step returned.
    static_cast<Database*> (self)->pendingChanges.push_back (
        {operation, juce::String::fromUTF8 (databaseName), juce::String::fromUTF8 (tableName),
         (juce::int64)rowId});
}

void Database::dispatchPending()
{
    if (pendingChanges.empty())
        return;
    // A listener may run statements whose changes are appended to pendingChanges, which would
    // upset a loop over that vector; the loop therefore runs over a local one.
    auto changes = std::move (pendingChanges);
    pendingChanges.clear();
    for (const auto& change : changes)
        dispatchUpdate (change.operation, change.databaseName, change.tableName, change.rowId);
}

void Database::dispatchUpdate (int operation, const juce::String& databaseName, const juce::String& tableName,
                               juce::int64 rowId)
{
    const juce::ScopedLock sl (getLock());
    const Change change{operation, databaseName, tableName, rowId};

    // Kind 0: every change, 1: the table, 2: the row; each list last-registered first.
    std::vector<std::pair<int, Entry>> calls;
    // Copies the entries, so listeners may add or remove themselves during the calls. With
    // database listeners A then B and table listener T, the order is B, A, T.
    auto collect = [&calls] (int kind, const EntryList* list)
    {
        if (list != nullptr)
            for (auto it = list->rbegin(); it != list->rend(); ++it)
                calls.emplace_back (kind, *it);
    };
    collect (0, databaseListeners.get());
    collect (1, findTableList (tableName));
    collect (2, findRowList (tableName, rowId));
    if (calls.empty())
        return;

    // On the message thread, or when there is none, all listeners are called directly, wherever
    // they registered.
    if (isMessageThread() || !hasMessageLoop())
    {
        callEntries (change, calls);
        return;
    }

    std::vector<std::pair<int, Entry>> here, posted;
    // On another thread, listeners registered on the message thread are posted there, and the rest
    // are called right here, before the step's caller continues.
    for (const auto& call : calls)
        (call.second.onMessageThread ? posted : here).push_back (call);

    callEntries (change, here);
    if (posted.empty())
        return;

    juce::MessageManager::callAsync (
        [weak = std::weak_ptr<Shared> (shared), change, posted]
        {
            // The locked pointer keeps Shared, and with it the lock, alive during the calls. It is
            // declared before stateLock, so the lock is released before Shared can be freed.
            auto state = weak.lock();
            if (state == nullptr)
                return;
            const juce::ScopedLock stateLock (state->lock);
            if (state->owner != nullptr)
                state->owner->callEntries (change, posted);
        });
}

void Database::callEntries (const Change& change, const std::vector<std::pair<int, Entry>>& calls)
{
    // Both callers hold the lock. The list is looked up anew for each entry, because the previous
    // listener may have erased it or closed the database.
    for (const auto& [kind, entry] : calls)
    {
        // A listener removed (or destroyed) by an earlier call is not called.
        const EntryList* list = kind == 0   ? databaseListeners.get()
                                : kind == 1 ? findTableList (change.tableName)
                                            : findRowList (change.tableName, change.rowId);
        if (!isListed (list, entry))
            continue;

        if (kind == 2)
        {
            // The entry holds a plain void pointer, so the cast must name the type it was
            // registered with: kind 2 comes only from addRowListener, kinds 0 and 1 from the
            // TableListener methods. Inserts and updates both arrive as rowUpdated.
            auto* rowListener = static_cast<RowListener*> (entry.listener);
            if (change.operation == SQLITE_DELETE)
                rowListener->rowDeleted (change.operation, change.databaseName, change.tableName,
                                         change.rowId);
            else
                rowListener->rowUpdated (change.operation, change.databaseName, change.tableName,
                                         change.rowId);
        }
        else
        {
            static_cast<TableListener*> (entry.listener)
                ->tableChanged (change.operation, change.databaseName, change.tableName, change.rowId);
        }
    }
}

} // namespace sqlite_wrapper
