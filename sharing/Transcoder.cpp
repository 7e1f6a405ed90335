#include "sharing/Transcoder.h"

#include <cmath>
#include <cstdio>

namespace transcode
{

namespace
{
    constexpr int kTranscoderOutputBuffer = 32768;

    template <typename Value> Value pickSupported (const juce::Array<Value>& possible, Value wanted)
    {
        if (possible.contains (wanted))
            return wanted;
        return possible.isEmpty() ? Value{} : possible.getLast();
    }

    /** Whether the format's reader reads its samples straight from the file, never past their end: a read
        coming back short then means the file holds less than its header says. */
    bool readsPlainSamples (juce::AudioFormat& format)
    {
        return dynamic_cast<juce::WavAudioFormat*> (&format) != nullptr ||
               dynamic_cast<juce::AiffAudioFormat*> (&format) != nullptr;
    }
} // namespace

/** The source's stream, noting a read that gives fewer bytes than asked for. */
class Transcoder::ShortReadWatch : public juce::InputStream
{
public:
    explicit ShortReadWatch (std::unique_ptr<juce::InputStream> streamToWatch)
        : stream (std::move (streamToWatch))
    {
    }

    juce::int64 getTotalLength() override { return stream->getTotalLength(); }
    bool isExhausted() override { return stream->isExhausted(); }
    juce::int64 getPosition() override { return stream->getPosition(); }
    bool setPosition (juce::int64 position) override { return stream->setPosition (position); }
    int read (void* destination, int bytes) override
    {
        const auto got = stream->read (destination, bytes);
        if (got < bytes)
            ranShort = true;
        return got;
    }

    bool ranShort = false;

private:
    std::unique_ptr<juce::InputStream> stream;
};

Transcoder::Transcoder (const juce::File& sourceFile, juce::AudioFormat& input,
                        const juce::File& destinationFile, juce::AudioFormat& output,
                        std::unique_ptr<VideoFormat> video)
    : source (sourceFile), destination (destinationFile), inputFormat (input), outputFormat (output),
      videoFormat (std::move (video))
{
    // The sound is written aside and takes its place only when the whole job succeeded: a stopped or
    // failed job leaves the destination as it was.
    finalDestination = destinationFile;
    destination =
        videoFormat != nullptr
            ? juce::File::createTempFile ("halvorn")
            : destinationFile.getSiblingFile (destinationFile.getFileNameWithoutExtension() + "_part")
                  .withFileExtension (destinationFile.getFileExtension())
                  .getNonexistentSibling (false);
}

Transcoder::~Transcoder() = default;

bool Transcoder::open()
{
    close();
    sourceCutShort = false;
    auto in = source.createInputStream();
    if (in == nullptr)
        return false;

    auto out = std::make_unique<juce::FileOutputStream> (destination, kTranscoderOutputBuffer);
    if (out->failedToOpen())
        return false;
    // A file left where the sound goes is replaced, never appended to.
    out->setPosition (0);
    out->truncate();

    auto dropDestination = [&]
    {
        out.reset();
        destination.deleteFile();
        return false;
    };

    auto watch = std::make_unique<ShortReadWatch> (std::move (in));
    auto* watching = watch.get();
    reader.reset (inputFormat.createReaderFor (watch.release(), true));
    if (reader == nullptr)
        return dropDestination();
    sourceWatch = readsPlainSamples (inputFormat) ? watching : nullptr;
    if (sourceWatch != nullptr)
        sourceWatch->ranShort = false; // only the samples' reads count, not the header's

    const auto bits = pickSupported (outputFormat.getPossibleBitDepths(), (int)reader->bitsPerSample);
    const auto rate =
        pickSupported (outputFormat.getPossibleSampleRates(), juce::roundToInt (reader->sampleRate));
    auto channels = (unsigned int)reader->numChannels;
    if (outputFormat.canDoStereo())
        channels = juce::jmin (channels, 2u);
    else if (outputFormat.canDoMono() && channels >= 2)
        channels = 1;
    const int quality = outputFormat.getQualityOptions().size() / 2;

    writer.reset (outputFormat.createWriterFor (out.get(), (double)rate, channels, bits, {}, quality));
    if (writer == nullptr)
    {
        reader.reset();
        return dropDestination();
    }
    out.release(); // the writer owns it now

    // A rate the format lacks is resampled to the one chosen: written as it was, it would play too fast.
    if (rate > 0 && rate != juce::roundToInt (reader->sampleRate) && reader->sampleRate > 0.0)
    {
        rateRatio = rate / reader->sampleRate;
        readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader.get(), false);
        resampler = std::make_unique<juce::ResamplingAudioSource> (readerSource.get(), false, (int)channels);
        resampler->setResamplingRatio (reader->sampleRate / rate);
        resampler->prepareToPlay (kBlockSamples, rate);
    }
    return true;
}

bool Transcoder::copyBlock()
{
    const auto block = juce::jmin (reader->lengthInSamples - samplesDone, (juce::int64)kBlockSamples);
    if (resampler == nullptr)
    {
        if (!writer->writeFromAudioReader (*reader, samplesDone, block))
            return false;
    }
    else
    {
        // Counted from the start, so the blocks' roundings never add up.
        const auto target = (juce::int64)std::llround ((double)(samplesDone + block) * rateRatio);
        if (!writer->writeFromAudioSource (*resampler, (int)(target - samplesWritten), kBlockSamples))
            return false;
        samplesWritten = target;
    }
    if (sourceWatch != nullptr && sourceWatch->ranShort)
    {
        // The rest would be silence the take never had.
        sourceCutShort = true;
        return false;
    }
    samplesDone += block;
    return true;
}

bool Transcoder::processNextBlock()
{
    if (!isOpen() || !copyBlock())
        return false;
    return samplesDone < reader->lengthInSamples;
}

bool Transcoder::run (ProgressCallback callback, void* data)
{
    if (!open())
        return false;

    progressCallback = callback;
    userData = data;
    const auto length = reader->lengthInSamples;
    while (samplesDone < length && copyBlock())
    {
        if (samplesDone >= length)
            break;
        if (progressCallback != nullptr && !progressCallback (userData, samplesDone, length))
            break;
    }
    close();

    // Nothing is made of a copy that stopped or failed: no video, and the destination stays as it was.
    const bool copied = !sourceCutShort && samplesDone >= length;
    bool made = copied;
    if (copied && videoFormat != nullptr)
    {
        videoFormat->setStopCheck (
            [this, length]
            { return progressCallback != nullptr && !progressCallback (userData, length, length); });
        made = videoFormat->createVideo (destination, finalDestination);
        videoFormat->setStopCheck (nullptr);
    }
    else if (copied)
    {
        // One rename over the destination: a reader sees the old file or the whole new one.
        made = std::rename (destination.getFullPathName().toRawUTF8(),
                            finalDestination.getFullPathName().toRawUTF8()) == 0;
    }
    progressCallback = nullptr;
    userData = nullptr;
    destination.deleteFile();
    return made;
}

void Transcoder::close()
{
    resampler.reset();
    readerSource.reset();
    samplesWritten = 0;
    rateRatio = 1.0;
    sourceWatch = nullptr;
    reader.reset();
    writer.reset();
}

} // namespace transcode
