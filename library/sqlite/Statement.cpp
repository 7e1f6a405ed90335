/*
 * Wraps one compiled SQLite statement for binding, stepping and reading. Binders and sequential
 * getters share one running position, which step() and reset() put back to 1. SQLite numbers
 * parameters from 1 but columns from 0, so position 1 is the first parameter yet the second
 * column, and column 0 is read separately. The usual order is to bind, step, read the row, then
 * reset before binding again. Stepping goes through the database's lock and transaction check.
 */
#include "library/sqlite/Statement.h"

#include "library/sqlite/Database.h"

#include <sqlite3.h>

namespace sqlite_wrapper
{

Statement::Statement (Database* db, const juce::String& text) : database (db), sql (text) {}

Statement::~Statement()
{
    finalize();
}

bool Statement::step()
{
    // Binding has moved the position on, for example to 3 after two values; without this the first
    // getter would read column 3 instead of 1.
    index = 1;
    if (statement == nullptr || database == nullptr)
    {
        rowReady = false;
        return false;
    }

    // Held until return, so the transaction check, the step and the handling after it form one
    // unit for other threads.
    const juce::ScopedLock sl (database->getLock());
    if (!database->mayRunStatement())
    {
        rowReady = false;
        juce::Logger::writeToLog ("Library: the transaction has already ended: execute=[" + sql + "]");
        return false;
    }

    // A busy file has already been waited for by SQLite's busy time-out: it is a failure here.
    const auto result = sqlite3_step (statement);
    // Listeners called before this step returns may run statements of their own and overwrite
    // lastResult; the local result keeps this step's outcome for the tests below.
    database->lastResult = result;
    database->afterStep();

    if (result == SQLITE_ROW)
    {
        rowReady = true;
        return true;
    }
    rowReady = false;
    if (result == SQLITE_DONE)
        return true;
    if (result != SQLITE_CONSTRAINT)
        database->reportFailure ("execute=[" + sql + "]");
    return false;
}

bool Statement::finalize()
{
    if (statement == nullptr)
        return true;

    // Resetting first takes up the error of a failed step, which sqlite3_finalize would otherwise
    // return again.
    sqlite3_reset (statement);
    const auto result = sqlite3_finalize (statement);
    statement = nullptr;
    index = 1;
    rowReady = false;
    if (result != SQLITE_OK && database != nullptr)
    {
        database->reportFailure ("finalize=[" + sql + "]");
        return false;
    }
    return true;
}

// SQLite refuses new bindings on a statement that was stepped and not reset. Values already bound
// survive the reset, so a repeat run need only bind what differs.
void Statement::reset()
{
    if (statement != nullptr)
        sqlite3_reset (statement);
    index = 1;
}

bool Statement::setSql (const juce::String& newSql)
{
    // Finalizing comes before the text changes so that a failure report quotes the SQL that
    // failed.
    const auto ok = finalize();
    sql = newSql;
    return ok;
}

void Statement::setHandle (sqlite3_stmt* newStatement)
{
    finalize();
    statement = newStatement;
}

juce::String Statement::getExpandedSql() const
{
    if (statement == nullptr)
        return {};
    auto* text = sqlite3_expanded_sql (statement);
    const auto result = juce::String::fromUTF8 (text);
    // SQLite allocates the expanded text for the caller, so it is freed once copied into the
    // String.
    sqlite3_free (text);
    return result;
}

int Statement::getFirstInt() const
{
    // A value beyond 32 bits keeps only its low half: 4294967301 reads as 5. Use getFirstInt64 for
    // large row ids.
    return rowReady ? sqlite3_column_int (statement, 0) : 0;
}

juce::int64 Statement::getFirstInt64() const
{
    return rowReady ? (juce::int64)sqlite3_column_int64 (statement, 0) : 0;
}

int Statement::getColumnCount() const
{
    return statement != nullptr ? sqlite3_column_count (statement) : 0;
}

const char* Statement::getColumnName() const
{
    // With no compiled statement the count is 0, so this one test also keeps a null handle away
    // from SQLite.
    return index < getColumnCount() ? sqlite3_column_name (statement, index) : nullptr;
}

const char* Statement::getColumnDeclType() const
{
    return index < getColumnCount() ? sqlite3_column_decltype (statement, index) : nullptr;
}

int Statement::getColumnType() const
{
    return index < getColumnCount() ? sqlite3_column_type (statement, index) : SQLITE_NULL;
}

// Unlike getFirstInt, this does not check for a row: the last step must have produced one. NULL
// reads as 0.
int Statement::getInt()
{
    return sqlite3_column_int (statement, index++);
}

juce::int64 Statement::getInt64()
{
    return (juce::int64)sqlite3_column_int64 (statement, index++);
}

double Statement::getDouble()
{
    return sqlite3_column_double (statement, index++);
}

juce::String Statement::getString()
{
    const auto column = index++;
    const auto* text = reinterpret_cast<const char*> (sqlite3_column_text (statement, column));
    // The byte count is asked for after the text, because sqlite3_column_text may convert the
    // value to UTF-8 and change its length.
    const auto bytes = sqlite3_column_bytes (statement, column);
    return text != nullptr ? juce::String::fromUTF8 (text, bytes) : juce::String();
}

// The bytes belong to SQLite and last only until the next step, reset or finalize, so copy them to
// keep them. An empty blob gives null and size 0.
const void* Statement::getBlob (int& size)
{
    const auto column = index++;
    const auto* data = sqlite3_column_blob (statement, column);
    size = sqlite3_column_bytes (statement, column);
    return data;
}

double Statement::getDoubleOrNaN()
{
    // The type is read first because getDouble moves the position on. A stored real 0.0 stays 0.0,
    // NULL becomes NaN, and integer 3 reads as 3.0.
    const auto isReal = sqlite3_column_type (statement, index) == SQLITE_FLOAT;
    const auto value = getDouble();
    return (value == 0.0 && !isReal) ? std::numeric_limits<double>::quiet_NaN() : value;
}

bool Statement::bindBlob (const void* data, int size)
{
    const auto position = index++;
    if (data == nullptr || size <= 0)
        return sqlite3_bind_null (statement, position) == SQLITE_OK;
    return sqlite3_bind_blob (statement, position, data, size, SQLITE_TRANSIENT) == SQLITE_OK;
}

bool Statement::bindText (const juce::String& text, bool copyText)
{
    // The flag has no effect: SQLITE_TRANSIENT makes SQLite take its own copy either way.
    juce::ignoreUnused (copyText);
    const auto position = index++;
    if (text.isEmpty())
        return sqlite3_bind_null (statement, position) == SQLITE_OK;
    return sqlite3_bind_text (statement, position, text.toRawUTF8(), (int)text.getNumBytesAsUTF8(),
                              SQLITE_TRANSIENT) == SQLITE_OK;
}

bool Statement::bindNull()
{
    return sqlite3_bind_null (statement, index++) == SQLITE_OK;
}

bool Statement::bindInt (int value)
{
    return sqlite3_bind_int (statement, index++, value) == SQLITE_OK;
}

bool Statement::bindInt64 (juce::int64 value)
{
    return sqlite3_bind_int64 (statement, index++, (sqlite3_int64)value) == SQLITE_OK;
}

bool Statement::bindDouble (double value)
{
    return sqlite3_bind_double (statement, index++, value) == SQLITE_OK;
}

bool Statement::bindValue (const juce::var& value)
{
    if (value.isBool())
        return bindInt (static_cast<bool> (value) ? 1 : 0);
    if (value.isInt() || value.isInt64())
        return bindInt64 (static_cast<juce::int64> (value));
    if (value.isDouble())
        return bindDouble (static_cast<double> (value));
    if (auto* block = value.getBinaryData())
    {
        const auto position = index++;
        return sqlite3_bind_blob (statement, position, block->getData(), (int)block->getSize(),
                                  SQLITE_TRANSIENT) == SQLITE_OK;
    }

    // Texts (with any character, NUL included) and void values: a void value is stored as ''.
    const auto text = value.isVoid() ? juce::String() : value.toString();
    const auto position = index++;
    return sqlite3_bind_text (statement, position, text.toRawUTF8(), (int)text.getNumBytesAsUTF8(),
                              SQLITE_TRANSIENT) == SQLITE_OK;
}

bool Statement::bindValues (const juce::Array<juce::var>& values)
{
    // Stops at the first failure, leaving earlier values bound and the position just past the
    // failed one.
    for (const auto& value : values)
        if (!bindValue (value))
            return false;
    return true;
}

} // namespace sqlite_wrapper
