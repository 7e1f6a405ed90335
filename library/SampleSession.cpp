#include "library/SampleSession.h"

#include "library/Collection.h"
#include "library/Effect.h"
#include "library/LibraryEnvironment.h"
#include "library/SampleGrid.h"
#include "library/SamplePackColumn.h"
#include "library/SamplesFolder.h"

namespace samples
{

SampleSession::SampleSession (Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
{
    attachToItem (handle);
}

SampleSession::~SampleSession()
{
    flushPendingSave();
}

void SampleSession::loadFromRow()
{
    auto handle = getItem();
    if (handle == nullptr)
        return;
    const auto& values = handle->values;
    auto take = [this] (const char* c, auto& member, auto value)
    {
        if (mayLoad (c))
            member = value;
    };
    auto integer = [&values] (const char* c)
    { return static_cast<juce::int64> (values[juce::Identifier (c)]); };
    auto number = [&values] (const char* c) { return static_cast<double> (values[juce::Identifier (c)]); };
    take ("isDefault", defaultFlag, integer ("isDefault") == 1);
    take ("samplePackId", samplePackId, integer ("samplePackId"));
    take ("rowCount", rowCount, number ("rowCount"));
    take ("columnCount", columnCount, number ("columnCount"));
    take ("effectId", effectId,
          values.contains ("effectId") && !values["effectId"].isVoid() ? integer ("effectId") : -1);
    take ("effectXParam", effectXParam, number ("effectXParam"));
    take ("effectYParam", effectYParam, number ("effectYParam"));
    take ("effectLockParam", effectLockParam, integer ("effectLockParam") == 1);
    if (LibraryEnvironment::isVideoEdition())
    {
        take ("videoEffectName", videoEffectName, values["videoEffectName"].toString());
        take ("videoEffectLockParam", videoEffectLockParam, integer ("videoEffectLockParam") == 1);
        take ("videoEffectXParam", videoEffectXParam, number ("videoEffectXParam"));
        take ("videoEffectYParam", videoEffectYParam, number ("videoEffectYParam"));
    }
    take ("resetFile", resetFile, values["resetFile"].toString());
}

juce::NamedValueSet SampleSession::toRowValues() const
{
    juce::NamedValueSet v;
    v.set ("samplePackId", samplePackId);
    v.set ("isDefault", defaultFlag ? 1 : 0);
    v.set ("rowCount", rowCount);
    v.set ("columnCount", columnCount);
    if (effectId >= 0)
        v.set ("effectId", effectId);
    v.set ("effectXParam", effectXParam);
    v.set ("effectYParam", effectYParam);
    v.set ("effectLockParam", effectLockParam ? 1 : 0);
    v.set ("resetFile", resetFile);
    if (LibraryEnvironment::isVideoEdition())
    {
        v.set ("videoEffectName", videoEffectName);
        v.set ("videoEffectLockParam", videoEffectLockParam ? 1 : 0);
        v.set ("videoEffectXParam", videoEffectXParam);
        v.set ("videoEffectYParam", videoEffectYParam);
    }
    return v;
}

bool SampleSession::saveToRow()
{
    return updateRow (toRowValues());
}

juce::NamedValueSet SampleSession::toArchiveValues() const
{
    auto* collection = Collection::getInstance();
    juce::NamedValueSet v;
    v.set ("row_number", rowCount);
    v.set ("column_number", columnCount);
    v.set ("effect_name",
           Effect::toLegacyName (collection != nullptr ? collection->getEffectName (effectId) : ""));
    v.set ("effect_x", effectXParam);
    v.set ("effect_y", effectYParam);
    v.set ("effect_lock", effectLockParam);
    if (LibraryEnvironment::isVideoEdition())
    {
        v.set ("video_effect_name", videoEffectName);
        v.set ("video_effect_x", videoEffectXParam);
        v.set ("video_effect_y", videoEffectYParam);
        v.set ("video_effect_lock", videoEffectLockParam);
    }
    return v;
}

bool SampleSession::remove()
{
    return removeWithContents (false, false);
}

bool SampleSession::removeWithContents (bool deleteUnusedTracks, bool deleteTrackFiles)
{
    auto* database = getDatabase();
    if (database == nullptr)
        return false;
    database->beginTransaction (true);
    auto ok = true;
    for (auto* row : database->getSampleGridItems (getId()))
        if (!(ok = SampleGrid (row).removeWithContents (deleteUnusedTracks, deleteTrackFiles)))
            break;
    const auto file = resetFile;
    ok = ok && CollectionGenericElement::remove();
    if (ok && file.isNotEmpty() && juce::File::isAbsolutePath (file))
        SamplesFolder::afterCommit (database,
                                    [file]
                                    {
                                        if (SamplesFolder::contains (juce::File (file)))
                                            juce::File (file).deleteFile();
                                    });
    return database->endTransaction (ok);
}

juce::int64 SampleSession::duplicate (const juce::NamedValueSet& overrides)
{
    const auto newId = insertCopy (toRowValues(), overrides);
    if (newId < 0)
        return -1;
    auto* database = getDatabase();

    juce::NamedValueSet intoCopy;
    intoCopy.set ("sampleSessionId", newId);
    for (auto* row : database->getSampleGridItems (getId()))
        if (SampleGrid (row).duplicate (intoCopy) < 0)
            return -1;
    for (auto* row : database->getSamplePackColumnItems (getId()))
        if (SamplePackColumn (row).duplicate (intoCopy) < 0)
            return -1;
    return newId;
}

const juce::String& SampleSession::getTableName()
{
    static const juce::String table ("sampleSessions");
    return table;
}

juce::String SampleSession::getCreateStatement()
{
    juce::String s;
    s << "CREATE TABLE " << getTableName() << " ("
      << "id integer PRIMARY KEY NOT NULL,"
      << "samplePackId integer NOT NULL,"
      << "isDefault integer DEFAULT(0),"
      << "rowCount integer NOT NULL,"
      << "columnCount integer NOT NULL,"
      << "effectId integer DEFAULT(0),"
      << "effectXParam double DEFAULT(0.5),"
      << "effectYParam double DEFAULT(0.5),"
      << "effectLockParam integer DEFAULT(0),"
      << "resetFile text,";
    if (LibraryEnvironment::isVideoEdition())
        s << "videoEffectName text,"
          << "videoEffectLockParam integer DEFAULT(0),"
          << "videoEffectXParam double DEFAULT(0.5),"
          << "videoEffectYParam double DEFAULT(0.5),";
    s << "FOREIGN KEY (effectId) REFERENCES effects (id),"
      << "FOREIGN KEY (samplePackId) REFERENCES samplePacks (id) ON DELETE CASCADE"
      << ");";
    return s;
}

SqlStatements SampleSession::getUpgradeStatements (int oldVersion)
{
    if (oldVersion <= 9)
        return {{getCreateStatement(), {}}};
    if (oldVersion <= 11)
        return {{"ALTER TABLE " + getTableName() + " ADD resetFile text", {}}};
    return {};
}

} // namespace samples
