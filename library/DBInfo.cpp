/*
 * Moves the row's values between the members and the database through columns(), and builds the
 * SQL that creates, fills and upgrades the table, which is returned to the caller rather than run
 * here.
 */
#include "library/DBInfo.h"

#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/LookupElement.h"

namespace samples
{

DBInfo::DBInfo (Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
{
    // Must run in this constructor: during the base's, the virtual loadFromRow would still be the
    // empty base version.
    attachToItem (handle);
}

DBInfo::~DBInfo()
{
    // In the base destructor saveToRow would already be the base version, which writes nothing, so
    // a pending edit would be lost.
    flushPendingSave();
}

void DBInfo::loadFromRow()
{
    loadColumns<DBInfo> (rowValues());
}

bool DBInfo::saveToRow()
{
    if (getDatabase() == nullptr)
        return false;
    return updateRow (columnValues<DBInfo>());
}

const juce::String& DBInfo::getTableName()
{
    static const juce::String name ("DBInfo");
    return name;
}

const juce::String& DBInfo::getCreateStatement()
{
    static const juce::String statement = LookupElement::makeCreateStatement (
        getTableName(),
        {"id integer PRIMARY KEY AUTOINCREMENT NOT NULL,", "appVersion text NOT NULL,",
         "schemaVersion integer NOT NULL,", "creationTime integer NOT NULL,", "lastLoadedPackId integer"});
    return statement;
}

SqlStatements DBInfo::getDefaultRowsStatement()
{
    // The id is left to SQLite, which gives the first row of a new table 1, the id
    // getUpgradeStatements relies on.
    return {{"insert into " + getTableName() +
                 " (appVersion, schemaVersion, creationTime, lastLoadedPackId) VALUES (?, ?, ?, -1)",
             {LibraryEnvironment::getAppVersion(), Collection::getCurrentSchemaVersion(),
              LibraryEnvironment::getNow().toMilliseconds()}}};
}

SqlStatements DBInfo::getUpgradeStatements (int oldVersion)
{
    if (oldVersion == Collection::getCurrentSchemaVersion())
        return {};
    return {{"UPDATE " + getTableName() + " SET schemaVersion = ? WHERE id=1",
             {Collection::getCurrentSchemaVersion()}}};
}

} // namespace samples
