#pragma once

#include "audio/CachedAudioSampleBuffer.h"
#include "audio/ElastiqueEngine.h"
#include "audio/SampleMemoryReadWriter.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace brio
{

class ExtendedAudioFormatReader;

/** Sample memory filled from a region of another reader, converted to a target rate and optionally
    transposed, a chunk at a time on the shared cache loading thread. It reads at once: what is not loaded
    yet is read live from the source through the same conversion. Reads are 32-bit float at the target
    rate; the pipeline carries two channels and any further ones read as silence. */
class SampleMemoryReadWriterFromReader : public SampleMemoryReadWriter, private juce::AsyncUpdater
{
public:
    /** Output samples the live path renders per pass, and with a transposition per stretcher call. */
    static constexpr int kLivePiece = 1024;

    /** Memory for `sourceCount` samples of `source` from `sourceStart`, at `targetRate`, transposed by
        `transposition` semitones; loading starts at once. The source is deleted with this reader. A source
        or target rate of 0 or below (or not finite) gives an empty reader that loads nothing. Message
        thread. */
    SampleMemoryReadWriterFromReader (juce::AudioFormatReader* source, int sourceStart, int sourceCount,
                                      int transposition, double targetRate);

    /** The same over a reader of the media registry; this reader takes over one use of it that the caller
        holds, and gives it back to the registry instead of deleting it. Message thread. */
    SampleMemoryReadWriterFromReader (ExtendedAudioFormatReader* sharedSource, int sourceStart,
                                      int sourceCount, int transposition, double targetRate);

    /** Stops loading and writing, takes the bytes off the cached-bytes count and gives back the source.
        Message thread. */
    ~SampleMemoryReadWriterFromReader() override;

    /** Serves the loaded part from memory and the rest live. Any thread but the audio thread (a live read
        waits for the loading step). */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** From 0 over the loaded fraction of the length; complete once all is loaded. Any thread. */
    core::Interval getLoadingProgress (bool& complete) const override;

    /** From 0 over the length. Any thread. */
    vice::Int64Interval getLoadedRange() const override;

    /** The length. Any thread. */
    juce::int64 getNumSamplesInMemory() const override;

    /** Converts the next chunk into memory; false once everything is loaded. The loading thread. */
    bool loadNextChunk() override;

    /** Deletes the live pipeline and gives back or deletes the source. Message thread. */
    void releaseSource();

    /** Target samples converted into memory so far. Any thread. */
    juce::int64 getNumLoaded() const noexcept { return loaded.load (std::memory_order_acquire); }

    /** The memory itself, valid below getNumLoaded. Any thread. */
    const CachedAudioSampleBuffer& getSampleMemory() const noexcept { return *sampleMemory; }

protected:
    void readForWriting (int* const* destination, int numChannels, juce::int64 start, int count) override;

private:
    struct Pipeline;

    SampleMemoryReadWriterFromReader (juce::AudioFormatReader* source, ExtendedAudioFormatReader* shared,
                                      int sourceStart, int sourceCount, int transposition, double targetRate);

    void handleAsyncUpdate() override;
    std::unique_ptr<Pipeline> makePipeline (int blockSize) const;
    std::unique_ptr<ElastiqueEngine> makeStretcher (int blockSize) const;
    void renderLive (juce::int64 position, int count);
    bool readLive (float* const* destination, int numDestChannels, juce::int64 position, int count);

    ExtendedAudioFormatReader* sharedSource = nullptr;
    juce::AudioFormatReader* source = nullptr;
    int sourceStart = 0;
    int sourceCount = 0;
    juce::int64 targetStart = 0;
    double targetRate = 0.0;
    int transposition = 0;
    std::unique_ptr<CachedAudioSampleBuffer> sampleMemory;
    std::atomic<juce::int64> loaded{0};
    std::unique_ptr<Pipeline> loadPipeline;
    std::unique_ptr<Pipeline> livePipeline;
    std::unique_ptr<ElastiqueEngine> loadStretcher;
    std::unique_ptr<ElastiqueEngine> liveStretcher;
    juce::AudioBuffer<float> liveStretchInput;
    juce::AudioBuffer<float> loadStretchInput;
    juce::AudioBuffer<float> loadStretchOutput;
    juce::AudioBuffer<float> liveOutput;
    int loadChunkSize = 0;
    juce::int64 liveStretchNext = -1;
    double countedBytes = 0.0;
    bool loadStarted = false;
    bool registeredForLoading = false;

    // Serialises the source between the loading step and live reads, and guards the live pipeline.
    juce::CriticalSection sourceLock;

    JUCE_DECLARE_NON_COPYABLE (SampleMemoryReadWriterFromReader)
};

} // namespace brio
