#pragma once

#include "library/LookupElement.h"

namespace samples
{

/** An effect name of the table "effects" (row 0: no effect), and the conversion between the program's
    effect names and the older names of pack archives. */
class Effect : public LookupElement
{
public:
    /** Follows the handle (may be null) and loads it at once. */
    explicit Effect (Database::DatabaseItem::Ptr item);

    /** The archive name of a current effect name, compared without regard to case (the library stores
        names in upper case): "Delay" for an empty or unknown name. Any thread. */
    static juce::String toLegacyName (const juce::String& currentName);

    /** The current effect name of an archive name: "Delay" for an empty name, empty for an unknown one.
        Any thread. */
    static juce::String fromLegacyName (const juce::String& legacyName);

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement. */
    static const juce::String& getCreateStatement();
    /** Row 0 without a name, then one row per effect name the engine offers (none before it registers
        them). */
    static SqlStatements getDefaultRowsStatement();
    /** None. */
    static SqlStatements getUpgradeStatements (int) { return {}; }
    /** None. */
    static SqlStatements getLateUpgradeStatements (int) { return {}; }
};

} // namespace samples
