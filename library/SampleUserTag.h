#pragma once

#include "library/LookupElement.h"

namespace samples
{

/** A tag the user gave tracks. A row of the table "sampleUserTags"; its name is read, never written. */
class SampleUserTag : public LookupElement
{
public:
    /** Follows the handle (may be null) and loads it at once. */
    explicit SampleUserTag (Database::DatabaseItem::Ptr item);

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
