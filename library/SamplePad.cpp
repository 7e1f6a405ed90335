/*
 * Binds one pad row to typed members, removes pads together with tracks that have fallen out of
 * use, and supplies the table's SQL. Values travel between row and members through the header's
 * column list, and a deferred save is flushed on destruction. Upgrading takes two stages:
 * getUpgradeStatements adds the columns an old table lacks, then the late stage copies older
 * tables into a newly created one.
 */
#include "library/SamplePad.h"

#include "library/SampleTrack.h"

#include <cmath>

namespace samples
{

SamplePad::SamplePad (Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
{
    attachToItem (handle);
}

SamplePad::~SamplePad()
{
    // Flushed here while the members and this class's saveToRow still exist; a base destructor
    // could reach neither.
    flushPendingSave();
}

void SamplePad::loadFromRow()
{
    if (auto handle = getItem())
        loadValues (handle->values, false);
}

void SamplePad::loadValues (const juce::NamedValueSet& values, bool save)
{
    loadColumns<SamplePad> (values);
    if (save)
        scheduleSave (-1);
}

juce::NamedValueSet SamplePad::toRowValues() const
{
    return columnValues<SamplePad>();
}

bool SamplePad::saveToRow()
{
    return updateRow (toRowValues());
}

bool SamplePad::remove()
{
    return removeWithTracks (true, true);
}

bool SamplePad::removeWithTracks (bool deleteUnusedTracks, bool deleteTrackFiles)
{
    auto* database = getDatabase();
    if (database == nullptr)
        return false;
    const juce::int64 trackIds[] = {sampleTrackId, audioSubstituteSampleTrackId};
    database->beginTransaction (true);
    // The pad's own row goes first, so that it no longer counts as a user when isTrackUsed is
    // asked below.
    auto ok = CollectionGenericElement::remove();
    if (ok && deleteUnusedTracks)
    {
        for (const auto trackId : trackIds)
        {
            // A negative id means no track. A track still in use must stay, because with foreign
            // keys enforced its deletion would cascade to the other pads that play it.
            if (trackId < 0 || database->isTrackUsed (trackId))
                continue;
            // A track whose row is not found is skipped and does not count as a failure.
            if (auto row = database->getSampleTrackItem (trackId);
                row != nullptr && !SampleTrack (row).remove (deleteTrackFiles))
            {
                ok = false;
                // Leaves the loop instead of returning, so that endTransaction still closes the
                // transaction and rolls it back.
                break;
            }
        }
    }
    return database->endTransaction (ok);
}

juce::int64 SamplePad::duplicate (const juce::NamedValueSet& overrides)
{
    // The members still hold this pad's grid, column and row, so the overrides must change at
    // least one of them or the UNIQUE constraint refuses the copy.
    return insertCopy (toRowValues(), overrides);
}

float SamplePad::archiveRepeat (float value)
{
    static const float lengths[] = {-1.0f, 0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f};
    const auto scaled = value * 10.0f;
    // NaN is tested first and the float is clamped before the cast, because converting NaN or an
    // out-of-range float to int is undefined. The cast truncates: 0.35 gives 3.5, then k = 3 and a
    // length of 0.25; 1.0 gives 10, which is limited to 9 and yields 16.
    const auto k = std::isnan (scaled) ? 0 : juce::jlimit (0, 9, (int)juce::jlimit (-1.0f, 10.0f, scaled));
    return lengths[k];
}

juce::NamedValueSet SamplePad::toArchiveValues() const
{
    // Track, grid and substitute track ids are left out, as is the legacy colour. Repeat is
    // written as a length instead of the raw setting, and the generator state as its unparsed
    // text.
    juce::NamedValueSet v;
    v.set ("col", columnNo);
    v.set ("line", rowNo);
    v.set ("gain", gain);
    v.set ("playMode", playModeId);
    v.set ("quantize", quantize);
    v.set ("reverse", reverse);
    v.set ("pan", pan);
    v.set ("pitch", pitch);
    v.set ("repeat", (double)archiveRepeat (repeat));
    v.set ("timeStretch", timeStretch);
    v.set ("tempoFollow", tempoFollow);
    v.set ("speedFactor", speedFactor);
    v.set ("muteAudio", muteAudio);
    v.set ("mixerChannel", mixerChannel);
    v.set ("replaySequenceQuantize", replaySequenceQuantize);
    v.set ("generatorState", generatorState);
    return v;
}

juce::var SamplePad::getGeneratorState() const
{
    juce::var parsed;
    if (generatorState.isEmpty() || juce::JSON::parse (generatorState, parsed).failed())
        return {};
    return parsed;
}

const juce::String& SamplePad::getTableName()
{
    static const juce::String table ("samplePads");
    return table;
}

juce::String SamplePad::getCreateStatement (bool withForeignKeys)
{
    juce::String s;
    s << "CREATE TABLE " << getTableName() << " ("
      << "id integer PRIMARY KEY AUTOINCREMENT NOT NULL,"
      << "sampleTrackId integer NOT NULL,"
      << "sampleGridId integer NOT NULL,"
      << "columnNo integer,"
      << "rowNo integer,"
      << "gain double NOT NULL DEFAULT(1),"
      << "playModeId int NOT NULL,"
      << "quantize double DEFAULT(-1),"
      << "repeat double,"
      << "reverse integer,"
      << "pan double DEFAULT(0.5),"
      << "pitch double,"
      << "timeStretch integer DEFAULT(1) NOT NULL,"
      << "tempoFollow integer DEFAULT(1) NOT NULL,"
      << "speedFactor double DEFAULT(1),"
      << "muteAudio integer DEFAULT(0) NOT NULL,"
      << "audioSubstituteSampleTrackId integer DEFAULT(-1),"
      << "mixerChannel integer, "
      << "replaySequenceQuantize double DEFAULT(-1),"
      << "generatorState text,"
      << "UNIQUE(sampleGridId,columnNo,rowNo)";
    // The keys are appended last, as SQLite expects table constraints after all columns. With
    // them, deleting a track or grid deletes its pads, while a play mode in use cannot be deleted.
    if (withForeignKeys)
        s << ",FOREIGN KEY (sampleTrackId) REFERENCES sampleTracks (id) ON DELETE CASCADE,"
          << "FOREIGN KEY (sampleGridId) REFERENCES sampleGrids (id) ON DELETE CASCADE,"
          << "FOREIGN KEY (playModeId) REFERENCES samplePlayMode (id)";
    s << ");";
    return s;
}

SqlStatements SamplePad::getUpgradeStatements (int v)
{
    struct Piece
    {
        const char* text;
        bool applies;
    };
    // Each condition tests the version being upgraded from, so several can apply at once: version
    // 8 gets sampleGridId, mixerChannel, replaySequenceQuantize and generatorState. A NOT NULL
    // column needs a default here, since SQLite has to fill existing rows.
    const Piece pieces[] = {
        {" ADD timeStretch integer DEFAULT(1) NOT NULL", v == 1},
        {" ADD tempoFollow integer DEFAULT(1) NOT NULL", v <= 5},
        {" ADD speedFactor double DEFAULT(1) NOT NULL", v <= 5},
        {" ADD muteAudio integer DEFAULT(0) NOT NULL", v <= 5},
        {" ADD audioSubstituteSampleTrackId integer DEFAULT(-1)", v <= 7},
        {" ADD sampleGridId integer", v <= 9},
        {" ADD mixerChannel integer", v <= 9},
        {" ADD replaySequenceQuantize double DEFAULT(-1)", v <= 9},
        {" ADD generatorState text", v <= 13},
    };
    SqlStatements statements;
    for (const auto& p : pieces)
        if (p.applies)
            statements.push_back ({"ALTER TABLE " + getTableName() + p.text, {}});
    return statements;
}

SqlStatements SamplePad::getRebuildStatements (bool withForeignKeys)
{
    const auto& t = getTableName();
    // Columns are named on both sides of the copy because those added by ALTER TABLE sit in a
    // different order in the old table. Ids are kept, so references to pads stay valid.
    // generatorState is not copied and starts as null in the new table.
    const juce::String columns (
        "id, sampleTrackId, sampleGridId, columnNo, rowNo, mixerChannel, gain, playModeId, "
        "quantize, replaySequenceQuantize, repeat, reverse, pan, pitch, timeStretch, "
        "tempoFollow, speedFactor, muteAudio, audioSubstituteSampleTrackId");
    return {{"ALTER TABLE " + t + " RENAME TO " + t + "_old;", {}},
            {getCreateStatement (withForeignKeys), {}},
            {"INSERT INTO " + t + "(" + columns + ") SELECT " + columns + " FROM " + t + "_old;", {}},
            {"DROP TABLE " + t + "_old;", {}}};
}

SqlStatements SamplePad::getLateUpgradeStatements (int oldVersion)
{
    // Versions 13 and later need no rebuild; for 13 itself, the added generatorState column is
    // enough.
    if (oldVersion <= 9)
        return getRebuildStatements (false);
    if (oldVersion <= 12)
        return getRebuildStatements (true);
    return {};
}

} // namespace samples
