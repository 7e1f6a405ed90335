/*
 * Defines the 24 key names once and uses them both for translating between name and index and for
 * filling the key table. Row ids lie one above the indexes, so the order of the list fixes both.
 */
#include "library/SampleKey.h"

namespace samples
{

namespace
{
    const juce::StringArray& keyNames()
    {
        // Indexes 0 to 11 are major and 12 to 23 minor, so a minor key lies 12 above its major:
        // "A" is 9, "Am" is 21.
        static const juce::StringArray names{"C",  "C#", "D",   "D#", "E",   "F",   "F#",  "G",
                                             "G#", "A",  "A#",  "B",  "Cm",  "C#m", "Dm",  "D#m",
                                             "Em", "Fm", "F#m", "Gm", "G#m", "Am",  "A#m", "Bm"};
        return names;
    }
} // namespace

SampleKey::SampleKey (Database::DatabaseItem::Ptr handle) : LookupElement (handle) {}

juce::String SampleKey::nameOfKeyIndex (int index)
{
    return juce::isPositiveAndBelow (index, keyNames().size()) ? keyNames()[index] : juce::String ("-");
}

int SampleKey::keyIndexOfName (const juce::String& text)
{
    // Case and spelling must match: "A#" gives 10, but "Bb" and "am" give -1.
    for (int i = 0; i < keyNames().size(); ++i)
        if (keyNames()[i] == text)
            return i;
    return -1;
}

const juce::String& SampleKey::getTableName()
{
    static const juce::String name ("sampleKey");
    return name;
}

const juce::String& SampleKey::getCreateStatement()
{
    static const juce::String statement = makeCreateStatement (getTableName(), commonPieces());
    return statement;
}

SqlStatements SampleKey::getDefaultRowsStatement()
{
    // Id 0 is made apart and the names follow from id 1, so "Bm", index 23, is row 24. The keyId
    // column of a pack defaults to 0 and refers to this first row.
    auto statements = makeRowStatements (getTableName(), 0, {""}, false);
    for (auto& row : makeRowStatements (getTableName(), 1, keyNames(), false))
        statements.push_back (row);
    return statements;
}

SqlStatements SampleKey::getUpgradeStatements (int)
{
    return {};
}

SqlStatements SampleKey::getLateUpgradeStatements (int)
{
    return {};
}

} // namespace samples
