#pragma once

#include "audio/AudioReaderBase.h"
#include "audio/Cachable.h"
#include "audio/CachedAudioSampleBuffer.h"

#include <atomic>
#include <memory>

namespace brio
{

/** A reader that decodes its source once, in the background, into a 16-bit sample buffer, in chunks of
    65,536 samples on the shared loading thread, and serves reads from the part already loaded without
    any lock, so that the audio thread can read it directly. Regions not loaded yet read as zeros with a
    false result. Format name "Cached"; it delivers floats. Only the first two channels are stored: any
    further channel of the media reads as silence. A region the source could not decode is recorded in
    the reader's error state (hasReadError), which outlives the source. */
class CachedAudioReader : public AudioReaderBase, public Cachable
{
public:
    /** Samples decoded per loading step. */
    static constexpr juce::int64 kChunkSamples = 65536;

    /** Channels held in memory. */
    static constexpr unsigned int kStoredChannels = 2;

    /** Takes ownership of the source and registers with the loading thread; when no memory could be had
        for its samples the reader stays empty (length 0) and loads nothing. Any thread but audio. */
    CachedAudioReader (juce::AudioFormatReader* source, int poolIndex);

    /** Unregisters from the loading thread (waiting for a running step), then frees everything. Any thread
        but the audio thread. */
    ~CachedAudioReader() override;

    /** Serves a read from the loaded part; true when the whole request (up to the end) was loaded. Any
        thread, without locks. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Decodes the next chunk; false (and the source deleted) once everything is loaded. The loading
        thread. */
    bool loadNextChunk() override;

    /** Samples decoded so far. Any thread. */
    juce::int64 getLoaded() const noexcept { return loaded.load (std::memory_order_acquire); }

    /** min(count, loaded - start). Any thread. */
    int getNumAvailableSamples (juce::int64 start, int count) const noexcept;

    /** Whether the region (cut at the length) is loaded. Any thread. */
    bool isRegionAvailable (juce::int64 start, juce::int64 count) const noexcept;

    /** loaded / length. Any thread. */
    double getLoadedFraction() const noexcept;

    /** Samples the buffer could hold (its length, 0 when it got no memory). Any thread. */
    juce::int64 getSamplesInMemory() const noexcept;

    /** Gives the source back to the caller when no memory could be had for the samples (nothing is then
        loading); null otherwise, the source staying with the cache. Any thread but the audio thread. */
    juce::AudioFormatReader* releaseSourceIfEmpty() noexcept;

    /** The sample buffer. Any thread, for regions below getLoaded(). */
    const CachedAudioSampleBuffer& getSamples() const noexcept { return samples; }

private:
    std::unique_ptr<juce::AudioFormatReader> source;
    CachedAudioSampleBuffer samples;
    // Written by the loading thread after a chunk's samples, read by any thread before it reads them.
    std::atomic<juce::int64> loaded{0};
    double bytesCounted = 0.0;
    bool registered = false;

    JUCE_DECLARE_NON_COPYABLE (CachedAudioReader)
};

} // namespace brio
