#include "engine/graph/FfmpegAudioFormat.h"

#include "audio/SeekableUMCReader.h"

#include <memory>

namespace ffmpegutils
{

FfmpegAudioFormat::FfmpegAudioFormat()
    : juce::AudioFormat (kFormatName,
                         juce::StringArray{".mp3", ".aac", ".m4a", ".mp4", ".mov", ".avi", ".mkv", ".webm"})
{
}

FfmpegAudioFormat::~FfmpegAudioFormat() = default;

juce::Array<int> FfmpegAudioFormat::getPossibleSampleRates()
{
    return {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000};
}

juce::Array<int> FfmpegAudioFormat::getPossibleBitDepths()
{
    return {16};
}

juce::AudioFormatReader* FfmpegAudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                             bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;

    auto reader = std::make_unique<media::SeekableUMCReader> (sourceStream, kFormatName, kContainers);

    if (reader->sampleRate > 0.0 && reader->lengthInSamples > 0 && reader->numChannels > 0)
        return reader.release();

    reader->detachStream();
    reader.reset();

    if (deleteStreamIfOpeningFails)
        delete sourceStream;

    return nullptr;
}

juce::AudioFormatWriter* FfmpegAudioFormat::createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                             const juce::StringPairArray&, int)
{
    return nullptr;
}

} // namespace ffmpegutils
