/*
 * Loads a row of track origins through the base class and builds the SQL that creates and fills
 * their table.
 */
#include "library/SampleSource.h"

namespace samples
{

SampleSource::SampleSource (Database::DatabaseItem::Ptr handle) : LookupElement (handle) {}

const juce::String& SampleSource::getTableName()
{
    static const juce::String name ("sampleSource");
    return name;
}

const juce::String& SampleSource::getCreateStatement()
{
    static const juce::String statement =
        makeCreateStatement (getTableName(), {"id integer PRIMARY KEY NOT NULL,", "name text NOT NULL"});
    return statement;
}

SqlStatements SampleSource::getDefaultRowsStatement()
{
    // Keep the order of the names: counted from the 1 passed here, "filesystem" is number 3, the
    // sampleSourceId a SampleTrack starts with.
    return makeRowStatements (
        getTableName(), 1,
        {"built-in", "store pack", "filesystem", "filesystem description", "itunes", "recording"}, true);
}

SqlStatements SampleSource::getUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

SqlStatements SampleSource::getLateUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

} // namespace samples
