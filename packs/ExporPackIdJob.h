#pragma once

#include "packs/ArchiveExportJob.h"

namespace torvane_engine
{

/** Exports one pack into an archive, on a pool thread. */
class ExporPackIdJob : public ArchiveExportJob
{
public:
    /** A job named "ExportPackJob:" and the archive's full path. The caller's thread. */
    ExporPackIdJob (Collection& collection, const juce::File& archive, juce::int64 packId,
                    const ImportRequest& request);

private:
    bool writeArchive (Collection& owner, ImportRequest& jobRequest) override;

    juce::int64 packId;
};

} // namespace torvane_engine
