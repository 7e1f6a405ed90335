/*
 * Carries recent samples and their spectrum from the audio thread to a render thread, with a
 * capacity that doubles as the gate to the buffers. prepare closes that gate, builds the buffers
 * and opens it last; release closes it and frees them. In between, each pushed block lands in the
 * ring and becomes visible through counters, which a reader compares before and after its copy.
 * Spectra travel separately, by swapping slot indices, so their data is not copied on handover.
 */
#include "engine/graph/FFTProvider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace torvane_engine
{

namespace
{
    /** A reader counts itself in before it looks at the capacity, and out when it is done with the
        buffers. */
    class ReaderScope
    {
    public:
        explicit ReaderScope (std::atomic<int>& counter) noexcept : readers (counter) { readers.fetch_add (1); }
        ~ReaderScope() { readers.fetch_sub (1); }
        ReaderScope (const ReaderScope&) = delete;
        ReaderScope& operator= (const ReaderScope&) = delete;

    private:
        std::atomic<int>& readers;
    };
} // namespace

FFTProvider::FFTProvider() = default;

FFTProvider::~FFTProvider()
{
    release();
}

void FFTProvider::closeForReaders() noexcept
{
    // A reader that counted itself in before the capacity fell to 0 may still copy: its copy ends before
    // the buffers go. One that comes after sees the 0 and reads nothing.
    capacity.store (0);
    // The store, this load and the readers' own count and capacity check are all sequentially
    // consistent. With weaker ordering a reader could count itself in, still see the old capacity,
    // and be missed here.
    while (readers.load() != 0)
        std::this_thread::yield();
}

void FFTProvider::prepare (double sampleRate)
{
    // At 48000 Hz this gives 614400 frames; allocate then gets 630784, with the reserve added.
    const int frames = (int)(sampleRate * 12800.0 / 1000.0);
    closeForReaders();
    publishedWrite.store (0, std::memory_order_relaxed);
    publishedReady.store (0, std::memory_order_relaxed);
    framesWritten.store (0, std::memory_order_relaxed);
    if (frames <= 0 || !pastAudio.allocate (2, frames + kReserveFrames))
    {
        pastAudio.release();
        return;
    }

    scratch.assign (kAnalysisFrames, 0.0f);
    blockChannels.fill (nullptr);
    blockChannelCount = 2;
    analyser = std::make_unique<ComplexFftMagnitude> (kAnalysisFrames);
    for (auto& slot : spectra)
        slot.assign (kSpectrumSize, 0.0f);
    smoothing.assign (kSpectrumSize, 0.0f);
    sharedSlot.store (0, std::memory_order_relaxed);
    backSlot = 1;
    frontSlot = 2;
    // Opened last: a reader that sees a capacity above 0 also sees the finished slots and
    // smoothing buffer.
    capacity.store (frames, std::memory_order_release);
}

void FFTProvider::release()
{
    closeForReaders();
    publishedReady.store (0, std::memory_order_release);
    pastAudio.release();
    analyser.reset();
    for (auto& slot : spectra)
        slot = {};
    smoothing = {};
    scratch = {};
}

void FFTProvider::pushPastAudio (const juce::AudioBuffer<float>& block) noexcept
{
    const int ringFrames = capacity.load (std::memory_order_relaxed);
    const int n = block.getNumSamples();
    if (ringFrames <= 0 || n <= 0 || block.getNumChannels() <= 0)
        return;

    blockChannelCount = std::min (block.getNumChannels(), (int)blockChannels.size());
    blockChannels.fill (nullptr);
    for (int c = 0; c < blockChannelCount; ++c)
        blockChannels[(size_t)c] = block.getReadPointer (c);
    // A mono block feeds both ring channels.
    const float* source[2] = {blockChannels[0], blockChannelCount > 1 ? blockChannels[1] : blockChannels[0]};
    pastAudio.write (source, n);

    // Samples first, then the position and count that make them visible.
    framesWritten.fetch_add ((uint64_t)n, std::memory_order_release);
    publishedWrite.store (pastAudio.getWriteCursor().index, std::memory_order_release);
    // Capped at the capacity although the ring holds more, so the reserve is not offered to
    // readers.
    publishedReady.store (std::min (pastAudio.getAvailable(), ringFrames), std::memory_order_release);
}

void FFTProvider::copyNewest (float* destination, int channel, int frames, int writeIndex) const noexcept
{
    const int size = pastAudio.getNumFrames();
    const float* ring = pastAudio.getChannel (channel);
    // With 630784 ring frames, writeIndex 1000 and 2048 frames, start wraps from -1048 to 629736;
    // 1048 frames come from the ring's end and 1000 from its beginning.
    int start = writeIndex - frames;
    if (start < 0)
        start += size;
    const int first = std::min (frames, size - start);
    std::memcpy (destination, ring + start, sizeof (float) * (size_t)first);
    if (first < frames)
        std::memcpy (destination + first, ring, sizeof (float) * (size_t)(frames - first));
}

void FFTProvider::computeSpectrum() noexcept
{
    if (analyser == nullptr || pastAudio.getAvailable() <= kAnalysisFrames)
        return;

    copyNewest (scratch.data(), 0, kAnalysisFrames, pastAudio.getWriteCursor().index);
    analyser->compute (scratch.data(), spectra[(size_t)backSlot].data(), false);
    // From back slot 1 and shared slot 0 this leaves 5 (1 with the fresh flag) and takes 0 as the
    // next back slot. A spectrum the reader has not fetched comes back here and is overwritten
    // later, so the newest one wins.
    backSlot = sharedSlot.exchange (backSlot | kFreshSlot, std::memory_order_acq_rel) & 3;
}

int FFTProvider::getSpectrum (float* destination, int count, float smoothingFactor) noexcept
{
    const int m = std::min (count, kSpectrumSize);
    const ReaderScope reading (readers);
    if (m <= 0 || destination == nullptr || capacity.load() <= 0)
        return kSpectrumSize;

    // The relaxed look only decides whether to swap; the exchange's acquire makes the spectrum's
    // values visible. Without a fresh one the reader keeps its slot and gets the same spectrum
    // again.
    if ((sharedSlot.load (std::memory_order_relaxed) & kFreshSlot) != 0)
        frontSlot = sharedSlot.exchange (frontSlot, std::memory_order_acq_rel) & 3;
    const float* spectrum = spectra[(size_t)frontSlot].data();

    if (smoothingFactor == 0.0f)
    {
        std::copy (spectrum, spectrum + m, destination);
        return kSpectrumSize;
    }

    float lowest = 0.0f;
    float highest = 0.0f;
    for (int i = 0; i < m; ++i)
    {
        const float v = smoothingFactor * destination[i] + (1.0f - smoothingFactor) * spectrum[i];
        smoothing[(size_t)i] = v;
        lowest = i == 0 ? v : std::min (lowest, v);
        highest = i == 0 ? v : std::max (highest, v);
    }
    // An infinite value left in destination would feed back into each later blend, so the whole
    // result is cleared instead.
    if (std::isinf (lowest) || std::isinf (highest))
        std::fill (destination, destination + m, 0.0f);
    else
        std::copy (smoothing.begin(), smoothing.begin() + m, destination);
    return kSpectrumSize;
}

int FFTProvider::readPastAudio (float* destination, int count, int channel) noexcept
{
    if (destination == nullptr || count <= 0 || (channel != 0 && channel != 1))
        return 0;

    int copied = 0;
    const ReaderScope reading (readers);
    if (capacity.load() > 0)
    {
        // Retried when the writer went round into the copied frames meanwhile (a stalled reader).
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const uint64_t before = framesWritten.load (std::memory_order_acquire);
            const int writeIndex = publishedWrite.load (std::memory_order_acquire);
            const int r = std::min (count, publishedReady.load (std::memory_order_acquire));
            if (r > 0)
                copyNewest (destination, channel, r, writeIndex);
            const uint64_t after = framesWritten.load (std::memory_order_acquire);
            copied = r;
            // Half of the reserve, 8192 frames, may be written during the copy; the other half
            // leaves room for a block going into the ring that is not counted yet.
            if (after - before <= (uint64_t)(kReserveFrames / 2))
                break;
            copied = 0;
        }
    }
    if (copied < count)
        std::fill (destination + copied, destination + count, 0.0f);
    return copied;
}

} // namespace torvane_engine
