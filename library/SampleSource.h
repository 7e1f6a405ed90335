#pragma once

#include "library/LookupElement.h"

namespace samples
{

/** Where tracks come from; names need not be unique and ids are never assigned. A row of the table
 * "sampleSource"; its name is read, never written. */
class SampleSource : public LookupElement
{
public:
    /** Follows the handle (may be null) and loads it at once. */
    explicit SampleSource (Database::DatabaseItem::Ptr item);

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
