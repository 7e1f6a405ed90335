#pragma once

#include <juce_core/juce_core.h>

struct sqlite3_stmt;

namespace sqlite_wrapper
{

class Database;

/** One SQL statement of a connection: compiled by Database::prepare (or execute), stepped row by row and
    read with sequential typed getters. Column 0 is read apart (getFirstInt, getFirstInt64); the sequential
    getters and binders start at position 1. Used on one thread at a time, while its database lives. */
class Statement
{
public:
    /** A statement on the SQL text, not compiled yet. Any thread. */
    Statement (Database* database, const juce::String& sql);

    /** Finalizes the compiled statement. The thread that used it. */
    ~Statement();

    Statement (const Statement&) = delete;
    Statement& operator= (const Statement&) = delete;

    /** Runs the statement to its next row or its end; true for a row or the end, false on failure (a
        constraint failure is not reported, any other is). Changes it made reach the database's listeners
        before it returns. The thread that used it. */
    bool step();

    /** Resets and releases the compiled statement; false when SQLite reported an error. */
    bool finalize();

    /** Resets the compiled statement so that it can be stepped again; position back to 1. */
    void reset();

    /** Finalizes, then stores a new text; answers the finalize's result. */
    bool setSql (const juce::String& newSql);

    /** Finalizes the old compiled statement and takes the new one (owned). */
    void setHandle (sqlite3_stmt* newStatement);

    /** The SQL text. */
    const juce::String& getSql() const noexcept { return sql; }

    /** The compiled statement, null before compilation. */
    sqlite3_stmt* getHandle() const noexcept { return statement; }

    /** The SQL text with the bound values written in (SQLite's expanded form); empty before compilation. */
    juce::String getExpandedSql() const;

    /** True when the last step produced a row. */
    bool hasRow() const noexcept { return rowReady; }

    /** Column 0 as a 32-bit integer when there is a row, else 0; the position does not move. */
    int getFirstInt() const;

    /** Column 0 as a 64-bit integer when there is a row, else 0; the position does not move. */
    juce::int64 getFirstInt64() const;

    /** Number of result columns. */
    int getColumnCount() const;

    /** The name of the column at the position; null past the last column. */
    const char* getColumnName() const;

    /** The declared type of the column at the position; null past the last column or without a type. */
    const char* getColumnDeclType() const;

    /** The stored type (SQLITE_INTEGER ... SQLITE_NULL) of the column at the position. */
    int getColumnType() const;

    /** The current position. */
    int getIndex() const noexcept { return index; }

    /** Moves the position on by one column. */
    void skipColumn() noexcept { ++index; }

    /** Reads the column at the position, then moves on. */
    int getInt();
    /** Reads the column at the position, then moves on. */
    juce::int64 getInt64();
    /** Reads the column at the position, then moves on. */
    double getDouble();
    /** Reads the column at the position as UTF-8 text, then moves on. */
    juce::String getString();
    /** Reads the column's bytes (their size goes to size), then moves on. */
    const void* getBlob (int& size);

    /** As getDouble, but a 0.0 that is not stored as a real (NULL, text, integer zero) reads as NaN. */
    double getDoubleOrNaN();

    /** Binds the bytes (copied), or NULL when there are none; moves on; true on success. */
    bool bindBlob (const void* data, int size);
    /** Binds the UTF-8 text (copied), or NULL when it is empty; moves on; true on success. */
    bool bindText (const juce::String& text, bool copyText = true);
    /** Binds NULL; moves on; true on success. */
    bool bindNull();
    /** Binds the integer; moves on; true on success. */
    bool bindInt (int value);
    /** Binds the integer; moves on; true on success. */
    bool bindInt64 (juce::int64 value);
    /** Binds the double exactly; moves on; true on success. */
    bool bindDouble (double value);

    /** Binds a value as the library stores it: text as text (an empty text as '', never NULL), a void value
        as '', booleans as 1 and 0, integers as 64-bit integers, doubles exactly, binary data as a blob.
        Moves on; true on success. */
    bool bindValue (const juce::var& value);

    /** Binds each value in turn from the current position; true when all succeeded. */
    bool bindValues (const juce::Array<juce::var>& values);

private:
    Database* database;
    juce::String sql;
    sqlite3_stmt* statement = nullptr;
    bool rowReady = false;
    int index = 1;

    JUCE_LEAK_DETECTOR (Statement)
};

} // namespace sqlite_wrapper
