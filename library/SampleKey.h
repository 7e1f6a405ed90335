#pragma once

#include "library/LookupElement.h"

namespace samples
{

/** A musical key of tracks, a row of the table "sampleKey": row 0 has no name, rows 1 to 24 the major keys
    from C upwards, then the minor keys; the name is read, never written. */
class SampleKey : public LookupElement
{
public:
    /** Follows the handle (may be null) and loads it at once. */
    explicit SampleKey (Database::DatabaseItem::Ptr item);

    /** The key name of index 0 to 23 (the row id is index + 1); "-" for any other index. Any thread. */
    static juce::String nameOfKeyIndex (int index);

    /** The index 0 to 23 of the key name equal to the text (exactly); -1 when none is. Any thread. */
    static int keyIndexOfName (const juce::String& text);

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement. */
    static const juce::String& getCreateStatement();
    /** The built-in rows. */
    static SqlStatements getDefaultRowsStatement();
    /** The first upgrade batch from the old schema version: none. */
    static SqlStatements getUpgradeStatements (int oldVersion);
    /** The second upgrade batch from the old schema version: none. */
    static SqlStatements getLateUpgradeStatements (int oldVersion);
};

} // namespace samples
