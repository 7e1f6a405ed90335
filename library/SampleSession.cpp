/*
 * Maps one session row to members and back, exports it for an archive, copies or removes it
 * together with its children, and supplies the table's SQL. Loading, saving and copying go through
 * the same column list, so a new column needs an entry there as well as in the SQL. In a removal
 * the grids go before the row, and the file goes last, once the transaction is committed.
 */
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
    // Done in this body and not in the base constructor, where a virtual call would not yet reach
    // this class's loadFromRow.
    attachToItem (handle);
}

SampleSession::~SampleSession()
{
    // Must run here: once this destructor is done the members are gone, and saveToRow of this
    // class can no longer be reached.
    flushPendingSave();
}

void SampleSession::loadFromRow()
{
    if (auto handle = getItem())
        loadColumns<SampleSession> (handle->values);
}

juce::NamedValueSet SampleSession::toRowValues() const
{
    return columnValues<SampleSession>();
}

bool SampleSession::saveToRow()
{
    return updateRow (toRowValues());
}

// The keys are the archive's own and differ from the column names; pack id, default flag and reset
// file are left out.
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
    // The lambda holds its own copy of the path, since it may run after this object is gone. An
    // empty or relative path queues nothing.
    if (ok && file.isNotEmpty() && juce::File::isAbsolutePath (file))
        SamplesFolder::afterCommit (database,
                                    [file]
                                    {
                                        if (SamplesFolder::contains (juce::File (file)))
                                            juce::File (file).deleteFile();
                                    });
    return database->endTransaction (ok);
}

// Copies the members, not the stored row, so values set without saving are part of the copy.
juce::int64 SampleSession::duplicate (const juce::NamedValueSet& overrides)
{
    const auto newId = insertCopy (toRowValues(), overrides);
    if (newId < 0)
        return -1;
    auto* database = getDatabase();

    // Points the child copies at the new session; getId() still names the original, whose children
    // are read below.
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
    // SQLite wants table constraints after the last column, so the optional video columns are
    // added before them.
    s << "FOREIGN KEY (effectId) REFERENCES effects (id),"
      << "FOREIGN KEY (samplePackId) REFERENCES samplePacks (id) ON DELETE CASCADE"
      << ");";
    return s;
}

SqlStatements SampleSession::getUpgradeStatements (int oldVersion)
{
    // Returns at once because the new table already has resetFile: version 9 gets the whole table,
    // 11 only the ALTER, 12 nothing.
    if (oldVersion <= 9)
        return {{getCreateStatement(), {}}};
    if (oldVersion <= 11)
        return {{"ALTER TABLE " + getTableName() + " ADD resetFile text", {}}};
    return {};
}

} // namespace samples
