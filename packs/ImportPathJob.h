#pragma once

#include "engine/import/ImportRequest.h"

#include <juce_core/juce_core.h>

namespace torvane_engine
{

class Collection;

/** Imports the paths of an import text, one after another, on a pool thread; then reports the files refused
    for their length and loads the produced pack or places the imported files on pads. */
class ImportPathJob : public juce::ThreadPoolJob
{
public:
    /** A job over the text (paths separated by "|") with its own copy of the request, whose `job` is this
        job. The caller's thread. */
    ImportPathJob (Collection& collection, const juce::String& paths, const ImportRequest& request);

    /** Walks the paths. Pool thread. */
    JobStatus runJob() override;

    /** The job's copy of the request. */
    const ImportRequest& getRequest() const noexcept { return request; }

private:
    Collection& collection;
    juce::String paths;
    ImportRequest request;
};

} // namespace torvane_engine
