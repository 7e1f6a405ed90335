#pragma once

#include "library/sqlite/Database.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <deque>
#include <unordered_map>

namespace samples
{

class Database;

/** The query model behind one list of the library browser: a table with an optional join, navigation
    terms chosen in the previous column, search terms, a user filter, a sort and an optional first
    "wildcard" row. Keeps the listed ids in list order, answers cell texts one row at a time from a
    bounded cache, and reads its rows again when any table it reads changes.

    Search and navigation terms reach SQLite as bound values. The table, join, conditions, sort and cell
    expressions come from skins: statements holding them compile only as one read-only statement
    (reads and functions; no write, ATTACH, PRAGMA or schema change) and are ended after about a second.

    Made and owned by the library connection (Database::createView); message thread only, but for
    tableChanged. */
class DatabaseView : public sqlite_wrapper::Database::TableListener, private juce::AsyncUpdater
{
public:
    /** Hears the view's rows or query change. Message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The rows were read again. */
        virtual void databaseViewContentChanged (DatabaseView* view) = 0;
        /** The query was changed and the column list read again. */
        virtual void databaseViewQueryChanged (DatabaseView* view) = 0;
    };

    /** The id of the wildcard row. */
    static constexpr int wildcardRowId = -3;
    /** The id answered for a row outside the list. */
    static constexpr int noRowId = -2;

    /** An empty view of the database (no query). Message thread. */
    explicit DatabaseView (Database* database);

    /** Stops listening to its tables. Message thread. */
    ~DatabaseView() override;

    /** Sets the whole description, listens to the table and the joined ones, and reads everything again
        when the library is ready. Message thread. */
    void setQuery (const juce::String& table, const juce::StringArray& navigationTerms,
                   const juce::StringArray& navigationColumns, const juce::StringArray& filterTerms,
                   const juce::StringArray& filterColumns, const juce::String& sortColumn, bool ascending,
                   const juce::String& join, const juce::String& distinct, bool hasWildcardRow);

    /** Replaces the navigation terms; refreshes when asked and ready. Message thread. */
    void setNavigationTerms (const juce::StringArray& terms, bool refresh);
    /** Replaces the navigation columns; refreshes when asked and ready. Message thread. */
    void setNavigationColumns (const juce::StringArray& columns, bool refresh);
    /** Replaces the search terms; refreshes when asked and ready. Message thread. */
    void setFilterTerms (const juce::StringArray& terms, bool refresh);
    /** Replaces the searched columns; refreshes when asked and ready. Message thread. */
    void setFilterColumns (const juce::StringArray& columns, bool refresh);
    /** Replaces the user filter tokens; refreshes when asked and ready. Message thread. */
    void setUserFilter (const juce::StringArray& tokens, bool refresh);
    /** Replaces the sort; refreshes when asked and ready. Message thread. */
    void setSort (const juce::String& sortColumn, bool ascending, bool refresh);
    /** The wildcard row's text; no refresh. Message thread. */
    void setWildcardText (const juce::String& text) { wildcardText = text; }
    /** A condition added to the WHERE clause; no refresh. Message thread. */
    void setWhereQuery (const juce::String& condition) { whereQuery = condition; }

    /** Adds a listener unless listed (null ignored) and tells it the current rows at once. Message thread. */
    void addListener (Listener* listener);
    /** Removes a listener. Message thread. */
    void removeListener (Listener* listener);

    /** Reads count, ids and cache again (not the columns) and tells the listeners. Message thread. */
    virtual void refreshNow();

    /** The number of rows, the wildcard row included. Message thread. */
    int getRowCount() const noexcept { return rowCount; }
    /** The row's id, -3 for the wildcard row, -2 outside the list. Any thread. */
    int getRowId (int row) const;
    /** The text of the row's cell of the column expression; "" outside the list or on failure. Message
        thread. */
    juce::String getValue (int row, const juce::String& column);

    /** The name of column k (1 is the first after id); "" for k <= 0 or past the end. Message thread. */
    juce::String getColumnName (int k) const;
    /** 1 + the position of the column named so, or -1. Message thread. */
    int findColumn (const juce::String& name) const;
    /** The table's column names after id, in table order. Message thread. */
    const juce::StringArray& getColumnNames() const noexcept { return columnNames; }
    /** The declared types of those columns. Message thread. */
    const juce::StringArray& getColumnTypes() const noexcept { return columnTypes; }
    /** The searched columns. Message thread. */
    juce::StringArray getFilterColumns() const { return filterColumns; }
    /** The user filter tokens. Message thread. */
    juce::StringArray getUserFilter() const { return userFilter; }
    /** The main table. Message thread. */
    const juce::String& getTableName() const noexcept { return table; }
    /** The database it reads. Any thread. */
    Database* getDatabase() const noexcept { return database; }
    /** The tables the join brings in. Message thread. */
    const juce::StringArray& getJoinedTables() const noexcept { return joinedTables; }

    /** Opens a (not exclusive) transaction level on the connection. */
    void beginTransaction();
    /** Closes the level; false when nothing of it was kept. */
    bool commitTransaction();

    /** True for the APP_ template keys that the view fills in. Any thread. */
    static bool isProgramKey (const juce::String& key);
    /** Sets the value of a known key in the arguments; false (nothing set) for any other. Any thread. */
    static bool setProgramArgument (const juce::String& key, juce::StringPairArray& arguments);

    /** Posts a refresh to the message thread. Any thread. */
    void tableChanged (int operation, const juce::String& databaseName, const juce::String& tableName,
                       juce::int64 rowId) override;

    /** The bound of the cell cache. */
    juce::int64 cacheLimit = 1000;

private:
    struct Query
    {
        juce::String sql;
        juce::Array<juce::var> bound;
    };

    void handleAsyncUpdate() override;
    void refresh (bool columns, bool count, bool notify);
    bool readColumns();
    void readRows (bool count);
    void refreshIfReady (bool refresh);
    void listenToTables (bool listen);
    void cacheValue (int row, const juce::String& column, const juce::String& text);
    juce::String fromPart() const;
    juce::String wherePart (juce::Array<juce::var>& bound) const;
    juce::String orderPart() const;
    bool compileSkinStatement (sqlite_wrapper::Statement& statement, const juce::Array<juce::var>& bound);
    static std::chrono::steady_clock::time_point makeDeadline();
    bool stepWithDeadline (sqlite_wrapper::Statement& statement,
                           std::chrono::steady_clock::time_point deadline);
    bool wasInterrupted() const;
    template <typename Call> void notifyListeners (Call call);

    static juce::int64 cacheKey (int row, const juce::String& column);

    juce::Array<Listener*> listeners;
    juce::String table, whereQuery;
    juce::StringArray joinedTables, navigationTerms, navigationColumns, filterTerms, filterColumns,
        userFilter;
    juce::String sortColumn;
    bool ascending = true;
    juce::String join, distinct;
    bool hasWildcardRow = false;
    juce::String wildcardText;
    Database* database;
    juce::StringArray columnNames, columnTypes;
    juce::CriticalSection idsLock;
    juce::Array<int> ids;
    int rowCount = 0;
    std::unordered_map<juce::int64, juce::String> cache;
    std::deque<juce::int64> cacheOrder; // newest first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DatabaseView)
};

} // namespace samples
