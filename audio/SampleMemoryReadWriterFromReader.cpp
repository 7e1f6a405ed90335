/*
 * Presents a section of another reader, converted to a target rate and optionally transposed, as
 * 16-bit samples in memory. The constructor sizes the memory and joins the loading thread, whose
 * loadNextChunk calls fill it from the front; loaded is the boundary between finished memory and
 * the rest. Reads take what lies before that boundary from memory and convert the rest on the spot
 * through a second pipeline. sourceLock guards the source reader and both pipelines, while the
 * memory below loaded is read without it. Once all is loaded, an asynchronous update releases the
 * source.
 */
#include "audio/SampleMemoryReadWriterFromReader.h"

#include "audio/CachedByteCount.h"
#include "audio/ExtendedAudioFormatReader.h"
#include "audio/MediaFormatTrasher.h"
#include "audio/PositionableResamplingAudioSource.h"
#include "audio/SharedCachableLoadingThread.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace brio
{

namespace
{
    constexpr int kLiveBlockSize = 2048;
    constexpr int kLoadChunk = 65536;
    constexpr int kStretchLoadChunk = 1024;
    constexpr int kMaxReadChannels = 64;

    bool isUsableRate (double rate) noexcept
    {
        return std::isfinite (rate) && rate > 0.0;
    }

    /** x rounded to the nearest integer, ties to even, held within 0 .. 2^62. */
    juce::int64 roundedCount (double x) noexcept
    {
        if (!(x > 0.0))
            return 0;

        // The cap lies below the largest 64-bit integer, about 9.2e18, so the cast cannot
        // overflow.
        return static_cast<juce::int64> (std::nearbyint (std::min (x, 4.0e18)));
    }

    using ChannelPointers = std::array<float*, kMaxReadChannels>;

    void clearChannels (float* const* channels, int numChannels, int from, int count) noexcept
    {
        if (count <= 0)
            return;

        for (int c = 0; c < numChannels; ++c)
            if (channels[c] != nullptr)
                juce::FloatVectorOperations::clear (channels[c] + from, count);
    }
} // namespace

/** The conversion of the source to the target rate: a resampler over a reader source. Moving a resampler
    drops what it has read ahead and restarts its filter, so it is moved only when a request does not start
    where its output continues; sequential requests then give one uninterrupted resampling. */
struct SampleMemoryReadWriterFromReader::Pipeline final : public juce::PositionableAudioSource
{
    // The false leaves the reader undeleted: the live and loading pipelines share it, and
    // releaseSource disposes of it.
    Pipeline (juce::AudioFormatReader& reader, int blockSize, double outputRate)
        : resampler (new juce::AudioFormatReaderSource (&reader, false), true, reader.sampleRate)
    {
        resampler.prepareToPlay (blockSize, outputRate);
    }

    ~Pipeline() override { resampler.releaseResources(); }

    // Empty because the constructor has prepared the resampler; a consumer's call must not restart
    // it in the middle of a sequence.
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        resampler.getNextAudioBlock (info);
        next += info.numSamples;
    }

    void setNextReadPosition (juce::int64 position) override
    {
        if (position == next)
            return;

        resampler.setNextReadPosition (position);
        next = position;
    }

    juce::int64 getNextReadPosition() const override { return next; }
    juce::int64 getTotalLength() const override { return resampler.getTotalLength(); }
    bool isLooping() const override { return false; }
    void setLooping (bool) override {}

    PositionableResamplingAudioSource resampler;
    // No request is negative, so the first one sets the resampler's position, even when it is 0.
    juce::int64 next = -1;
};

SampleMemoryReadWriterFromReader::SampleMemoryReadWriterFromReader (juce::AudioFormatReader* reader,
                                                                    int start, int count, int semitones,
                                                                    double rate)
    : SampleMemoryReadWriterFromReader (reader, nullptr, start, count, semitones, rate)
{
}

// Passes the same object as source and as shared source; the second pointer makes releaseSource
// hand it to MediaFormatTrasher instead of deleting it.
SampleMemoryReadWriterFromReader::SampleMemoryReadWriterFromReader (ExtendedAudioFormatReader* shared,
                                                                    int start, int count, int semitones,
                                                                    double rate)
    : SampleMemoryReadWriterFromReader (shared, shared, start, count, semitones, rate)
{
}

// The source belongs to this object even when the arguments give an empty reader, since the
// destructor releases it in either case.
SampleMemoryReadWriterFromReader::SampleMemoryReadWriterFromReader (juce::AudioFormatReader* reader,
                                                                    ExtendedAudioFormatReader* shared,
                                                                    int start, int count, int semitones,
                                                                    double rate)
    : sharedSource (shared), source (reader), sourceStart (std::max (0, start)),
      sourceCount (std::max (0, count)), targetRate (rate), transposition (semitones)
{
    const bool usable = source != nullptr && isUsableRate (source->sampleRate) && isUsableRate (rate);
    // From 44,100 to 48,000 Hz, a start of 22,050 and a count of 44,100 become 24,000 and 48,000
    // samples. An unusable rate gives ratio 0 and so length 0.
    const double ratio = usable ? rate / source->sampleRate : 0.0;
    const auto channels = source != nullptr ? std::max (1u, source->numChannels) : 2u;
    const auto targetLength = roundedCount (ratio * sourceCount);
    targetStart = roundedCount (ratio * sourceStart);

    sampleMemory =
        std::make_unique<CachedAudioSampleBuffer> (channels, static_cast<uint64_t> (targetLength), -1);
    // A buffer that does not hold the length asked for counts as not allocated; the reader then
    // has length 0 and does not join the loading thread.
    const bool allocated =
        targetLength == 0 || sampleMemory->getNumSamples() == static_cast<uint64_t> (targetLength);

    sampleRate = isUsableRate (rate) ? rate : 44100.0;
    numChannels = channels;
    bitsPerSample = 32;
    // Tells callers of read that the integer destination pointers receive floats, which is what
    // readSamples writes there.
    usesFloatingPointData = true;
    lengthInSamples = usable && allocated ? targetLength : 0;

    if (!usable || !allocated)
        return;

    // The pipeline carries two channels: the others hold silence, never what the allocator left there.
    for (uint64_t c = 2; c < sampleMemory->getNumChannels(); ++c)
        std::fill_n (sampleMemory->getChannel (c), sampleMemory->getNumSamples(), int16_t{0});

    if (transposition != 0)
    {
        liveStretcher = makeStretcher (kLiveBlockSize);
        liveStretchInput.setSize (2, std::max (1, liveStretcher->getMaxInputFrames()));
    }

    // Live reads get their own pipeline, so that a jump there does not move the loading position.
    livePipeline = makePipeline (kLiveBlockSize);
    liveOutput.setSize (2, kLivePiece);

    // Two bytes per 16-bit sample: 2 channels of 48,000 samples count as 192,000 bytes. The
    // destructor subtracts the same value.
    countedBytes = static_cast<double> (channels) * static_cast<double> (lengthInSamples) * 2.0;
    CachedByteCount::add (countedBytes);
    // Last, because loadNextChunk may run as soon as the loading thread knows this object.
    SharedCachableLoadingThread::add (this);
}

SampleMemoryReadWriterFromReader::~SampleMemoryReadWriterFromReader()
{
    stopWriting();
    // Precedes the cancel below, because a loading step can trigger the update again.
    SharedCachableLoadingThread::remove (this);
    cancelPendingUpdate();
    CachedByteCount::add (-countedBytes);
    releaseSource();
}

std::unique_ptr<SampleMemoryReadWriterFromReader::Pipeline>
SampleMemoryReadWriterFromReader::makePipeline (int blockSize) const
{
    return std::make_unique<Pipeline> (*source, blockSize, targetRate);
}

std::unique_ptr<ElastiqueEngine> SampleMemoryReadWriterFromReader::makeStretcher (int blockSize) const
{
    auto stretcher = std::make_unique<ElastiqueEngine> (2);
    stretcher->setPitchSemitones (transposition);
    stretcher->prepare (blockSize, targetRate);
    return stretcher;
}

// Converts one chunk and returns true; false ends the loading. For 100,000 samples without
// transposition the calls store 65,536 and 34,464, and the third finds nothing left and triggers
// the release of the source.
bool SampleMemoryReadWriterFromReader::loadNextChunk()
{
    const auto done = loaded.load (std::memory_order_relaxed); // only this thread advances it

    if (done >= lengthInSamples)
    {
        {
            const juce::ScopedLock sl (sourceLock);
            loadPipeline.reset();
            loadStretcher.reset();
        }

        triggerAsyncUpdate();
        return false;
    }

    const juce::ScopedLock sl (sourceLock);

    if (source == nullptr)
        return false;

    if (!loadStarted)
    {
        loadStarted = true;
        loadChunkSize = kLoadChunk;

        if (transposition != 0)
        {
            loadStretcher = makeStretcher (kStretchLoadChunk);
            loadStretchInput.setSize (2, std::max (1, loadStretcher->getMaxInputFrames()));
            loadChunkSize = kStretchLoadChunk;
        }

        loadPipeline = makePipeline (loadChunkSize);
        // The stretching path sets the position just this once; each later step continues where
        // the last one ended, so resampler and stretcher run on without a break.
        loadPipeline->setNextReadPosition (targetStart + done);
    }

    const auto n = static_cast<int> (std::min<juce::int64> (loadChunkSize, lengthInSamples - done));

    if (loadStretcher == nullptr)
    {
        // Memory index 0 is the start of the section, whereas the pipeline counts from the start
        // of the source: with a targetStart of 24,000, memory sample 0 is pipeline sample 24,000.
        sampleMemory->fillFromSource (*loadPipeline, static_cast<uint64_t> (done), static_cast<uint64_t> (n),
                                      done + targetStart);
    }
    else
    {
        const juce::ScopedLock engineLock (loadStretcher->getEngineLock());
        loadStretcher->beginBlock();
        // The input needed for n output samples may differ from n and can be 0, so the pipeline
        // advances by that count and not by n.
        const int needed = loadStretcher->getInputFramesNeeded (n);

        // On this path loaded stays as it is and the source is kept, so samples beyond it still
        // come from readLive.
        if (needed < 0 || needed > loadStretchInput.getNumSamples())
        {
            loadStretcher->endBlock();
            return false;
        }

        const juce::AudioSourceChannelInfo stretchInput (&loadStretchInput, 0, needed);

        if (needed > 0)
            loadPipeline->getNextAudioBlock (stretchInput);

        loadStretchOutput.setSize (2, n, false, false, true);
        loadStretcher->process (stretchInput, juce::AudioSourceChannelInfo (&loadStretchOutput, 0, n));
        loadStretcher->endBlock();
        sampleMemory->writeFromBuffer (loadStretchOutput, static_cast<uint64_t> (done),
                                       static_cast<uint64_t> (n), 0);
    }

    // Stored after the samples with release order; a thread that loads the count with acquire
    // order therefore sees every sample below it.
    loaded.store (done + n, std::memory_order_release);
    return true;
}

// Leaves the result in liveOutput. The caller holds sourceLock and asks for at most kLivePiece
// samples.
void SampleMemoryReadWriterFromReader::renderLive (juce::int64 position, int count)
{
    const juce::AudioSourceChannelInfo output (&liveOutput, 0, count);

    if (liveStretcher == nullptr)
    {
        livePipeline->setNextReadPosition (position + targetStart);
        livePipeline->getNextAudioBlock (output);
        return;
    }

    // A jump restarts the stretch from the new position; sequential reads stretch on.
    if (position != liveStretchNext)
    {
        liveStretcher->reset();
        livePipeline->setNextReadPosition (position + targetStart);
    }

    // Continuity is judged by output position: the pipeline's own position counts the input the
    // stretcher took, which need not match the output.
    liveStretchNext = position + count;
    const juce::ScopedLock engineLock (liveStretcher->getEngineLock());
    liveStretcher->beginBlock();
    const int needed = liveStretcher->getInputFramesNeeded (count);

    if (needed < 0 || needed > liveStretchInput.getNumSamples())
    {
        output.clearActiveBufferRegion();
    }
    else
    {
        const juce::AudioSourceChannelInfo stretchInput (&liveStretchInput, 0, needed);

        if (needed > 0)
            livePipeline->getNextAudioBlock (stretchInput);

        liveStretcher->process (stretchInput, output);
    }

    liveStretcher->endBlock();
}

// Returns false, with the destination cleared, for a position outside the section or without a
// source; a request that starts inside but runs past the end succeeds.
bool SampleMemoryReadWriterFromReader::readLive (float* const* destination, int numDestChannels,
                                                 juce::int64 position, int count)
{
    const juce::ScopedLock sl (sourceLock);

    if (source == nullptr || livePipeline == nullptr || position < 0 || position >= lengthInSamples)
    {
        clearChannels (destination, numDestChannels, 0, count);
        return false;
    }

    // With a length of 1,000, a request for 256 samples at 900 renders 100 and clears the last
    // 156.
    const auto available = static_cast<int> (std::min<juce::int64> (count, lengthInSamples - position));

    // Pieces keep every request within what the stretcher takes per call and the output scratch holds.
    for (int done = 0; done < available;)
    {
        const int piece = std::min (kLivePiece, available - done);
        renderLive (position + done, piece);

        for (int c = 0; c < numDestChannels; ++c)
        {
            if (destination[c] == nullptr)
                continue;

            if (c < 2)
                juce::FloatVectorOperations::copy (destination[c] + done, liveOutput.getReadPointer (c),
                                                   piece);
            else
                juce::FloatVectorOperations::clear (destination[c] + done, piece);
        }

        done += piece;
    }

    clearChannels (destination, numDestChannels, available, count - available);
    return true;
}

// Splits a request by position: silence before 0, memory up to loaded, live conversion up to the
// length, silence after it. With 1,000 of 5,000 samples loaded, 256 samples at 900 take 100 from
// memory and 156 live from position 1,000.
bool SampleMemoryReadWriterFromReader::readSamples (int* const* destChannels, int numDestChannels,
                                                    int startOffsetInDestBuffer,
                                                    juce::int64 startSampleInFile, int numSamples)
{
    ChannelPointers destination{};
    const int channels = std::clamp (numDestChannels, 0, kMaxReadChannels);

    for (int c = 0; c < channels; ++c)
        destination[static_cast<size_t> (c)] =
            destChannels[c] != nullptr ? reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer
                                       : nullptr;

    if (numSamples <= 0)
        return true;

    // Read once, so that the split stays consistent while the loading goes on.
    const auto done = loaded.load (std::memory_order_acquire);
    auto position = startSampleInFile;

    if (position > done)
    {
        if (position >= lengthInSamples)
        {
            clearChannels (destination.data(), channels, 0, numSamples);
            return false;
        }

        return readLive (destination.data(), channels, position, numSamples);
    }

    int served = 0;

    if (position < 0)
    {
        served = static_cast<int> (std::min<juce::int64> (numSamples, -position));
        clearChannels (destination.data(), channels, 0, served);
        position = 0;
    }

    const auto fromMemory = static_cast<int> (std::min<juce::int64> (numSamples - served, done - position));

    for (int c = 0; c < channels; ++c)
        if (auto* out = destination[static_cast<size_t> (c)])
            sampleMemory->copyRegionTo (static_cast<uint64_t> (c), position, out + served, fromMemory);

    served += fromMemory;
    position += fromMemory;

    if (served == numSamples)
        return true;

    // A read that runs past the end still counts as successful, unlike one that starts beyond it.
    if (position >= lengthInSamples)
    {
        clearChannels (destination.data(), channels, served, numSamples - served);
        return true;
    }

    ChannelPointers rest{};

    for (int c = 0; c < channels; ++c)
        if (auto* out = destination[static_cast<size_t> (c)])
            rest[static_cast<size_t> (c)] = out + served;

    return readLive (rest.data(), channels, position, numSamples - served);
}

void SampleMemoryReadWriterFromReader::readForWriting (int* const* destination, int numChannelsToFill,
                                                       juce::int64 start, int count)
{
    const auto done = loaded.load (std::memory_order_acquire);
    // Clamped, because start can lie beyond loaded, which gives 0 here and leaves the whole chunk
    // to readLive.
    const auto fromMemory = static_cast<int> (std::clamp<juce::int64> (done - start, 0, count));
    const int channels = std::clamp (numChannelsToFill, 0, kMaxReadChannels);

    // The memory's own 16-bit values, left-justified, so that a 16-bit file holds exactly them.
    for (int c = 0; c < channels; ++c)
    {
        const int16_t* memory = sampleMemory->getChannel (static_cast<uint64_t> (c));

        // A stored 1,000 becomes 65,536,000, which puts its 16 bits at the top of the 32-bit
        // integer.
        for (int i = 0; i < fromMemory; ++i)
            destination[c][i] = memory != nullptr ? static_cast<int> (memory[start + i]) * 65536 : 0;
    }

    if (fromMemory == count)
        return;

    ChannelPointers rest{};

    // The destination doubles as float scratch for the live samples; the last loop converts it in
    // place.
    for (int c = 0; c < channels; ++c)
        rest[static_cast<size_t> (c)] = reinterpret_cast<float*> (destination[c] + fromMemory);

    readLive (rest.data(), channels, start + fromMemory, count - fromMemory);

    // Live samples go through the memory's own 16-bit rule, as the loading would have stored them.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < count - fromMemory; ++i)
            destination[c][fromMemory + i] =
                static_cast<int> (CachedAudioSampleBuffer::toSample (rest[static_cast<size_t> (c)][i])) *
                65536;
}

core::Interval SampleMemoryReadWriterFromReader::getLoadingProgress (bool& complete) const
{
    const auto done = loaded.load (std::memory_order_acquire);
    complete = done >= lengthInSamples;

    // An empty reader reports full progress, which also avoids a division by zero; otherwise
    // 65,536 of 131,072 samples give {0, 0.5}.
    if (lengthInSamples <= 0)
        return {0.0, 1.0};

    return {0.0, std::max (0.0, static_cast<double> (done) / static_cast<double> (lengthInSamples))};
}

vice::Int64Interval SampleMemoryReadWriterFromReader::getLoadedRange() const
{
    return {0, std::max<juce::int64> (0, lengthInSamples)};
}

juce::int64 SampleMemoryReadWriterFromReader::getNumSamplesInMemory() const
{
    return lengthInSamples;
}

void SampleMemoryReadWriterFromReader::handleAsyncUpdate()
{
    // Every sample is in memory by now, so new reads no longer need the source.
    releaseSource();
}

void SampleMemoryReadWriterFromReader::releaseSource()
{
    const juce::ScopedLock sl (sourceLock);
    // The pipelines refer to the source and must go before it.
    loadPipeline.reset();
    livePipeline.reset();

    if (sharedSource != nullptr)
        MediaFormatTrasher::getInstance()->releaseReader (sharedSource);
    else
        delete source;

    // Null pointers make readLive return silence and let the destructor call this again without
    // releasing twice.
    sharedSource = nullptr;
    source = nullptr;
}

} // namespace brio
