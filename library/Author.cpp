/*
 * Supplies the name and SQL of the "authors" table and wraps one of its rows as a lookup element;
 * Collection finds or adds rows in this table by name.
 */
#include "library/Author.h"

namespace samples
{

Author::Author (Database::DatabaseItem::Ptr handle) : LookupElement (handle) {}

const juce::String& Author::getTableName()
{
    static const juce::String name ("authors");
    return name;
}

const juce::String& Author::getCreateStatement()
{
    // UNIQUE makes a second insert of the same name fail instead of giving it another id.
    static const juce::String statement =
        makeCreateStatement (getTableName(), {"id integer PRIMARY KEY AUTOINCREMENT NOT NULL,",
                                              "name text NOT NULL UNIQUE,", "url text"});
    return statement;
}

SqlStatements Author::getDefaultRowsStatement()
{
    return makeRowStatements (getTableName(), 0, {""}, false);
}

SqlStatements Author::getUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

SqlStatements Author::getLateUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

} // namespace samples
