/*
 * Works out what an import needs to know about one media file, in two steps that share the member
 * fields. classify sets the kind, mostly from the file name and, in the video edition, from
 * whether a thumbnail can be extracted. readMedia then measures the file with an audio reader, or
 * falls back to values chosen by that kind. The order matters, because the fallback has nothing to
 * go on while the kind is still kInvalid.
 */
#include "packs/ImportAnalyser.h"

#include "packs/ImportFilters.h"

#include "audio/ExtendedAudioFormatReader.h"
#include "engine/graph/MediaReaderFactory.h"
#include "engine/import/ImportSession.h"
#include "engine/import/TempoEstimate.h"
#include "engine/pads/Sequencer.h"
#include "engine/session/Video.h"
#include "library/LibraryEnvironment.h"

#include <cmath>
#include <memory>

namespace torvane_engine
{

namespace
{
    /** Gives a reader back: the registry's shared readers to the registry, any other deleted. */
    struct AnalysedReaderRelease
    {
        void operator() (juce::AudioFormatReader* reader) const
        {
            // The reader's dynamic type decides who frees it. The unique_ptr doesn't call this for
            // a null reader.
            if (dynamic_cast<brio::ExtendedAudioFormatReader*> (reader) != nullptr)
                MediaReaderFactory::releaseReader (reader);
            else
                delete reader;
        }
    };

    // A path that isn't absolute becomes an empty File, which the callers test for before reading.
    juce::File analysedFile (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }
} // namespace

ImportAnalyser::ImportAnalyser (const juce::String& filePath, MediaReaderFactory* readerFactory)
    : path (filePath), factory (readerFactory)
{
}

bool ImportAnalyser::analyse()
{
    classify();
    const auto read = readMedia();
    analysed = true;
    return read;
}

bool ImportAnalyser::classify()
{
    const auto file = analysedFile (path);

    // Outside the video edition the name alone decides, and the thumbnail and picture size keep
    // their defaults.
    if (!samples::LibraryEnvironment::isVideoEdition())
    {
        mediaType = ImportFilters::sequence().isFileSuitable (file) ? kSequence : kAudio;
        return true;
    }

    mediaType = kInvalid;
    if (ImportFilters::generator().isFileSuitable (file))
        mediaType = kGenerator;
    if (ImportFilters::picture().isFileSuitable (file))
        mediaType = kPicture;

    auto* session = ImportSession::getExistingInstance();
    auto* video = session != nullptr ? session->getVideo() : nullptr;
    thumbnail = video != nullptr && file != juce::File() ? video->extractImage (file, -1.0) : juce::Image();

    if (mediaType == kGenerator)
    {
        videoWidth = videoHeight = -1;
    }
    else if (thumbnail.isValid())
    {
        // Only a file no filter has claimed becomes a video; a picture keeps its kind and just
        // gains its size.
        if (mediaType == kInvalid)
            mediaType = kVideo;
        videoWidth = thumbnail.getWidth();
        videoHeight = thumbnail.getHeight();
    }
    else
    {
        // Reached whenever there is no thumbnail, including when no session or video object
        // exists, so a file matched as a picture ends up as kAudio here too.
        mediaType = kAudio;
        videoWidth = videoHeight = 0;
    }

    return true;
}

bool ImportAnalyser::readMedia()
{
    return readWithReader() || readWithoutReader();
}

bool ImportAnalyser::readWithReader()
{
    const auto file = analysedFile (path);
    if (file == juce::File())
        return false;

    auto* readers = factory != nullptr ? factory : MediaReaderFactory::getInstance();
    if (readers == nullptr)
        return false;

    // The deleter gives the reader back on each return below.
    const std::unique_ptr<juce::AudioFormatReader, AnalysedReaderRelease> reader (
        readers->createReaderForFile (file, false));

    // A reader without a rate or length describes nothing: the file is read as if it had none.
    if (reader == nullptr || reader->lengthInSamples <= 0 || !(reader->sampleRate > 0.0))
        return false;

    // For example, 88200 samples at 44100 Hz last 2.0 seconds.
    const auto seconds = static_cast<double> (reader->lengthInSamples) / reader->sampleRate;
    if (!std::isfinite (seconds))
        return false;

    silent = false;
    duration = seconds;
    bpm = 0.0;

    auto* session = ImportSession::getExistingInstance();
    // Without a session the pack tempo is passed as 0.0.
    TempoEstimate::estimate (bpm, beats, duration, session != nullptr ? session->getPackBpm() : 0.0);

    // The reader succeeded, but images and generators still report -1, the mark for no tempo. A
    // single beat resets the tempo to 0.0 instead.
    if (ImportFilters::imageOrGenerator().isFileSuitable (file))
        bpm = -1.0;
    else if (beats == 1)
        bpm = 0.0;

    return true;
}

bool ImportAnalyser::readWithoutReader()
{
    switch (mediaType)
    {
    case kVideo:
    case kPicture:
        // The values agree with each other: 4 beats at 120 bpm last 2.0 seconds.
        duration = 2.0;
        bpm = 120.0;
        beats = 4;
        silent = true;
        return true;

    case kLive:
    case kGenerator:
        duration = 2.0;
        bpm = -1.0;
        beats = 4;
        silent = true;
        return true;

    case kSequence:
    {
        const auto file = analysedFile (path);
        const auto sequence = file != juce::File() ? Sequencer::readMidiFile (file) : nullptr;
        if (sequence == nullptr)
            return false;

        const auto counted = std::nearbyint (sequence->length / Sequencer::kTicksPerBeat);
        // The negated test also refuses NaN, and the upper limit keeps the cast to int in range.
        if (!(counted >= 1.0) || counted > 1.0e9)
            return false;

        beats = static_cast<int> (counted);
        bpm = -1.0;
        // Half a second per beat: a quotient of 7.6 rounds to 8 beats and gives 4.0 seconds, while
        // the tempo stays marked as none.
        duration = beats * 0.5;
        return true;
    }

    default:
        return false;
    }
}

} // namespace torvane_engine
