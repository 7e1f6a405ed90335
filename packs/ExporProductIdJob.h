#pragma once

#include "packs/ArchiveExportJob.h"

namespace torvane_engine
{

/** Exports every pack of a product id into one archive, on a pool thread. */
class ExporProductIdJob : public ArchiveExportJob
{
public:
    /** A job named "ExportProductJob:" and the archive's full path. The caller's thread. */
    ExporProductIdJob (Collection& collection, const juce::File& archive, const juce::String& productId,
                       const ImportRequest& request);

private:
    bool writeArchive (Collection& owner, ImportRequest& jobRequest) override;

    juce::String productId;
};

} // namespace torvane_engine
