/*
 * Describes the MP3 format to JUCE and opens streams with an Mpg123MP3Reader, whose sample rate
 * after construction tells createReaderFor whether opening succeeded and so who owns the stream
 * afterwards.
 */
#include "audio/MP3AudioFormatMPG123.h"

#include "audio/Mpg123MP3Reader.h"

#include <memory>

namespace brio
{

MP3AudioFormatMPG123::MP3AudioFormatMPG123() : juce::AudioFormat (formatName, ".mp3") {}

MP3AudioFormatMPG123::~MP3AudioFormatMPG123() = default;

juce::Array<int> MP3AudioFormatMPG123::getPossibleSampleRates()
{
    return {22050, 32000, 44100, 48000};
}

juce::Array<int> MP3AudioFormatMPG123::getPossibleBitDepths()
{
    return {16};
}

bool MP3AudioFormatMPG123::canDoStereo()
{
    return true;
}

bool MP3AudioFormatMPG123::canDoMono()
{
    return true;
}

bool MP3AudioFormatMPG123::isCompressed()
{
    return true;
}

juce::AudioFormatReader* MP3AudioFormatMPG123::createReaderFor (juce::InputStream* sourceStream,
                                                                bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;

    auto reader = std::make_unique<Mpg123MP3Reader> (sourceStream);

    // A sample rate still at 0 marks a stream the reader could not open.
    if (reader->sampleRate != 0.0)
        return reader.release();

    // The failed reader is deleted on return and takes its stream with it, so a stream the caller
    // keeps must be detached first.
    if (!deleteStreamIfOpeningFails)
        reader->detachStream();

    return nullptr;
}

juce::AudioFormatWriter* MP3AudioFormatMPG123::createWriterFor (juce::OutputStream*, double, unsigned int,
                                                                int, const juce::StringPairArray&, int)
{
    return nullptr;
}

} // namespace brio
