/*
 * Presents a picture's stream as a reader of silence. Both ways of making a reader end in
 * createImageReader, which turns seconds into samples, describes the audio through a temporary
 * model reader and builds the silent reader from it. The stream's bytes are never examined, so its
 * content cannot make opening fail.
 */
#include "audio/ImageAudioFormat.h"

#include "audio/SilentAudioReader.h"

#include <cmath>

namespace brio
{

namespace
{
    constexpr double kPictureRate = 44100.0;

    // Beyond this a length in seconds is not a picture's length.
    constexpr double kMostSeconds = 1.0e9;

    /** The properties a picture reader is built from; never read. */
    class DummyAudioFormatReader : public juce::AudioFormatReader
    {
    public:
        explicit DummyAudioFormatReader (juce::int64 length) : juce::AudioFormatReader (nullptr, {})
        {
            sampleRate = kPictureRate;
            bitsPerSample = 16;
            numChannels = 2;
            usesFloatingPointData = false;
            lengthInSamples = length;
        }

        bool readSamples (int* const*, int, int, juce::int64, int) override { return false; }

        void readMaxLevels (juce::int64, juce::int64, float&, float&, float&, float&) override {}
        using juce::AudioFormatReader::readMaxLevels;
    };

    /** Silence standing for a picture; owns the picture's stream without reading it. */
    class ImageAudioReader : public SilentAudioReader
    {
    public:
        ImageAudioReader (juce::InputStream* stream, const juce::AudioFormatReader& model, juce::int64 length)
            : SilentAudioReader (model, 0, length, ImageAudioFormat::kFormatName)
        {
            // The JUCE base class deletes its input when destroyed, so this assignment is what
            // passes ownership of the stream to the reader.
            input = stream;
        }
    };
} // namespace

ImageAudioFormat::ImageAudioFormat()
    : juce::AudioFormat (kFormatName, juce::StringArray ({".jpg", ".jpeg", ".png", ".bmp"}))
{
}

ImageAudioFormat::~ImageAudioFormat() = default;

juce::Array<int> ImageAudioFormat::getPossibleSampleRates()
{
    return {22050, 32000, 44100, 48000};
}

juce::Array<int> ImageAudioFormat::getPossibleBitDepths()
{
    return {16, 24, 32};
}

juce::AudioFormatReader* ImageAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool)
{
    // The flag for deleting the stream on failure is ignored because the reader takes the stream
    // in every case.
    return createImageReader (sourceStream, kDefaultSeconds);
}

juce::AudioFormatWriter* ImageAudioFormat::createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                            const juce::StringPairArray&, int)
{
    return nullptr;
}

juce::AudioFormatReader* ImageAudioFormat::createImageReader (juce::InputStream* sourceStream, double seconds)
{
    // Checked before the conversion below, since casting NaN or a huge value to an integer is
    // undefined. Zero passes and gives an empty reader.
    if (!std::isfinite (seconds) || seconds < 0.0 || seconds > kMostSeconds)
        seconds = kDefaultSeconds;

    // Rounds to the nearest sample rather than truncating: 0.03 s gives 1323 samples.
    const auto samples = static_cast<juce::int64> (std::nearbyint (seconds * kPictureRate));
    const DummyAudioFormatReader model (samples);
    return new ImageAudioReader (sourceStream, model, samples);
}

} // namespace brio
