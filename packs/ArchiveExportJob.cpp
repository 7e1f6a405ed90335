/*
 * Works on a copy of the request, so the caller's own stays unchanged while the derived job writes
 * the archive.
 */
#include "packs/ArchiveExportJob.h"

namespace torvane_engine
{

ArchiveExportJob::ArchiveExportJob (const juce::String& namePrefix, Collection& owner, const juce::File& file,
                                    const ImportRequest& original)
    : juce::ThreadPoolJob (namePrefix + file.getFullPathName()), collection (owner), archive (file),
      request (original)
{
    request.job = this;
}

juce::ThreadPoolJob::JobStatus ArchiveExportJob::runJob()
{
    request.setProgress (TRANS ("Exporting ") + archive.getFileNameWithoutExtension());
    // The result is not used: the ignored files are reported either way.
    writeArchive (collection, request);
    request.reportIgnoredFiles();
    return jobHasFinished;
}

} // namespace torvane_engine
