/*
 * Hands the request, the archive and the stored product id to the exportProductArchive callback,
 * looked up when the archive is written.
 */
#include "packs/ExporProductIdJob.h"

#include "packs/Collection.h"

namespace torvane_engine
{

ExporProductIdJob::ExporProductIdJob (Collection& owner, const juce::File& archiveFile,
                                      const juce::String& id, const ImportRequest& original)
    : ArchiveExportJob ("ExportProductJob:", owner, archiveFile, original), productId (id)
{
}

bool ExporProductIdJob::writeArchive (Collection& owner, ImportRequest& jobRequest)
{
    const auto& write = owner.getReaders().exportProductArchive;
    // The first operand guards the call: with no callback set the result is false.
    return write && write (jobRequest, getArchive(), productId);
}

} // namespace torvane_engine
