/*
 * Keeps one grid row in step with its object and carries removals and copies down to the grid's
 * pads. Values come in from the database handle through loadFromRow() and loadValues(), and go out
 * as a row or as an archive entry. Removal runs from the pads up to the row inside a transaction,
 * while copying runs the other way, since the pads need the new grid's id.
 */
#include "library/SampleGrid.h"

#include "library/LookupElement.h"
#include "library/SamplePad.h"

namespace samples
{

SampleGrid::SampleGrid (Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
{
    // Virtual calls made while the base constructor runs do not reach this class, so the handle is
    // attached here, once the members exist.
    attachToItem (handle);
}

SampleGrid::~SampleGrid()
{
    flushPendingSave();
}

void SampleGrid::loadFromRow()
{
    if (auto handle = getItem())
        loadValues (handle->values, false);
}

void SampleGrid::loadValues (const juce::NamedValueSet& values, bool save)
{
    loadColumns<SampleGrid> (values);
    if (save)
        scheduleSave (-1);
}

juce::NamedValueSet SampleGrid::toRowValues() const
{
    return columnValues<SampleGrid>();
}

juce::NamedValueSet SampleGrid::toArchiveValues() const
{
    juce::NamedValueSet v;
    v.set ("grid_type", gridType);
    return v;
}

bool SampleGrid::remove()
{
    return removeWithContents (true, true);
}

bool SampleGrid::removeWithContents (bool deleteUnusedTracks, bool deleteTrackFiles)
{
    auto* database = getDatabase();
    if (database == nullptr)
        return false;
    database->beginTransaction (true);
    auto ok = true;
    // The assignment inside the condition keeps the result of the last pad, so the first failure
    // ends the loop with ok false.
    for (auto* row : database->getSamplePadItems (getId()))
        if (!(ok = SamplePad (row).removeWithTracks (deleteUnusedTracks, deleteTrackFiles)))
            break;
    // The base version is named explicitly: a plain remove() would come back into this method.
    ok = ok && CollectionGenericElement::remove();
    return database->endTransaction (ok);
}

juce::int64 SampleGrid::duplicate (const juce::NamedValueSet& overrides)
{
    const auto newId = insertCopy (toRowValues(), overrides);
    if (newId < 0)
        return -1;
    auto* database = getDatabase();
    juce::NamedValueSet intoCopy;
    // This override moves each copied pad to the new grid: copying grid 5 as 12 reads the pads of
    // 5 and inserts them with sampleGridId 12.
    intoCopy.set ("sampleGridId", newId);
    for (auto* row : database->getSamplePadItems (getId()))
        if (SamplePad (row).duplicate (intoCopy) < 0)
            return -1;
    return newId;
}

const juce::String& SampleGrid::getTableName()
{
    static const juce::String table ("sampleGrids");
    return table;
}

const juce::String& SampleGrid::getCreateStatement()
{
    static const juce::String statement = LookupElement::makeCreateStatement (
        getTableName(), {"id integer PRIMARY KEY NOT NULL,", "sampleSessionId integer NOT NULL,",
                         "gridType integer DEFAULT(0),",
                         "FOREIGN KEY (sampleSessionId) REFERENCES sampleSessions (id) ON DELETE CASCADE"});
    return statement;
}

SqlStatements SampleGrid::getUpgradeStatements (int oldVersion)
{
    // Version 9 gets the whole table, version 10 already has it.
    if (oldVersion <= 9)
        return {{getCreateStatement(), {}}};
    return {};
}

} // namespace samples
