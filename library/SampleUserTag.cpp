/*
 * Supplies the SQL for the lookup table of user tags, which has the common lookup columns and
 * needs no upgrade steps.
 */
#include "library/SampleUserTag.h"

namespace samples
{

SampleUserTag::SampleUserTag (Database::DatabaseItem::Ptr handle) : LookupElement (handle) {}

const juce::String& SampleUserTag::getTableName()
{
    static const juce::String name ("sampleUserTags");
    return name;
}

const juce::String& SampleUserTag::getCreateStatement()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const juce::String statement = makeCreateStatement (getTableName(), commonPieces());
    return statement;
}

SqlStatements SampleUserTag::getDefaultRowsStatement()
{
    // A new library starts without tags.
    return {};
}

SqlStatements SampleUserTag::getUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

SqlStatements SampleUserTag::getLateUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

} // namespace samples
