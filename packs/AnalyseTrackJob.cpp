#include "packs/AnalyseTrackJob.h"

#include "packs/Collection.h"
#include "packs/ImportAnalyser.h"

#include "library/Collection.h"
#include "library/SampleTrack.h"

namespace torvane_engine
{

AnalyseTrackJob::AnalyseTrackJob (Collection& owner, juce::int64 id)
    : juce::ThreadPoolJob ("AnalyseTrackJob:" + juce::String (id)), collection (owner), trackId (id)
{
}

juce::ThreadPoolJob::JobStatus AnalyseTrackJob::runJob()
{
    auto* library = samples::Collection::getInstance();
    auto* database = library != nullptr ? library->getDatabase() : nullptr;
    auto item = database != nullptr ? database->getSampleTrackItem (trackId) : nullptr;

    if (item == nullptr)
        return jobHasFinished;

    // The row object writes when it goes at the end of the run (off the message thread a setter only marks
    // it dirty).
    samples::SampleTrack track (item);
    const auto path = track.getFilePath();
    ImportAnalyser analyser (path);
    analyser.classify();

    switch (analyser.getMediaType())
    {
    case ImportAnalyser::kVideo:
    case ImportAnalyser::kLive:
    case ImportAnalyser::kPicture:
    case ImportAnalyser::kGenerator:
    {
        const auto& store = collection.getReaders().importArtworkImage;
        const auto artworkId = store ? store (analyser.getThumbnail(), path) : juce::String();
        // An artwork that could not be stored leaves the track's as it was; the old files stay.
        if (artworkId.isNotEmpty())
            track.setArtworkId (artworkId, true);
        break;
    }

    default:
        track.setArtworkId ({}, true);
        break;
    }

    return jobHasFinished;
}

} // namespace torvane_engine
