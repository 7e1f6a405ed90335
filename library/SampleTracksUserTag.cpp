/*
 * Maps one row linking a sample to a user tag, loaded on construction, and supplies the SQL that
 * creates its table.
 */
#include "library/SampleTracksUserTag.h"

#include "library/LookupElement.h"

namespace samples
{

SampleTracksUserTag::SampleTracksUserTag (Database::DatabaseItem::Ptr handle)
    : CollectionGenericElement (handle)
{
    attachToItem (handle);
}

SampleTracksUserTag::~SampleTracksUserTag()
{
    // Done here because this class's fields are already gone when the base destructor runs.
    flushPendingSave();
}

void SampleTracksUserTag::loadFromRow()
{
    loadColumns<SampleTracksUserTag> (rowValues());
}

const juce::String& SampleTracksUserTag::getTableName()
{
    static const juce::String name ("sampleTracksUserTags");
    return name;
}

const juce::String& SampleTracksUserTag::getCreateStatement()
{
    // UNIQUE refuses a second row with the same two non-null ids.
    static const juce::String statement = LookupElement::makeCreateStatement (
        getTableName(), {"id integer PRIMARY KEY AUTOINCREMENT NOT NULL,", "sampleId integer,",
                         "tagId integer,", "UNIQUE(sampleId,tagId)"});
    return statement;
}

} // namespace samples
