#pragma once

#include "library/LookupElement.h"

namespace samples
{

/** A category of video tracks (video edition only). A row of the table "sampleVideoCategory"; its name is
 * read, never written. */
class SampleVideoCategory : public LookupElement
{
public:
    /** Follows the handle (may be null) and loads it at once. */
    explicit SampleVideoCategory (Database::DatabaseItem::Ptr item);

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
