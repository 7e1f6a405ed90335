#include "engine/graph/AsyncCreateFullReader.h"

#include "engine/graph/FfmpegAudioFormat.h"
#include "engine/graph/MediaReaderFactory.h"
#include "audio/DecoratedAudioSubsectionReader.h"
#include "audio/ExtendedStreamedAudioFormatReader.h"
#include "audio/FlacFramesOnDisk.h"
#include "audio/ImageAudioFormat.h"
#include "audio/MediaFormatTrasher.h"
#include "audio/SilentAudioReader.h"
#include "audio/WavDataChunk.h"

#include <algorithm>

namespace torvane_engine
{

juce::AudioFormatReader* AsyncCreateFullReader::openPreferred (const juce::File& file)
{
    auto& ffmpeg = factory.getFfmpegFormat();

    if (ffmpeg.canHandleFile (file))
        if (auto stream = file.createInputStream())
            if (auto* reader = ffmpeg.createReaderFor (stream.release(), true))
                return reader;

    auto& image = factory.getImageFormat();

    if (image.canHandleFile (file))
        if (auto stream = file.createInputStream())
        {
            // The picture's silence is made lengthMs seconds long, so that a slice of it always fits.
            return request.lengthMs > 0.0
                       ? brio::ImageAudioFormat::createImageReader (stream.release(), request.lengthMs)
                       : image.createReaderFor (stream.release(), true);
        }

    return nullptr;
}

juce::AudioFormatReader* AsyncCreateFullReader::cutSlice (juce::AudioFormatReader* reader)
{
    const auto startFrame = static_cast<juce::int64> (reader->sampleRate * request.startMs / 1000.0);
    const auto frames = static_cast<juce::int64> (reader->sampleRate * request.lengthMs / 1000.0);

    if (frames <= 0 || startFrame + frames > reader->lengthInSamples)
        return reader; // a slice past the end: the whole reader

    auto* shared = dynamic_cast<brio::ExtendedAudioFormatReader*> (reader);

    if (shared == nullptr)
    {
        // Registered under the bare path for later slices; a whole-file request then gets it too.
        auto* own = new brio::ExtendedStreamedAudioFormatReader (reader, true);
        shared = own;

        if (!brio::MediaFormatTrasher::getInstance()->addReader (request.path, shared))
            delete own;
    }

    return new brio::DecoratedAudioSubsectionReader (shared, startFrame, frames);
}

juce::AudioFormatReader* AsyncCreateFullReader::createReader (juce::InputStream* stream)
{
    auto* registry = brio::MediaFormatTrasher::getInstance();
    const auto key = MediaReaderFactory::makeReaderKey (request.path, request.startMs, request.lengthMs);

    if (auto* registered = registry->findReader (key))
    {
        delete stream;
        return registered;
    }

    if (isStopRequested())
    {
        delete stream;
        error = kUserCanceled;
        return nullptr;
    }

    juce::Thread::sleep (1);

    if (stream != nullptr)
    {
        auto* reader = factory.getFfmpegFormat().createReaderFor (stream, true);

        if (reader == nullptr)
            error = MediaReaderFactory::kUnknownFormat;

        return reader;
    }

    const bool local = request.path.startsWithChar ('/') || request.path.startsWithChar ('~');
    const auto file =
        local && juce::File (request.path).existsAsFile() ? juce::File (request.path) : juce::File();

    juce::AudioFormatReader* reader = request.preferVideoFormats ? openPreferred (file) : nullptr;

    if (reader == nullptr && !request.realMedia)
        reader = new brio::SilentAudioReader (request.lengthMs);

    juce::Thread::sleep (1);

    if (isStopRequested())
    {
        dispose (reader);
        error = kUserCanceled;
        return nullptr;
    }

    if (request.startMs >= 0.0)
        if (auto* whole = registry->findReader (request.path))
        {
            dispose (reader);
            reader = whole;
        }

    if (reader == nullptr && file != juce::File())
    {
        reader = factory.getFormatManager().createReaderFor (file);
        // A WAV, AIFF or FLAC file cut short (a download, a copy) still claims the samples it lost: it is
        // as long as the frames it holds, not hours of silence after them.
        if (reader != nullptr)
        {
            const auto& format = reader->getFormatName();
            const auto frames = format == "WAV file" || format == "AIFF file" ? brio::wholeFramesOnDisk (file)
                                : format == "FLAC file"                       ? brio::flacFramesOnDisk (file)
                                                                              : std::nullopt;
            if (frames.has_value())
                reader->lengthInSamples = std::min (reader->lengthInSamples, *frames);
        }
    }

    juce::Thread::sleep (1);

    if (isStopRequested())
    {
        dispose (reader);
        error = kUserCanceled;
        return nullptr;
    }

    // A header naming a rate no media has is damaged: played, a rate of gigahertz would have a pad
    // resample millions of frames a block and hold gigabytes for them.
    if (reader == nullptr || reader->lengthInSamples <= 0 || !(reader->sampleRate >= 1.0) ||
        reader->sampleRate > MediaReaderFactory::kMaxMediaSampleRate)
    {
        dispose (reader);
        error = MediaReaderFactory::kUnknownFormat;
        return nullptr;
    }

    if (request.startMs >= 0.0 && request.lengthMs > 0.0 && request.realMedia)
        return cutSlice (reader);

    return reader;
}

} // namespace torvane_engine
