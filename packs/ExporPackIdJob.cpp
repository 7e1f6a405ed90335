/*
 * Hands the request, the archive and the stored pack id to the exportPackArchive callback found
 * among the collection's readers.
 */
#include "packs/ExporPackIdJob.h"

#include "packs/Collection.h"

namespace torvane_engine
{

ExporPackIdJob::ExporPackIdJob (Collection& owner, const juce::File& archiveFile, juce::int64 id,
                                const ImportRequest& original)
    : ArchiveExportJob ("ExportPackJob:", owner, archiveFile, original), packId (id)
{
}

bool ExporPackIdJob::writeArchive (Collection& owner, ImportRequest& jobRequest)
{
    const auto& write = owner.getReaders().exportPackArchive;
    // With no callback set the job reports false instead of calling an empty function.
    return write && write (jobRequest, getArchive(), packId);
}

} // namespace torvane_engine
