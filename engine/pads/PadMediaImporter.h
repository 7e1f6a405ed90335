#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** What an import job is told about where its tracks go. */
struct ImportRequest
{
    /** The kind of pad that receives the tracks, -1 for none. */
    int targetPadKind = -1;
    /** Display column << 16 | row of the first pad that receives a track, -1 for none. */
    int targetPosition = -1;
    /** Whether a pack the import produced is loaded afterwards. */
    bool loadAfterImport = true;
};

/** The library's import and analysis jobs as a pad reaches them. */
class PadMediaImporter
{
public:
    virtual ~PadMediaImporter() = default;

    /** Queues an import of a file or folder. Message thread. */
    virtual void importPath (const juce::String& path, const ImportRequest& request) = 0;

    /** Queues the analysis of a track row; true when queued. Message thread. */
    virtual bool analyseTrack (juce::int64 trackId) = 0;
};

} // namespace torvane_engine
