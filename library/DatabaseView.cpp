/*
 * Presents one table, optionally joined to others, as a list: SQL is assembled from text
 * fragments, the matching row ids are kept, and cell texts are fetched on demand into a cache.
 * setQuery and the setters store the fragments; refresh reads the column names, then the count and
 * the ids, and then tells the listeners. A change in the table or a joined one schedules another
 * refresh. Fragments enter the SQL as written, so statements built from them go through
 * compileSkinStatement and stepWithDeadline, while search terms are bound. The end of the file
 * maps "APP_" keys to folders and formatter names.
 */
#include "library/DatabaseView.h"

#include "library/Database.h"
#include "library/LibraryEnvironment.h"

#include <sqlite3.h>

#include <chrono>

namespace samples
{

namespace
{
    constexpr int smallListRows = 49;
    // One refresh shares this limit between its count and its id query; a single cell read by
    // getValue gets a limit of its own.
    constexpr auto skinStatementTimeLimit = std::chrono::milliseconds (1000);

    // Skin fragments may read and call functions; anything else fails the compilation.
    int readOnlyAuthorizer (void*, int action, const char*, const char*, const char*, const char*)
    {
        switch (action)
        {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_FUNCTION:
        // Recursive common table expressions report this action of their own. They only read, and
        // one that does not end by itself is stopped by the time limit.
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        default:
            // Denying makes the whole prepare fail with an error, where SQLITE_IGNORE would let
            // the statement compile and quietly do something else.
            return SQLITE_DENY;
        }
    }

    // SQLite's progress callback: a result other than 0 ends the running statement with
    // SQLITE_INTERRUPT. The context points at the caller's deadline, which has to outlive the
    // step.
    int endStatementAfterDeadline (void* context)
    {
        const auto deadline = *static_cast<std::chrono::steady_clock::time_point*> (context);
        return std::chrono::steady_clock::now() > deadline ? 1 : 0;
    }

    // Builds one column's condition and appends its values to bound in the order of its question
    // marks. With columns a and b, one term is tested on both; two terms pair up, the first with a
    // and the second with b; three terms give each column "(a = ? OR a = ? OR a = ?)" and bind six
    // values in all. In that last form matchOne and boundTerm play no part, so the terms are
    // compared exactly, even for filter columns.
    juce::String termCondition (const juce::String& column, const juce::StringArray& terms, int position,
                                int columnCount, const juce::String& matchOne, juce::Array<juce::var>& bound,
                                const std::function<juce::var (const juce::String&)>& boundTerm)
    {
        if (terms.size() == columnCount || terms.size() == 1)
        {
            bound.add (boundTerm (terms[terms.size() == 1 ? 0 : position]));
            return column + matchOne;
        }
        juce::StringArray any;
        for (const auto& term : terms)
        {
            any.add (column + " = ?");
            bound.add (juce::var (term));
        }
        return "(" + any.joinIntoString (" OR ") + ")";
    }

    juce::String specialLocation (juce::File::SpecialLocationType type)
    {
        return juce::File::getSpecialLocation (type).getFullPathName();
    }
} // namespace

// Listens to nothing until setQuery names a table. A null database is accepted here, and a refresh
// then gives an empty list.
DatabaseView::DatabaseView (Database* db) : database (db) {}

// A pending update or a table listener left behind would call into the destroyed view.
DatabaseView::~DatabaseView()
{
    cancelPendingUpdate();
    listenToTables (false);
}

// Works from the current table and joinedTables, so it has to be called with false before those
// change and with true afterwards. In another order the view would stay registered for tables it
// no longer knows of.
void DatabaseView::listenToTables (bool listen)
{
    if (database == nullptr)
        return;
    juce::StringArray tables (joinedTables);
    if (table.isNotEmpty())
        tables.insert (0, table);
    for (const auto& t : tables)
    {
        if (listen)
            database->addTableListener (t, this);
        else
            database->removeTableListener (t, this);
    }
}

// Replaces the whole query in one go and refreshes once. The user filter and whereQuery are not
// among the parameters and keep applying to the new query.
void DatabaseView::setQuery (const juce::String& newTable, const juce::StringArray& newNavigationTerms,
                             const juce::StringArray& newNavigationColumns,
                             const juce::StringArray& newFilterTerms,
                             const juce::StringArray& newFilterColumns, const juce::String& newSortColumn,
                             bool newAscending, const juce::String& newJoin, const juce::String& newDistinct,
                             bool newHasWildcardRow)
{
    listenToTables (false);
    table = newTable;
    navigationTerms = newNavigationTerms;
    navigationColumns = newNavigationColumns;
    filterTerms = newFilterTerms;
    filterColumns = newFilterColumns;
    sortColumn = newSortColumn;
    ascending = newAscending;
    join = newJoin;
    distinct = newDistinct;
    hasWildcardRow = newHasWildcardRow;

    // The joined tables are found by taking the word after each JOIN, in either case: "LEFT JOIN
    // packs ON packs.id = packId" gives packs. Without this, changes in a joined table would not
    // refresh the list.
    joinedTables.clear();
    juce::StringArray words;
    words.addTokens (join, " \t\r\n", "\"'`");
    words.removeEmptyStrings();
    for (int i = 1; i < words.size(); ++i)
        if (words[i - 1].equalsIgnoreCase ("JOIN"))
            joinedTables.addIfNotAlreadyThere (words[i].unquoted());
    listenToTables (true);

    refreshIfReady (true);
}

// Before the library is marked ready the setters only store their values; nothing here catches up
// later, so the owner has to refresh once it is ready.
void DatabaseView::refreshIfReady (bool shouldRefresh)
{
    if (shouldRefresh && database != nullptr && database->isReady())
        refresh (true, true, true);
}

// Passing false for shouldRefresh lets several settings change before one refresh. This matters
// for terms and columns, because termCondition picks its form by comparing their counts.
void DatabaseView::setNavigationTerms (const juce::StringArray& terms, bool shouldRefresh)
{
    navigationTerms = terms;
    refreshIfReady (shouldRefresh);
}

void DatabaseView::setNavigationColumns (const juce::StringArray& columns, bool shouldRefresh)
{
    navigationColumns = columns;
    refreshIfReady (shouldRefresh);
}

void DatabaseView::setFilterTerms (const juce::StringArray& terms, bool shouldRefresh)
{
    filterTerms = terms;
    refreshIfReady (shouldRefresh);
}

void DatabaseView::setFilterColumns (const juce::StringArray& columns, bool shouldRefresh)
{
    filterColumns = columns;
    refreshIfReady (shouldRefresh);
}

// The tokens become part of the SQL text in wherePart and are not bound, so they have to form a
// complete expression once joined with spaces.
void DatabaseView::setUserFilter (const juce::StringArray& tokens, bool shouldRefresh)
{
    userFilter = tokens;
    refreshIfReady (shouldRefresh);
}

void DatabaseView::setSort (const juce::String& column, bool isAscending, bool shouldRefresh)
{
    sortColumn = column;
    ascending = isAscending;
    refreshIfReady (shouldRefresh);
}

// A new listener is called at once, so it can show the current rows without waiting for a change.
// Null and already listed ones are ignored and get no call.
void DatabaseView::addListener (Listener* listener)
{
    if (listener == nullptr || listeners.contains (listener))
        return;
    listeners.add (listener);
    listener->databaseViewContentChanged (this);
}

void DatabaseView::removeListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

template <typename Call> void DatabaseView::notifyListeners (Call call)
{
    // Last added first; a listener may remove itself (or another) during its call.
    for (int i = listeners.size(); --i >= 0;)
    {
        // The list may have shrunk by several entries during the last call. If the listener at
        // index 2 of three removes all of them, i comes back as 1, is cut to -1, and the walk
        // ends.
        i = juce::jmin (i, listeners.size() - 1);
        if (i < 0)
            break;
        call (*listeners.getUnchecked (i));
    }
}

void DatabaseView::refreshNow()
{
    refresh (false, true, true);
}

// Runs on the message thread, as AsyncUpdater promises.
void DatabaseView::handleAsyncUpdate()
{
    refreshNow();
}

// Only schedules the refresh, so no query runs inside the change callback. Triggers that arrive
// before the update is handled merge, and a job inserting 500 rows need not cause 500 refreshes.
void DatabaseView::tableChanged (int, const juce::String&, const juce::String&, juce::int64)
{
    triggerAsyncUpdate();
}

//==============================================================================
juce::String DatabaseView::fromPart() const
{
    return " FROM " + table + (join.isNotEmpty() ? " " + join : juce::String());
}

// The question marks in the returned text and the entries of bound have to stay in the same order:
// filter terms first, then navigation terms. Moving a block means moving its values with it. The
// conditions are joined with AND; without any the result is empty and all rows match.
juce::String DatabaseView::wherePart (juce::Array<juce::var>& bound) const
{
    juce::StringArray conditions;
    // The typed text is matched as it is: its "%" and "_" are no wildcards.
    const auto likeTerm = [] (const juce::String& term)
    { return juce::var ("%" + term.replace ("\\", "\\\\").replace ("%", "\\%").replace ("_", "\\_") + "%"); };
    const auto exactTerm = [] (const juce::String& term) { return juce::var (term); };

    if (!filterColumns.isEmpty() && !filterTerms.isEmpty())
        for (int i = 0; i < filterColumns.size(); ++i)
            conditions.add (termCondition (filterColumns[i], filterTerms, i, filterColumns.size(),
                                           " like ? ESCAPE '\\'", bound, likeTerm));

    // One condition of the tokens as the user filter's expression wrote them.
    juce::StringArray tokens (userFilter);
    tokens.removeEmptyStrings();
    if (!tokens.isEmpty())
        conditions.add (tokens.joinIntoString (" "));

    if (!navigationColumns.isEmpty() && !navigationTerms.isEmpty())
        for (int i = 0; i < navigationColumns.size(); ++i)
            conditions.add (termCondition (navigationColumns[i], navigationTerms, i, navigationColumns.size(),
                                           " = ?", bound, exactTerm));

    if (whereQuery.isNotEmpty())
        conditions.add (whereQuery);

    return conditions.isEmpty() ? juce::String() : " WHERE " + conditions.joinIntoString (" AND ");
}

juce::String DatabaseView::orderPart() const
{
    if (sortColumn.isEmpty())
        return {};
    return " ORDER BY " + sortColumn + (ascending ? "" : " DESC");
}

// Compiles the text under the read-only authorizer, then binds the values. The connection's lock
// is held throughout, because the authorizer belongs to the connection and would otherwise also
// judge statements that other threads prepare meanwhile.
bool DatabaseView::compileSkinStatement (sqlite_wrapper::Statement& statement,
                                         const juce::Array<juce::var>& bound)
{
    auto* connection = database->getConnection();
    const juce::ScopedLock sl (connection->getLock());
    auto* handle = connection->getHandle();
    if (handle == nullptr)
        return false;

    const juce::String text (statement.getSql());
    sqlite3_stmt* compiled = nullptr;
    const char* tail = nullptr;
    sqlite3_set_authorizer (handle, &readOnlyAuthorizer, nullptr);
    const auto result = sqlite3_prepare_v2 (handle, text.toRawUTF8(), -1, &compiled, &tail);
    // Removed straight after the prepare, whatever its result, or the program's own writes on this
    // connection would be denied.
    sqlite3_set_authorizer (handle, nullptr, nullptr);

    juce::String refusal;
    // Text with nothing to run, such as a lone comment, compiles with SQLITE_OK but leaves a null
    // statement, so both are checked.
    if (result != SQLITE_OK || compiled == nullptr)
        refusal = sqlite3_errmsg (handle);
    else if (tail != nullptr && juce::String::fromUTF8 (tail).trim().isNotEmpty())
        refusal = "more than one statement";

    if (refusal.isNotEmpty())
    {
        // The statement object has not been given the handle yet, so it has to be finalized here.
        if (compiled != nullptr)
            sqlite3_finalize (compiled);
        juce::Logger::writeToLog ("Library: a list query was refused (" + refusal + "): [" + text + "]");
        return false;
    }
    statement.setHandle (compiled);
    return statement.bindValues (bound);
}

std::chrono::steady_clock::time_point DatabaseView::makeDeadline()
{
    return std::chrono::steady_clock::now() + skinStatementTimeLimit;
}

// Makes one step that SQLite ends once the deadline has passed. The deadline is looked at about
// every 10000 virtual machine instructions, so a step can run slightly over it. False means the
// step failed; wasInterrupted tells whether time was the cause.
bool DatabaseView::stepWithDeadline (sqlite_wrapper::Statement& statement,
                                     std::chrono::steady_clock::time_point deadline)
{
    auto* connection = database->getConnection();
    const juce::ScopedLock sl (connection->getLock());
    sqlite3_progress_handler (connection->getHandle(), 10000, &endStatementAfterDeadline, &deadline);
    const auto stepped = statement.step();
    // The handler points at this call's own deadline parameter, so it has to go before the return.
    sqlite3_progress_handler (connection->getHandle(), 0, nullptr, nullptr);
    return stepped;
}

// sqlite3_errcode describes the latest call on the connection, so ask directly after the failed
// step, before another statement runs.
bool DatabaseView::wasInterrupted() const
{
    auto* handle = database->getConnection()->getHandle();
    return handle != nullptr && sqlite3_errcode (handle) == SQLITE_INTERRUPT;
}

//==============================================================================
void DatabaseView::refresh (bool columns, bool count, bool notify)
{
    if (columns)
    {
        if (!readColumns())
            return;
        notifyListeners ([this] (Listener& l) { l.databaseViewQueryChanged (this); });
    }

    readRows (count);

    if (notify)
        notifyListeners ([this] (Listener& l) { l.databaseViewContentChanged (this); });
}

// Reads the names and types of the table's columns after the first one. No table or no database
// counts as success with empty lists, so refresh goes on and clears the rows too.
bool DatabaseView::readColumns()
{
    columnNames.clear();
    columnTypes.clear();
    if (table.isEmpty() || database == nullptr)
        return true;

    // The table name is bound, never written into the text.
    sqlite_wrapper::Statement info (database->getConnection(),
                                    "SELECT name, type FROM pragma_table_info(?);");
    if (!database->getConnection()->prepare (info) || !info.bindText (table))
        return false;
    for (bool first = true; info.step() && info.hasRow(); first = false)
    {
        // The first column is left out, which is why getColumnName and findColumn shift by one.
        if (first)
            continue;
        columnNames.add (juce::String::fromUTF8 (
            reinterpret_cast<const char*> (sqlite3_column_text (info.getHandle(), 0))));
        columnTypes.add (juce::String::fromUTF8 (
            reinterpret_cast<const char*> (sqlite3_column_text (info.getHandle(), 1))));
    }
    return true;
}

// Reads the count and the ids, and swaps the new ids in only when the whole list was read. The
// query runs without idsLock, so getRowId does not wait for SQLite.
void DatabaseView::readRows (bool count)
{
    if (count)
        rowCount = 0;

    if (table.isEmpty() || database == nullptr || database->getConnection()->getHandle() == nullptr)
    {
        const juce::ScopedLock sl (idsLock);
        ids.clear();
        cache.clear();
        cacheOrder.clear();
        return;
    }

    juce::Array<juce::var> bound;
    const auto where = wherePart (bound);
    juce::Array<int> newIds;
    bool idsRead = false, interrupted = false;
    // One deadline for the whole refresh, however many rows its fragments are asked about.
    const auto deadline = makeDeadline();

    {
        // Count and ids in one transaction: a job cannot commit rows between them.
        auto* connection = database->getConnection();
        connection->beginTransaction (false);

        if (count)
        {
            sqlite_wrapper::Statement counter (
                connection, "SELECT COUNT(" +
                                (distinct.isNotEmpty() ? "DISTINCT " + distinct : juce::String ("*")) + ")" +
                                fromPart() + where + ";");
            if (compileSkinStatement (counter, bound))
            {
                // The wildcard row is no row of the table, so it is added to the count: 7 matches
                // give 8 rows.
                if (stepWithDeadline (counter, deadline) && counter.hasRow())
                    rowCount = counter.getFirstInt() + (hasWildcardRow ? 1 : 0);
                else if (wasInterrupted())
                    interrupted = true;
            }
        }

        sqlite_wrapper::Statement reader (
            connection, "SELECT " + (distinct.isNotEmpty() ? juce::String ("DISTINCT ") : juce::String()) +
                            table + ".id" + fromPart() + where + orderPart() + ";");
        if (compileSkinStatement (reader, bound))
        {
            // The wildcard takes index 0 so that positions in ids equal row numbers in the list.
            if (hasWildcardRow)
                newIds.add (wildcardRowId);
            for (;;)
            {
                if (!stepWithDeadline (reader, deadline))
                {
                    interrupted = interrupted || wasInterrupted();
                    break;
                }
                // A successful step without a row is the regular end; only here does the new list
                // count as complete.
                if (!reader.hasRow())
                {
                    idsRead = true;
                    break;
                }
                newIds.add (reader.getFirstInt());
            }
        }

        connection->commitTransaction();
    }

    if (interrupted)
    {
        // The list stays as it was rather than showing a part of its rows.
        juce::Logger::writeToLog ("Library: a list query of " + table +
                                  " ran past its time limit; the list keeps its rows");
        // If the count alone was cut off, even a fully read id list is dropped, because count and
        // ids have to belong together.
        idsRead = false;
        const juce::ScopedLock sl (idsLock);
        // The count was reset or replaced above, so it is taken back from the ids that stay. These
        // already include any wildcard row.
        rowCount = ids.size();
    }

    {
        const juce::ScopedLock sl (idsLock);
        if (idsRead)
            ids.swapWith (newIds);
    }

    // Cells are keyed by row number, and the same number may now stand for another id or for
    // changed text.
    cache.clear();
    cacheOrder.clear();

    // Small lists: the id texts are known already, so their cells cost no query.
    if (rowCount <= smallListRows)
    {
        const juce::ScopedLock sl (idsLock);
        // These entries are found only when getValue is asked for the column by this exact
        // spelling, the table name followed by ".id".
        for (int row = 0; row < ids.size(); ++row)
            if (ids.getUnchecked (row) != wildcardRowId)
                cacheValue (row, table + ".id", juce::String (ids.getUnchecked (row)));
    }
}

//==============================================================================
int DatabaseView::getRowId (int row) const
{
    const juce::ScopedLock sl (idsLock);
    return juce::isPositiveAndBelow (row, ids.size()) ? ids.getUnchecked (row) : noRowId;
}

// The row fills the upper 32 bits and the column's hash the lower ones. The cast to unsigned stops
// a negative hash from spreading its sign into the row: row 2 with hash -1 gives
// 0x00000002FFFFFFFF.
juce::int64 DatabaseView::cacheKey (int row, const juce::String& column)
{
    return (static_cast<juce::int64> (row) << 32) | static_cast<juce::uint32> (column.hashCode());
}

// When the cache is over its limit, the entry that was added first goes. Reading or overwriting an
// entry does not move it in that order.
void DatabaseView::cacheValue (int row, const juce::String& column, const juce::String& text)
{
    const auto key = cacheKey (row, column);
    if (cache.count (key) == 0)
    {
        if (static_cast<juce::int64> (cache.size()) > cacheLimit && !cacheOrder.empty())
        {
            cache.erase (cacheOrder.back());
            cacheOrder.pop_back();
        }
        cacheOrder.push_front (key);
    }
    cache[key] = text;
}

// Answers from the cache, or reads the cell by row id and stores it. A failed read gives an empty
// text that is not cached, so the next call asks again.
juce::String DatabaseView::getValue (int row, const juce::String& column)
{
    if (row == 0 && hasWildcardRow)
        return wildcardText;

    if (const auto found = cache.find (cacheKey (row, column)); found != cache.end())
        return found->second;

    // A row outside the list has no cell: nothing is asked of the database.
    const auto id = getRowId (row);
    if (id == noRowId || id == wildcardRowId || table.isEmpty() || database == nullptr)
        return {};

    // The filters are not repeated, since the id already passed them. A join can give several rows
    // for one id; the list's own order and LIMIT 1 then choose the first.
    sqlite_wrapper::Statement reader (
        database->getConnection(), "SELECT " +
                                       (distinct.isNotEmpty() ? juce::String ("DISTINCT ") : juce::String()) +
                                       table + ".id" + (column.isNotEmpty() ? "," + column : juce::String()) +
                                       fromPart() + " WHERE " + table + ".id=?" + orderPart() + " LIMIT 1;");
    if (!compileSkinStatement (reader, {juce::var (id)}) || !stepWithDeadline (reader, makeDeadline()) ||
        !reader.hasRow())
        return {};

    const auto text = reader.getString();
    cacheValue (row, column, text);
    return text;
}

// Columns count from 1, because 0 stands for the table's first column, which readColumns skips.
// Zero, negative and too large numbers give an empty text.
juce::String DatabaseView::getColumnName (int k) const
{
    return k <= 0 ? juce::String() : columnNames[k - 1];
}

// The inverse of getColumnName: the first stored name gives 1. The table's skipped first column is
// not found and gives -1.
int DatabaseView::findColumn (const juce::String& name) const
{
    const auto index = columnNames.indexOf (name);
    return index < 0 ? -1 : index + 1;
}

// The level is opened on the connection that the whole program shares, so each call needs its
// matching commitTransaction.
void DatabaseView::beginTransaction()
{
    database->beginTransaction (false);
}

bool DatabaseView::commitTransaction()
{
    return database->commitTransaction();
}

//==============================================================================
namespace
{
    struct LocationKey
    {
        const char* key;
        juce::File::SpecialLocationType type;
    };

    const LocationKey locationKeys[] = {
        {"APP_userHomeDirectory", juce::File::userHomeDirectory},
        {"APP_userDocumentsDirectory", juce::File::userDocumentsDirectory},
        {"APP_userDesktopDirectory", juce::File::userDesktopDirectory},
        {"APP_userMusicDirectory", juce::File::userMusicDirectory},
        {"APP_userMoviesDirectory", juce::File::userMoviesDirectory},
        {"APP_userPicturesDirectory", juce::File::userPicturesDirectory},
        {"APP_userApplicationDataDirectory", juce::File::userApplicationDataDirectory},
        {"APP_commonApplicationDataDirectory", juce::File::commonApplicationDataDirectory},
        {"APP_commonDocumentsDirectory", juce::File::commonDocumentsDirectory},
        {"APP_tempDirectory", juce::File::tempDirectory},
        {"APP_currentExecutableFile", juce::File::currentExecutableFile},
        {"APP_currentApplicationFile", juce::File::currentApplicationFile},
        {"APP_invokedExecutableFile", juce::File::invokedExecutableFile},
        {"APP_globalApplicationsDirectory", juce::File::globalApplicationsDirectory},
    };

    const char* const formatterKeys[] = {"APP_friendlyDuration:", "APP_friendlyNumber:", "APP_friendlyDate:",
                                         "APP_friendlyFilesize:", "APP_isEmpty:",        "APP_isNotEmpty:"};
} // namespace

// Most keys are matched by their beginning, so "APP_friendlyNumber:12" counts as well.
// setProgramArgument compares whole keys and can therefore answer false for a key accepted here,
// "APP_windowsSystemDirectory" among them.
bool DatabaseView::isProgramKey (const juce::String& key)
{
    if (key == "APP_sampleArtworks" || key == "APP_packArtworks" || key == "APP_databaseSeparator")
        return true;
    static const char* const prefixes[] = {"APP_sessionRecordingsArtworks",
                                           "APP_friendlyDuration",
                                           "APP_friendlyNumber",
                                           "APP_friendlyDate",
                                           "APP_friendlyFilesize",
                                           "APP_isEmpty",
                                           "APP_isNotEmpty",
                                           "APP_windowsSystemDirectory"};
    for (const auto* prefix : prefixes)
        if (key.startsWith (prefix))
            return true;
    for (const auto& location : locationKeys)
        if (key.startsWith (location.key))
            return true;
    return false;
}

// Stores the value for the key and answers true, or leaves the arguments untouched and answers
// false for a key without one. Pack and sample artworks share one folder, and recordings have
// their own.
bool DatabaseView::setProgramArgument (const juce::String& key, juce::StringPairArray& arguments)
{
    const auto artworks = [] (const char* folder)
    { return LibraryEnvironment::getDataFolder().getChildFile (folder).getChildFile ("_artworks"); };

    juce::String value;
    if (key == "APP_packArtworks" || key == "APP_sampleArtworks")
        value = artworks ("Samples").getFullPathName();
    else if (key == "APP_sessionRecordingsArtworks")
        value = artworks ("Recordings").getFullPathName();
    else if (key == "APP_databaseSeparator")
        value = ":";
    else
    {
        // A formatter key, colon included, stands for itself: its value is the key's own text.
        for (const auto* formatter : formatterKeys)
            if (key == formatter)
                value = key;
        for (const auto& location : locationKeys)
            if (key == location.key)
                value = specialLocation (location.type);
        // A location whose path comes out empty is treated like an unknown key.
        if (value.isEmpty())
            return false;
    }
    arguments.set (key, value);
    return true;
}

} // namespace samples
