#pragma once

#include "library/LookupElement.h"

namespace samples
{

/** A genre of tracks. A row of the table "sampleGenre"; its name is read, never written. */
class SampleGenre : public LookupElement
{
public:
    /** Follows the handle (may be null) and loads it at once. */
    explicit SampleGenre (Database::DatabaseItem::Ptr item);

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
