/*
 * Supplies the SQL that creates, fills and upgrades the lookup table of sample types. New
 * libraries get the built-in rows, while old ones have theirs brought to the same names and ids.
 */
#include "library/SampleType.h"

namespace samples
{

SampleType::SampleType (Database::DatabaseItem::Ptr handle) : LookupElement (handle) {}

const juce::String& SampleType::getTableName()
{
    static const juce::String name ("sampleType");
    return name;
}

const juce::String& SampleType::getCreateStatement()
{
    static const juce::String statement = makeCreateStatement (getTableName(), commonPieces());
    return statement;
}

SqlStatements SampleType::getDefaultRowsStatement()
{
    // Ids count up from 1: loop 1, fx 2, drum 3, note 4. The upgrade below relies on these same
    // numbers.
    return makeRowStatements (getTableName(), 1, {"loop", "fx", "drum", "note"}, true);
}

SqlStatements SampleType::getUpgradeStatements (int oldVersion)
{
    // Versions up to 9 get rows 1 to 3 renamed by id and row 4 added.
    if (oldVersion > 9)
        return {};
    const auto& t = getTableName();
    return {{"UPDATE " + t + " SET name=? where id=?", {juce::var ("loop"), juce::var (1)}},
            {"UPDATE " + t + " SET name=? where id=?", {juce::var ("fx"), juce::var (2)}},
            {"UPDATE " + t + " SET name=? where id=?", {juce::var ("drum"), juce::var (3)}},
            makeRowStatement (t, 4, "note", true)};
}

SqlStatements SampleType::getLateUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

} // namespace samples
