/*
 * Supplies the table name, the CREATE statement and the built-in rows of the instrument table,
 * while reading a row is left to LookupElement. Both upgrade batches are empty for every old
 * version.
 */
#include "library/SampleInstrument.h"

namespace samples
{

SampleInstrument::SampleInstrument (Database::DatabaseItem::Ptr handle) : LookupElement (handle) {}

const juce::String& SampleInstrument::getTableName()
{
    static const juce::String name ("sampleInstrument");
    return name;
}

const juce::String& SampleInstrument::getCreateStatement()
{
    static const juce::String statement = makeCreateStatement (getTableName(), commonPieces());
    return statement;
}

SqlStatements SampleInstrument::getDefaultRowsStatement()
{
    // Ids count up from 0 in list order, so "None" is 0, "Drums" 1 and "Guitar" 14. A name put in
    // the middle would shift the ids of those after it.
    return makeRowStatements (getTableName(), 0,
                              {"None", "Drums", "Percs", "Bass", "Synth", "Lead", "Wind", "Vocals", "Pad",
                               "Rise", "Siren", "Noise", "Keys", "Strings", "Guitar"},
                              true);
}

SqlStatements SampleInstrument::getUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

SqlStatements SampleInstrument::getLateUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

} // namespace samples
