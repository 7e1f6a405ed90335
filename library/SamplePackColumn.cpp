/*
 * Binds one database row to typed members and supplies the SQL that creates and upgrades its
 * table. Loading and saving both go through the column list declared in the header, so a new
 * column needs an entry there as well as in the CREATE statement and the upgrade steps. Edits
 * change the members first and reach the row through a deferred save, which the destructor
 * flushes. A separate export turns the members into pack archive values.
 */
#include "library/SamplePackColumn.h"

#include "library/Collection.h"
#include "library/Effect.h"

namespace samples
{

SamplePackColumn::SamplePackColumn (Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
{
    // Attaching loads the row, so it happens in this body, after the member initialisers have run;
    // they would otherwise overwrite the loaded values.
    attachToItem (handle);
}

SamplePackColumn::~SamplePackColumn()
{
    // Must happen in this destructor: once it ends, the members are gone and virtual calls no
    // longer reach this class's saveToRow.
    flushPendingSave();
}

void SamplePackColumn::loadFromRow()
{
    if (auto handle = getItem())
        loadValues (handle->values, false);
}

void SamplePackColumn::loadValues (const juce::NamedValueSet& values, bool save)
{
    loadColumns<SamplePackColumn> (values);
    if (save)
        scheduleSave (-1);
}

juce::NamedValueSet SamplePackColumn::toRowValues() const
{
    return columnValues<SamplePackColumn>();
}

bool SamplePackColumn::saveToRow()
{
    return updateRow (toRowValues());
}

juce::int64 SamplePackColumn::duplicate (const juce::NamedValueSet& overrides)
{
    // The copy starts from the members, so edits not yet saved are included. The overrides must
    // change the session or the column number, as the table allows each pair once.
    return insertCopy (toRowValues(), overrides);
}

juce::NamedValueSet SamplePackColumn::toArchiveValues() const
{
    auto* collection = Collection::getInstance();
    const auto effectName = collection != nullptr ? collection->getEffectName (effectId) : juce::String();
    // Maps the stored 0 to 1 range to -1 to 1, so the default 0.5 becomes 0 and 0.25 becomes -0.5;
    // the result is rounded to float precision.
    auto tone = [] (double value) { return (double)(float)(value * 2.0 - 1.0); };
    juce::NamedValueSet v;
    v.set ("col", columnNo);
    v.set ("level", level);
    v.set ("effect_x", effectXParam);
    v.set ("effect_y", effectYParam);
    v.set ("effect_name", Effect::toLegacyName (effectName));
    v.set ("effect_lock", effectLockParam);
    v.set ("filter", tone (filter));
    v.set ("eq_bass", tone (eqBass));
    v.set ("eq_mid", tone (eqMid));
    v.set ("eq_treb", tone (eqTreb));
    v.set ("colorId", colorId);
    return v;
}

int SamplePackColumn::paletteIndexForColorId (int id)
{
    static const int indexes[] = {0, 0, 9, 13, 14, 2, 1, 10, 6, 4, 8, 7};
    // The offset of 2 puts id -2 in the first slot: id 0 reads slot 2 and gives 9, id 9 reads the
    // last slot and gives 7.
    return juce::isPositiveAndBelow (id + 2, (int)std::size (indexes)) ? indexes[id + 2] : 0;
}

const juce::String& SamplePackColumn::getTableName()
{
    static const juce::String table ("samplePackColumns");
    return table;
}

const juce::String& SamplePackColumn::getCreateStatement()
{
    static const juce::String statement =
        "CREATE TABLE " + getTableName() +
        " (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,sampleSessionId integer NOT NULL,columnNo integer "
        "NOT "
        "NULL,level double DEFAULT(1.0),effectXParam double DEFAULT(0.5),effectYParam double "
        "DEFAULT(0.5),effectId integer DEFAULT(0),effectLockParam integer DEFAULT(0),filter double "
        "DEFAULT(0.5),eqBass double DEFAULT(0.5),eqMid double DEFAULT(0.5),eqTreb double DEFAULT(0.5),isMute "
        "integer DEFAULT(0),isSolo integer DEFAULT(0),colorId integer "
        "DEFAULT(-1),UNIQUE(sampleSessionId,columnNo),FOREIGN KEY (sampleSessionId) REFERENCES "
        "sampleSessions (id) "
        "ON DELETE CASCADE,FOREIGN KEY (effectId) REFERENCES effects (id));";
    return statement;
}

SqlStatements SamplePackColumn::getUpgradeStatements (int oldVersion)
{
    const auto& t = getTableName();
    SqlStatements statements;
    if (oldVersion == 0)
    {
        statements.push_back ({"ALTER table " + t + " ADD COLUMN isMute integer DEFAULT(0);", {}});
        statements.push_back ({"ALTER table " + t + " ADD COLUMN isSolo integer DEFAULT(0);", {}});
    }
    if (oldVersion <= 9)
    {
        statements.push_back ({"ALTER TABLE " + t + " ADD sampleSessionId integer", {}});
        statements.push_back ({"ALTER TABLE " + t + " ADD colorId integer DEFAULT(-1)", {}});
    }
    return statements;
}

// Rebuilds the table because SQLite cannot add the UNIQUE and foreign key constraints to an
// existing one. It must follow getUpgradeStatements, which adds columns named in the copy, and
// each row needs its sampleSessionId filled by then, since the new table rejects null.
SqlStatements SamplePackColumn::getLateUpgradeStatements (int oldVersion)
{
    if (oldVersion > 9)
        return {};
    const auto& t = getTableName();
    const juce::String columns ("id, sampleSessionId, columnNo, level, effectXParam, effectYParam, effectId, "
                                "effectLockParam, filter, eqBass, eqMid, eqTreb, isMute, isSolo, colorId");
    return {{"ALTER TABLE " + t + " RENAME TO " + t + "_old;", {}},
            {getCreateStatement(), {}},
            {"INSERT INTO " + t + "(" + columns + ") SELECT " + columns + " FROM " + t + "_old;", {}},
            {"DROP TABLE " + t + "_old;", {}}};
}

} // namespace samples
