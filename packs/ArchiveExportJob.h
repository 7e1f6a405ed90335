#pragma once

#include "engine/import/ImportRequest.h"

#include <juce_core/juce_core.h>

namespace torvane_engine
{

class Collection;

/** What the two export jobs share: the archive, the job's own copy of the request, the progress text and
    the final report. Each writes its archive in `writeArchive`. */
class ArchiveExportJob : public juce::ThreadPoolJob
{
public:
    /** Reports "Exporting " and the archive's name, writes the archive, reports the ignored files. Pool
        thread. */
    JobStatus runJob() override;

    /** The archive written. */
    const juce::File& getArchive() const noexcept { return archive; }

    /** The job's copy of the request. */
    const ImportRequest& getRequest() const noexcept { return request; }

protected:
    /** A job named the prefix followed by the archive's full path. The caller's thread. */
    ArchiveExportJob (const juce::String& namePrefix, Collection& collection, const juce::File& archive,
                      const ImportRequest& request);

    /** Writes the archive through the Collection's readers; true when written. Pool thread. */
    virtual bool writeArchive (Collection& owner, ImportRequest& jobRequest) = 0;

private:
    Collection& collection;
    juce::File archive;
    ImportRequest request;
};

} // namespace torvane_engine
