#pragma once

#include "engine/graph/ComplexFftMagnitude.h"

#include "effects/RingBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace torvane_engine
{

/** The recent audio of one signal (a group or the master) and its spectrum, for the video: the audio
    thread pushes each block into a 12.8 s stereo ring and may compute a 1024-bin spectrum of the newest
    2048 frames; one render thread copies the spectrum and the newest frames meanwhile. The audio thread
    publishes the ring's write position and ready count after the samples, and the spectrum through a
    three-slot exchange, so the reader never sees a half-written copy and neither side waits. */
class FFTProvider
{
public:
    /** Frames of the spectrum's analysis window. */
    static constexpr int kAnalysisFrames = 2048;

    /** Values of the spectrum. */
    static constexpr int kSpectrumSize = 1024;

    /** Frames past the reported capacity that the ring keeps, so a reader copying the oldest frames it
        was offered is never overtaken by the blocks written meanwhile (blocks up to half of it). */
    static constexpr int kReserveFrames = 16384;

    FFTProvider();
    virtual ~FFTProvider();
    FFTProvider (const FFTProvider&) = delete;
    FFTProvider& operator= (const FFTProvider&) = delete;

    /** Makes the ring (2 channels of (int) (sampleRate × 12.8) frames), the analyser and the spectrum,
        all empty. Allocates; message thread, while no block runs. A reader meanwhile is waited for, and
        one that comes while it works finds nothing prepared. */
    void prepare (double sampleRate);

    /** Frees the ring, the analyser and the spectrum; waits for a reader as prepare does. Message thread,
        while no block runs. */
    void release();

    /** Writes the block's channels (up to 32; the ring keeps the first two) into the ring. Audio thread. */
    void pushPastAudio (const juce::AudioBuffer<float>& block) noexcept;

    /** The spectrum of channel 0's newest 2048 frames, when more than that many are ready. Audio thread. */
    void computeSpectrum() noexcept;

    /** Copies min(count, 1024) values of the spectrum into destination, or blends them into it by
        smoothing (destination = smoothing × destination + (1 − smoothing) × spectrum, zeroed when that
        overflows); answers 1024. One render thread. */
    int getSpectrum (float* destination, int count, float smoothing) noexcept;

    /** Copies the newest min(count, ready) frames of channel 0 or 1 into destination, oldest first, zeroes
        the rest of count and answers the frames copied (0 for another channel or a count of 0 or less).
        One render thread. */
    int readPastAudio (float* destination, int count, int channel) noexcept;

    /** Frames the ring offers (its capacity), 0 while not prepared. Any thread. */
    int getPastAudioCapacity() const noexcept { return capacity.load (std::memory_order_acquire); }

    /** Frames written and ready to read, at most the capacity. Any thread. */
    int getPastAudioReady() const noexcept { return publishedReady.load (std::memory_order_acquire); }

    /** Whether prepare made the analyser. Any thread. */
    bool hasAnalyser() const noexcept { return analyser != nullptr; }

private:
    audio::RingBuffer<float> pastAudio;
    std::array<const float*, 32> blockChannels{};
    int blockChannelCount = 0;
    std::vector<float> scratch; ///< the audio thread's copy of the analysis window
    std::unique_ptr<ComplexFftMagnitude> analyser;
    std::array<std::vector<float>, 3> spectra;
    std::vector<float> smoothing; ///< the reader's blend of the spectrum

    std::atomic<int> capacity{0};
    std::atomic<int> readers{0}; ///< render-thread calls inside getSpectrum and readPastAudio
    std::atomic<int> publishedWrite{0};
    std::atomic<int> publishedReady{0};
    std::atomic<uint64_t> framesWritten{0};
    std::atomic<int> sharedSlot{0}; ///< slot index, with kFreshSlot when the writer left a new spectrum
    int backSlot = 1;               ///< audio thread's
    int frontSlot = 2;              ///< reader's

    static constexpr int kFreshSlot = 4;

    void copyNewest (float* destination, int channel, int frames, int writeIndex) const noexcept;
    void closeForReaders() noexcept;
};

} // namespace torvane_engine
