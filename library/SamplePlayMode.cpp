/*
 * Supplies the lookup table of play modes, whose ids the pads store in playModeId, with its fixed
 * rows and upgrade steps.
 */
#include "library/SamplePlayMode.h"

namespace samples
{

SamplePlayMode::SamplePlayMode (Database::DatabaseItem::Ptr handle) : LookupElement (handle) {}

const juce::String& SamplePlayMode::getTableName()
{
    static const juce::String name ("samplePlayMode");
    return name;
}

const juce::String& SamplePlayMode::getCreateStatement()
{
    static const juce::String statement = makeCreateStatement (getTableName(), commonPieces());
    return statement;
}

SqlStatements SamplePlayMode::getDefaultRowsStatement()
{
    // Ids count up from -1, so "loop" is 0 and "oneshot" is 1, a new pad's initial mode. Append
    // new names at the end, or stored ids change meaning.
    return makeRowStatements (getTableName(), -1,
                              {"invalid", "loop", "oneshot", "holdloop", "oneshot-retrigger"}, true);
}

SqlStatements SamplePlayMode::getUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

SqlStatements SamplePlayMode::getLateUpgradeStatements (int oldVersion)
{
    if (oldVersion <= 9)
        return {makeRowStatement (getTableName(), 3, "oneshot-retrigger", true)};
    return {};
}

} // namespace samples
