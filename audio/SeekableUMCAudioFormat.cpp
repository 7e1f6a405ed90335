/*
 * Opens media by building a SeekableUMCReader on the stream and judges the result by its sample
 * rate and length, which stay 0 when opening fails.
 */
#include "audio/SeekableUMCAudioFormat.h"

#include "audio/SeekableUMCReader.h"

namespace media
{

// The six empty extensions make the format claim files without one.
SeekableUMCAudioFormat::SeekableUMCAudioFormat()
    : AudioFormat ("Seekable UMC file", juce::StringArray{".aac", ".m4a", ".mp4", "", "", "", "", "", ""})
{
}

juce::AudioFormatReader* SeekableUMCAudioFormat::createReaderFor (juce::InputStream* stream,
                                                                  bool deleteStreamIfOpeningFails)
{
    if (stream == nullptr)
        return nullptr;

    auto reader = std::make_unique<SeekableUMCReader> (stream);
    if (reader->sampleRate > 0.0 && reader->lengthInSamples > 0)
        return reader.release();

    // The reader's base class deletes its stream on destruction, so it must let go first.
    if (!deleteStreamIfOpeningFails)
        reader->detachStream();
    return nullptr;
}

} // namespace media
