#pragma once

#include "library/LookupElement.h"

namespace samples
{

/** An instrument of tracks. A row of the table "sampleInstrument"; its name is read, never written. */
class SampleInstrument : public LookupElement
{
public:
    /** Follows the handle (may be null) and loads it at once. */
    explicit SampleInstrument (Database::DatabaseItem::Ptr item);

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement. */
    static const juce::String& getCreateStatement();
    /** The built-in rows. */
    static SqlStatements getDefaultRowsStatement();
    /** The first upgrade batch from the old schema version. */
    static SqlStatements getUpgradeStatements (int oldVersion);
    /** The second upgrade batch from the old schema version. */
    static SqlStatements getLateUpgradeStatements (int oldVersion);
};

} // namespace samples
