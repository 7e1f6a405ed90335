/*
 * Loads a row of track styles through the base class and builds the SQL that creates and fills
 * their table.
 */
#include "library/SampleStyle.h"

namespace samples
{

SampleStyle::SampleStyle (Database::DatabaseItem::Ptr handle) : LookupElement (handle) {}

const juce::String& SampleStyle::getTableName()
{
    static const juce::String name ("sampleStyle");
    return name;
}

const juce::String& SampleStyle::getCreateStatement()
{
    static const juce::String statement = makeCreateStatement (getTableName(), commonPieces());
    return statement;
}

SqlStatements SampleStyle::getDefaultRowsStatement()
{
    // "None" goes with the 0 passed here, and 0 is also the styleId a SampleTrack starts with.
    return makeRowStatements (getTableName(), 0, {"None"}, true);
}

SqlStatements SampleStyle::getUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

SqlStatements SampleStyle::getLateUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

} // namespace samples
