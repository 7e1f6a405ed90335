#pragma once

#include "library/CollectionGenericElement.h"
#include "library/SqlStatement.h"

namespace samples
{

/** A grid of a session, a row of the table "sampleGrids" (type 0 the main grid, 1 the drum grid); it
    cascades copies and removals to its pads. Written only when inserted. */
class SampleGrid : public CollectionGenericElement
{
public:
    /** Follows the handle and loads it at once. */
    explicit SampleGrid (Database::DatabaseItem::Ptr item);

    /** Flushes a pending save (which writes nothing). */
    ~SampleGrid() override;

    /** Reads sampleSessionId and gridType. */
    void loadFromRow() override;

    /** Applies a value set; with save the deferred save restarts (which writes nothing). */
    void loadValues (const juce::NamedValueSet& values, bool save);

    /** sampleSessionId and gridType. */
    juce::NamedValueSet toRowValues() const;

    /** The single entry "grid_type". */
    juce::NamedValueSet toArchiveValues() const;

    /** removeWithContents (true, true). */
    bool remove() override;

    /** Removes the grid's pads (with their unused tracks when asked), then the grid's row, in one
        transaction level: false, with the whole transaction rolled back, at the first failure. */
    bool removeWithContents (bool deleteUnusedTracks, bool deleteTrackFiles);

    /** Inserts a copy with the overrides and copies the pads into it; the new id, or -1. */
    juce::int64 duplicate (const juce::NamedValueSet& overrides) override;

    /** The grid type. */
    int getGridType() const noexcept { return gridType; }
    /** Sets the grid type in the object (the row is not written). */
    void setGridType (int v, bool) { gridType = v; }
    /** The session. */
    juce::int64 getSampleSessionId() const noexcept { return sampleSessionId; }
    /** Sets the session in the object (the row is not written). */
    void setSampleSessionId (juce::int64 v, bool) { sampleSessionId = v; }

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement. */
    static const juce::String& getCreateStatement();
    /** None. */
    static SqlStatements getDefaultRowsStatement() { return {}; }
    /** The table itself for versions 9 and older. */
    static SqlStatements getUpgradeStatements (int oldVersion);
    /** None. */
    static SqlStatements getLateUpgradeStatements (int) { return {}; }

private:
    int gridType = 0;
    juce::int64 sampleSessionId = 0;

public:
    /** The columns of "sampleGrids" in their written order (never id). */
    static constexpr auto columns()
    {
        return std::tuple{column ("sampleSessionId", &SampleGrid::sampleSessionId),
                          column ("gridType", &SampleGrid::gridType)};
    }
};

} // namespace samples
