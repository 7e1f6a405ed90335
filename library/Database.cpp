#include "library/Database.h"

#include "library/DatabaseView.h"
#include "library/LibraryEnvironment.h"
#include "library/SampleGrid.h"
#include "library/SamplePack.h"
#include "library/SamplePackColumn.h"
#include "library/SamplePad.h"
#include "library/SampleSession.h"
#include "library/SchemaDriver.h"

#include <map>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace samples
{

namespace
{
    bool declaredTypeIs (const juce::String& type, const char* prefix)
    {
        return type.startsWithIgnoreCase (prefix);
    }
} // namespace

//==============================================================================
Database::DatabaseItem::DatabaseItem (Database* db, const juce::String& table, juce::int64 rowId)
    : database (db), tableName (table), id (rowId)
{
    database->addRowListener (tableName, id, this);
}

Database::DatabaseItem::~DatabaseItem()
{
    database->removeRowListener (tableName, id, this);
}

void Database::DatabaseItem::rowUpdated (int, const juce::String&, const juce::String&, juce::int64)
{
    // A handle whose last holder is letting it go is waiting for the connection's lock to unregister.
    if (getReferenceCount() == 0)
        return;
    const Ptr self (this);
    database->getItem (tableName, id, self);
    for (int i = listeners.size(); --i >= 0;)
    {
        i = juce::jmin (i, listeners.size() - 1);
        if (i < 0)
            break;
        listeners.getUnchecked (i)->itemChanged (self);
    }
}

void Database::DatabaseItem::rowDeleted (int, const juce::String&, const juce::String&, juce::int64)
{
    if (getReferenceCount() == 0)
        return;
    const Ptr self (this);
    for (int i = listeners.size(); --i >= 0;)
    {
        i = juce::jmin (i, listeners.size() - 1);
        if (i < 0)
            break;
        listeners.getUnchecked (i)->itemDeleted (self);
    }
}

void Database::DatabaseItem::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void Database::DatabaseItem::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

//==============================================================================
Database::Database (const juce::File& f)
    : file (f), connection (std::make_unique<sqlite_wrapper::Database> (f))
{
    if (!connection->open())
        return;

    // A file that cannot be written is never probed or changed: SQLite opened it for reading only.
    if (connection->isReadOnly())
    {
        writable = false;
        return;
    }

    connection->execute ("PRAGMA foreign_keys = ON");

    // Pragmas and reads succeed on a file that another process holds for reading or writing; only a
    // write finds out. Taking the write lock now (kept by the exclusive locking mode) tells a second
    // instance. The busy time-out comes first: a process that only glances at the file (a backup, a
    // shell reading it) is waited for, and only a holder that keeps it past the time-out makes the
    // library locked.
    // The probe runs in the normal locking mode, which lets go of the file between its tries: in the
    // exclusive mode a try that found the file busy kept its read lock, and processes opening at once
    // then held each other off until every one of them answered locked. The exclusive mode is set once
    // the write lock is held, and keeps it from the commit on.
    connection->setBusyTimeout (3000);
    if (connection->execute ("BEGIN EXCLUSIVE;"))
    {
        connection->execute ("PRAGMA locking_mode = EXCLUSIVE");
        connection->execute ("COMMIT;");
        // A process that waited for the lock may find the file moved aside or replaced by its holder:
        // the lock must be on the file the library's path names now.
        witness.descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        if (!holdsWriteLock())
            connection->markLocked (true);
    }
    else if ((connection->getLastResult() & 0xff) == SQLITE_BUSY)
        connection->markLocked (true);
    else if ((connection->getLastResult() & 0xff) == SQLITE_READONLY)
        writable = false;

    connection->setBusyTimeout (5000);
}

Database::LockWitness::~LockWitness()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

bool Database::holdsWriteLock() const
{
    if (witness.descriptor < 0)
        return false;
    // An open file description's lock conflicts with this process's own record locks too, and the
    // answer names the holder.
    auto question = lockBytes (F_WRLCK);
    return ::fcntl (witness.descriptor, F_OFD_GETLK, &question) == 0 && question.l_type != F_UNLCK &&
           question.l_pid == ::getpid();
}

Database::~Database()
{
    // The views stop listening to the connection before it goes.
    views.clear();
}

DatabaseView* Database::createView()
{
    views.push_back (std::make_unique<DatabaseView> (this));
    return views.back().get();
}

void Database::deleteView (DatabaseView* view)
{
    std::erase_if (views, [view] (const auto& v) { return v.get() == view; });
}

juce::String Database::whereClause (const juce::NamedValueSet& where, juce::Array<juce::var>& bound)
{
    if (where.isEmpty())
        return {};
    juce::StringArray terms;
    for (const auto& value : where)
    {
        terms.add (value.name.toString() + "=?");
        bound.add (value.value);
    }
    return " WHERE (" + terms.joinIntoString (" AND ") + ")";
}

void Database::readRow (sqlite_wrapper::Statement& statement, DatabaseItem& item)
{
    const auto count = statement.getColumnCount();
    while (statement.getIndex() < count)
    {
        const juce::String type (statement.getColumnDeclType());
        const juce::Identifier name (statement.getColumnName());
        if (declaredTypeIs (type, "text") || declaredTypeIs (type, "char") ||
            declaredTypeIs (type, "varchar"))
            item.values.set (name, statement.getString());
        else if (declaredTypeIs (type, "int"))
            item.values.set (name, statement.getInt64());
        else if (declaredTypeIs (type, "double") || declaredTypeIs (type, "float") ||
                 declaredTypeIs (type, "real"))
            item.values.set (name, statement.getDouble());
        else if (declaredTypeIs (type, "blob"))
        {
            int size = 0;
            const auto* data = statement.getBlob (size);
            item.values.set (name, juce::MemoryBlock (data, data != nullptr ? (size_t)size : 0));
        }
        else if (type.isNotEmpty())
        {
            // Declared types the schema does not use go by what the column stores.
            switch (statement.getColumnType())
            {
            case SQLITE_INTEGER:
                item.values.set (name, statement.getInt64());
                break;
            case SQLITE_FLOAT:
                item.values.set (name, statement.getDouble());
                break;
            default:
                item.values.set (name, statement.getString());
                break;
            }
        }
        else
        {
            statement.skipColumn();
        }
    }
}

Database::ItemArray Database::selectItems (const juce::String& table, const juce::NamedValueSet& where,
                                           const juce::String& order)
{
    juce::Array<juce::var> bound;
    auto sql = "SELECT * from " + table + whereClause (where, bound);
    if (order.isNotEmpty())
        sql << " ORDER BY " << order;

    ItemArray result;
    const juce::ScopedLock sl (connection->getLock());
    sqlite_wrapper::Statement statement (connection.get(), sql);
    if (!connection->prepare (statement) || !statement.bindValues (bound))
        return result;

    while (statement.step() && statement.hasRow())
    {
        DatabaseItem::Ptr item (new DatabaseItem (this, table, statement.getFirstInt64()));
        readRow (statement, *item);
        result.add (item);
    }
    return result;
}

Database::DatabaseItem::Ptr Database::getItem (const juce::String& table, juce::int64 id,
                                               DatabaseItem::Ptr item)
{
    const juce::ScopedLock sl (connection->getLock());
    sqlite_wrapper::Statement statement (connection.get(), "SELECT * from " + table + " WHERE id=?");
    if (!connection->prepare (statement) || !statement.bindInt64 (id) || !statement.step() ||
        !statement.hasRow())
        return nullptr;

    if (item == nullptr)
        item = new DatabaseItem (this, table, statement.getFirstInt64());
    readRow (statement, *item);
    return item;
}

juce::int64 Database::insertOrFail (const juce::String& table, const juce::NamedValueSet& values)
{
    return insert ("insert or fail", table, values);
}

juce::int64 Database::insertOrIgnore (const juce::String& table, const juce::NamedValueSet& values)
{
    return insert ("insert or ignore", table, values);
}

juce::int64 Database::insertOrReplace (const juce::String& table, const juce::NamedValueSet& values)
{
    return insert ("insert or replace", table, values);
}

juce::int64 Database::insertOrAbort (const juce::String& table, const juce::NamedValueSet& values)
{
    return insert ("insert or abort", table, values);
}

juce::int64 Database::insert (const juce::String& verb, const juce::String& table,
                              const juce::NamedValueSet& values)
{
    auto sql = verb + " into " + table + " ";
    juce::Array<juce::var> bound;
    if (values.isEmpty())
    {
        sql << "DEFAULT VALUES;";
    }
    else
    {
        juce::StringArray names, marks;
        for (const auto& value : values)
        {
            names.add (value.name.toString());
            marks.add ("?");
            bound.add (value.value);
        }
        sql << "(" << names.joinIntoString (", ") << ") values(" << marks.joinIntoString (", ") << ");";
    }

    const juce::ScopedLock sl (connection->getLock());
    if (!connection->execute (sql, bound))
        return -1;
    return connection->getLastInsertRowId();
}

bool Database::update (const juce::String& table, const juce::NamedValueSet& values,
                       const juce::NamedValueSet& where)
{
    if (values.isEmpty())
        return false;
    juce::StringArray terms;
    juce::Array<juce::var> bound;
    for (const auto& value : values)
    {
        terms.add (value.name.toString() + "=?");
        bound.add (value.value);
    }
    const auto sql = "UPDATE " + table + " SET " + terms.joinIntoString (", ") + whereClause (where, bound);
    return connection->execute (sql, bound);
}

bool Database::deleteItems (const juce::String& table, const juce::NamedValueSet& where)
{
    juce::Array<juce::var> bound;
    // Without a condition SQLite would empty the table at once, telling no listener: " WHERE 1" keeps
    // every row's deletion told.
    const auto condition = where.isEmpty() ? juce::String (" WHERE 1") : whereClause (where, bound);
    return connection->execute ("DELETE FROM " + table + condition, bound);
}

juce::int64 Database::findId (const juce::String& table, const juce::NamedValueSet& values)
{
    juce::StringArray terms;
    juce::Array<juce::var> bound;
    for (const auto& value : values)
    {
        // A value without a text form (a void value that is not a text) names no condition.
        if (!value.value.isString() && value.value.toString().isEmpty())
            continue;
        terms.add (value.name.toString() + "=?");
        bound.add (value.value);
    }
    if (terms.isEmpty())
        return -1;

    const juce::ScopedLock sl (connection->getLock());
    sqlite_wrapper::Statement statement (connection.get(), "SELECT id from " + table + " WHERE " +
                                                               terms.joinIntoString (" AND "));
    if (!connection->prepare (statement) || !statement.bindValues (bound) || !statement.step() ||
        !statement.hasRow())
        return -1;
    return statement.getFirstInt64();
}

juce::String Database::makeUniqueValue (const juce::String& table, const juce::String& column,
                                        const juce::String& text)
{
    auto candidate = text;
    for (int n = 1;; ++n)
    {
        juce::NamedValueSet values;
        values.set (juce::Identifier (column), candidate);
        if (findId (table, values) < 0)
            return candidate;
        candidate = text + " (" + juce::String (n) + ")";
    }
}

juce::String Database::makeUniqueName (const juce::String& table, const juce::String& text)
{
    return makeUniqueValue (table, "name", text);
}

juce::StringArray Database::selectColumnStrings (const juce::String& table, const juce::String& column,
                                                 bool grouped)
{
    auto sql = "SELECT " + table + ".id, " + table + "." + column + " FROM " + table;
    if (grouped)
        sql << " GROUP BY " << table << "." << column;

    juce::StringArray result;
    const juce::ScopedLock sl (connection->getLock());
    sqlite_wrapper::Statement statement (connection.get(), sql);
    if (!connection->prepare (statement))
        return result;
    while (statement.step() && statement.hasRow())
    {
        const juce::String type (statement.getColumnDeclType());
        if (declaredTypeIs (type, "text") || declaredTypeIs (type, "char"))
            result.add (statement.getString());
    }
    return result;
}

Database::ItemArray Database::selectWhere (const juce::String& table, const char* column, juce::int64 id)
{
    juce::NamedValueSet where;
    where.set (column, id);
    return selectItems (table, where);
}

Database::ItemArray Database::getSamplePadItems (juce::int64 gridId)
{
    return selectWhere ("samplePads", "sampleGridId", gridId);
}

Database::ItemArray Database::getSampleSessionItems (juce::int64 packId)
{
    return selectWhere ("sampleSessions", "samplePackId", packId);
}

Database::ItemArray Database::getSamplePackColumnItems (juce::int64 sessionId)
{
    return selectWhere ("samplePackColumns", "sampleSessionId", sessionId);
}

Database::ItemArray Database::getSampleGridItems (juce::int64 sessionId)
{
    return selectWhere ("sampleGrids", "sampleSessionId", sessionId);
}

bool Database::endTransaction (bool ok)
{
    if (ok)
        return commitTransaction();
    rollbackTransaction();
    return false;
}

bool Database::isTrackUsed (juce::int64 trackId)
{
    const juce::ScopedLock sl (connection->getLock());
    sqlite_wrapper::Statement statement (
        connection.get(), "SELECT 1 FROM samplePads WHERE sampleTrackId=? UNION ALL "
                          "SELECT 1 FROM samplePads WHERE audioSubstituteSampleTrackId=? LIMIT 1");
    if (!connection->prepare (statement) || !statement.bindValues ({trackId, trackId}) || !statement.step())
        return true;
    return statement.hasRow();
}

bool Database::createSchema()
{
    return SchemaDriver::createSchema (*this);
}

bool Database::upgradeSchema (int oldVersion)
{
    return SchemaDriver::upgradeSchema (*this, oldVersion);
}

bool Database::migratePacksToSessions()
{
    // Up to version 9 a pack was one session, and the packs of one product shared its productId. Packs
    // without a product id (NULL or empty) are each their own master.
    std::vector<ItemArray> groups;
    std::map<juce::String, size_t> groupOfProduct;
    for (auto* row : selectItems (SamplePack::getTableName(), {}, "id"))
    {
        const auto product = row->values["productId"].toString();
        if (product.isEmpty())
        {
            groups.emplace_back();
            groups.back().add (row);
            continue;
        }
        auto found = groupOfProduct.find (product);
        if (found == groupOfProduct.end())
        {
            groupOfProduct[product] = groups.size();
            groups.emplace_back();
            found = groupOfProduct.find (product);
        }
        groups[found->second].add (row);
    }

    const auto drumming = LibraryEnvironment::isEnabled ("Drumming");
    for (auto& packs : groups)
    {
        juce::int64 masterId = -1;
        {
            SamplePack first (packs[0]);
            const auto baseName = first.getNameWithoutGridSize();
            juce::NamedValueSet byName;
            byName.set ("name", baseName);
            const auto named = selectItems (SamplePack::getTableName(), byName);
            if (named.isEmpty())
            {
                first.setName (baseName, true);
                first.saveNow();
                masterId = first.getId();
            }
            else
            {
                // Only a pack of the same product takes the others in: a pack of another product that
                // bears the name keeps its sessions and files, and the first pack keeps its own name.
                masterId = first.getId();
                for (auto* candidate : packs)
                    if (candidate->getId() == named[0]->getId())
                        masterId = candidate->getId();
            }
        }

        for (auto* row : packs)
        {
            SamplePack pack (row);
            const auto packId = pack.getId();

            juce::NamedValueSet session;
            session.set ("samplePackId", masterId);
            session.set ("columnCount", pack.getLegacyColumnCount());
            session.set ("rowCount", pack.getLegacyRowCount());
            if (pack.getLegacyEffectId() >= 0)
                session.set ("effectId", pack.getLegacyEffectId());
            session.set ("effectXParam", pack.getLegacyEffectXParam());
            session.set ("effectYParam", pack.getLegacyEffectYParam());
            session.set ("effectLockParam", pack.getLegacyEffectLockParam() ? 1 : 0);
            const auto sessionId = insertOrFail (SampleSession::getTableName(), session);
            if (sessionId < 0)
                continue;

            juce::NamedValueSet ofPack, toSession;
            ofPack.set ("samplePackId", packId);
            toSession.set ("sampleSessionId", sessionId);
            update (SamplePackColumn::getTableName(), toSession, ofPack);

            // Column c takes the colour of the first row's pad in column c.
            juce::NamedValueSet firstRow;
            firstRow.set ("samplePackId", packId);
            firstRow.set ("rowNo", 0);
            for (auto* padRow : selectItems (SamplePad::getTableName(), firstRow, "columnNo"))
            {
                juce::NamedValueSet colour, column;
                colour.set ("colorId", static_cast<juce::int64> (padRow->values["colorId"]));
                column.set ("samplePackId", packId);
                column.set ("columnNo", static_cast<juce::int64> (padRow->values["columnNo"]));
                update (SamplePackColumn::getTableName(), colour, column);
            }

            juce::NamedValueSet grid;
            grid.set ("sampleSessionId", sessionId);
            grid.set ("gridType", 0);
            const auto gridId = insertOrFail (SampleGrid::getTableName(), grid);
            if (gridId < 0)
                continue;
            if (drumming)
            {
                grid.set ("gridType", 1);
                if (insertOrFail (SampleGrid::getTableName(), grid) < 0)
                    continue;
            }

            juce::NamedValueSet toGrid;
            toGrid.set ("sampleGridId", gridId);
            update (SamplePad::getTableName(), toGrid, ofPack);

            if (packId != masterId)
                migratedPackIds.add (packId);
        }

        if (auto masterRow = getSamplePackItem (masterId))
            SamplePack (masterRow).loadSessions (true);
    }
    return true;
}

bool Database::removeMigratedPacks()
{
    auto ok = true;
    for (const auto packId : migratedPackIds)
        if (auto row = getSamplePackItem (packId); row != nullptr && ok)
            ok = SamplePack (row).removeWithContents (false, false);
    migratedPackIds.clear();
    return ok;
}

} // namespace samples
