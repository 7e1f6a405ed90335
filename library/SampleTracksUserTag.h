#pragma once

#include "library/CollectionGenericElement.h"
#include "library/SqlStatement.h"

namespace samples
{

/** A user tag given to a track, a row of the link table "sampleTracksUserTags"; read, never written. */
class SampleTracksUserTag : public CollectionGenericElement
{
public:
    /** Follows the handle (may be null) and loads it at once. */
    explicit SampleTracksUserTag (Database::DatabaseItem::Ptr item);

    /** Flushes a pending save (which writes nothing). */
    ~SampleTracksUserTag() override;

    /** sampleId and tagId from the row; 0 when absent. */
    void loadFromRow() override;

    /** The track's id. */
    juce::int64 sampleId = 0;
    /** The tag's id. */
    juce::int64 tagId = 0;

    /** The columns the object reads (it writes none). */
    static constexpr auto columns()
    {
        return std::tuple{column ("sampleId", &SampleTracksUserTag::sampleId, {.readOnly = true}),
                          column ("tagId", &SampleTracksUserTag::tagId, {.readOnly = true})};
    }

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement. */
    static const juce::String& getCreateStatement();
    /** The built-in rows: none. */
    static SqlStatements getDefaultRowsStatement() { return {}; }
    /** The first upgrade batch: none. */
    static SqlStatements getUpgradeStatements (int) { return {}; }
    /** The second upgrade batch: none. */
    static SqlStatements getLateUpgradeStatements (int) { return {}; }
};

} // namespace samples
