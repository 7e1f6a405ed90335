#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

class Collection;

/** Classifies a track's media again on a pool thread and gives the track a new artwork from its thumbnail
    (pictures, videos, live sources and generators) or none (any other kind). */
class AnalyseTrackJob : public juce::ThreadPoolJob
{
public:
    /** A job for the track row. Any thread. */
    AnalyseTrackJob (Collection& collection, juce::int64 trackId);

    /** Analyses the track. Pool thread. */
    JobStatus runJob() override;

private:
    Collection& collection;
    juce::int64 trackId;
};

} // namespace torvane_engine
