#include "library/SamplePackColumn.h"

#include "library/Collection.h"
#include "library/Effect.h"

namespace samples
{

SamplePackColumn::SamplePackColumn (Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
{
    attachToItem (handle);
}

SamplePackColumn::~SamplePackColumn()
{
    flushPendingSave();
}

void SamplePackColumn::loadFromRow()
{
    if (auto handle = getItem())
        loadValues (handle->values, false);
}

void SamplePackColumn::loadValues (const juce::NamedValueSet& values, bool save)
{
    auto integer = [&values] (const char* c)
    { return static_cast<juce::int64> (values[juce::Identifier (c)]); };
    auto number = [&values] (const char* c) { return static_cast<double> (values[juce::Identifier (c)]); };
    auto take = [this] (const char* c, auto& member, auto value)
    {
        if (mayLoad (c))
            member = value;
    };
    take ("sampleSessionId", sampleSessionId, integer ("sampleSessionId"));
    take ("columnNo", columnNo, (int)integer ("columnNo"));
    take ("level", level, number ("level"));
    take ("effectXParam", effectXParam, number ("effectXParam"));
    take ("effectYParam", effectYParam, number ("effectYParam"));
    take ("effectId", effectId, (int)integer ("effectId"));
    take ("effectLockParam", effectLockParam, integer ("effectLockParam") == 1);
    take ("filter", filter, number ("filter"));
    take ("eqBass", eqBass, number ("eqBass"));
    take ("eqMid", eqMid, number ("eqMid"));
    take ("eqTreb", eqTreb, number ("eqTreb"));
    take ("isMute", mute, integer ("isMute") != 0);
    take ("isSolo", solo, integer ("isSolo") != 0);
    take ("colorId", colorId, (int)integer ("colorId"));
    if (save)
        scheduleSave (-1);
}

juce::NamedValueSet SamplePackColumn::toRowValues() const
{
    juce::NamedValueSet v;
    v.set ("sampleSessionId", sampleSessionId);
    v.set ("columnNo", columnNo);
    v.set ("level", level);
    v.set ("effectXParam", effectXParam);
    v.set ("effectYParam", effectYParam);
    v.set ("effectId", effectId);
    v.set ("effectLockParam", effectLockParam ? 1 : 0);
    v.set ("filter", filter);
    v.set ("eqBass", eqBass);
    v.set ("eqMid", eqMid);
    v.set ("eqTreb", eqTreb);
    v.set ("isMute", mute);
    v.set ("isSolo", solo);
    v.set ("colorId", colorId);
    return v;
}

bool SamplePackColumn::saveToRow()
{
    return updateRow (toRowValues());
}

juce::int64 SamplePackColumn::duplicate (const juce::NamedValueSet& overrides)
{
    return insertCopy (toRowValues(), overrides);
}

juce::NamedValueSet SamplePackColumn::toArchiveValues() const
{
    auto* collection = Collection::getInstance();
    const auto effectName = collection != nullptr ? collection->getEffectName (effectId) : juce::String();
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
