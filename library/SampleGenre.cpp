/*
 * Supplies the genre table's name, its CREATE TABLE text and its first row through LookupElement's
 * helpers; both upgrade hooks return no statements, whatever the old version.
 */
#include "library/SampleGenre.h"

namespace samples
{

SampleGenre::SampleGenre (Database::DatabaseItem::Ptr handle) : LookupElement (handle) {}

const juce::String& SampleGenre::getTableName()
{
    static const juce::String name ("sampleGenre");
    return name;
}

const juce::String& SampleGenre::getCreateStatement()
{
    static const juce::String statement = makeCreateStatement (getTableName(), commonPieces());
    return statement;
}

SqlStatements SampleGenre::getDefaultRowsStatement()
{
    // One name counted from 0 makes a single insert, with id 0 and no closing semicolon.
    return makeRowStatements (getTableName(), 0, {""}, false);
}

SqlStatements SampleGenre::getUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

SqlStatements SampleGenre::getLateUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

} // namespace samples
