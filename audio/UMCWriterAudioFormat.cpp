/*
 * Builds a compressed-audio writer from a quality index and settles who owns the stream
 * afterwards: the returned writer on success, the caller on failure.
 */
#include "audio/UMCWriterAudioFormat.h"

#include "audio/UMCWriter.h"

namespace media
{

juce::AudioFormatWriter* UMCWriterAudioFormat::createWriterFor (juce::OutputStream* stream, double sampleRate,
                                                                unsigned int numberOfChannels,
                                                                int bitsPerSample,
                                                                const juce::StringPairArray&,
                                                                int qualityIndex)
{
    if (stream == nullptr)
        return nullptr;

    const auto options = getQualityOptions();
    const auto option =
        juce::isPositiveAndBelow (qualityIndex, options.size()) ? options[qualityIndex] : juce::String();
    // An option that starts with "192" gives 192 * 1000 = 192000 b/s.
    const int bitRate = option.getIntValue() * 1000;

    auto writer = std::make_unique<UMCWriter> (getFormatName(), stream, static_cast<int> (numberOfChannels),
                                               bitsPerSample, bitRate, sampleRate);
    if (!writer->isReady())
    {
        // Must come before the unique_ptr destroys the writer, which would otherwise delete a
        // stream the caller still owns.
        writer->releaseStream();
        return nullptr;
    }
    return writer.release();
}

} // namespace media
