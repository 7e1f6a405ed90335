/*
 * Fills 16-bit channel memory from a format reader, an audio source or a float buffer, and turns
 * it back into floats. The filling methods cut their range to the space in the buffer; the copying
 * side instead fills whatever lies outside the stored range with zeros. Decoded floats are rounded
 * at a scale of 32768, while the other two fills go through toSample, which truncates. Nothing
 * here locks, so callers must keep reads away from a region that is still being written.
 */
#include "audio/CachedAudioSampleBuffer.h"

#include <algorithm>
#include <cmath>

namespace brio
{

namespace
{
    /** Floats to 16-bit samples by x × 2^15, rounded to the nearest and clamped: a decoder's 16-bit output
        delivered as v × 2^-15 comes back as exactly v, so the cache holds what the decoder gave. (The DSP
        library's conversion scales by 32767 and truncates, which takes one step off almost every
        sample.) */
    void convertFloatsTo16 (int16_t* destination, const float* source, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            // The scale is a power of two, so the product is exact for ordinary sample values: 0.5
            // gives 16384, and 1.0 gives 32768, which is clamped to 32767.
            const float scaled = source[i] * 32768.0f;
            // NaN fails both range tests and is not equal to itself, so it ends as 0 and never
            // reaches lrint.
            destination[i] = scaled >= 32767.0f    ? int16_t (32767)
                             : scaled <= -32768.0f ? int16_t (-32768)
                             : scaled == scaled    ? static_cast<int16_t> (std::lrint (scaled))
                                                   : int16_t (0);
        }
    }

    /** Samples decoded per reader call, so that the temporaries stay small whatever the region. */
    constexpr uint64_t kCachedBufferReadPiece = 65536;
} // namespace

CachedAudioSampleBuffer::CachedAudioSampleBuffer (uint64_t channels, uint64_t samples, int poolIndexToUse)
    : RegionAudioBuffer<int16_t, CachedAudioSampleBuffer> (channels, samples, poolIndexToUse)
{
}

CachedAudioSampleBuffer::CachedAudioSampleBuffer (int16_t* const* channels, uint64_t channelCount,
                                                  uint64_t samples)
    : RegionAudioBuffer<int16_t, CachedAudioSampleBuffer> (channels, channelCount, samples)
{
}

bool CachedAudioSampleBuffer::readRegion (juce::AudioFormatReader& reader, uint64_t bufferStart,
                                          uint64_t count, int64_t sourceStart, bool wantLeft, bool wantRight)
{
    // An empty request succeeds wherever it starts, so this test comes before the range check.
    if (count == 0)
        return true;

    if (bufferStart >= numSamples)
        return false;

    // The subtraction cannot wrap, as the start is below numSamples here. The result then speaks
    // only for the part that fits.
    count = std::min (count, numSamples - bufferStart);

    // Each slot names the buffer channel that receives the matching reader channel; a negative
    // slot is not read at all.
    const auto choice = chooseReadChannels (static_cast<int> (reader.numChannels), wantLeft, wantRight);

    if (choice.slot0 < 0 && choice.slot1 < 0)
        return false;

    const auto pieceSize = static_cast<int> (std::min (count, kCachedBufferReadPiece));
    int32_t* temp0 = choice.slot0 >= 0 ? brx::allocate32s (pieceSize) : nullptr;
    int32_t* temp1 = choice.slot1 >= 0 ? brx::allocate32s (pieceSize) : nullptr;

    // Either allocation may have failed alone, so both pointers are released before giving up.
    if ((choice.slot0 >= 0 && temp0 == nullptr) || (choice.slot1 >= 0 && temp1 == nullptr))
    {
        brx::free (temp0);
        brx::free (temp1);
        return false;
    }

    bool ok = true;

    for (uint64_t done = 0; done < count;)
    {
        // The temporaries are reused for each piece: 150,000 samples take reads of 65,536, 65,536
        // and 18,928.
        const auto n =
            static_cast<int> (std::min<uint64_t> (count - done, static_cast<uint64_t> (pieceSize)));
        // A null pointer tells the reader to skip that channel.
        int* const destinations[2] = {reinterpret_cast<int*> (temp0), reinterpret_cast<int*> (temp1)};

        // The read stands before `&& ok` so that it still runs after a failure. The other way
        // round, a failed piece would stop all later reads and the old contents of the temporaries
        // would be stored again.
        ok = reader.read (destinations, 2, sourceStart + static_cast<int64_t> (done), n, true) && ok;

        const std::pair<int32_t*, int> filled[2] = {{temp0, choice.slot0}, {temp1, choice.slot1}};

        for (const auto& [temp, channel] : filled)
        {
            if (channel < 0)
                continue;

            int16_t* out = channelPointers[static_cast<std::size_t> (channel)] + bufferStart + done;

            // JUCE readers of floating-point data put floats into the int buffers, so the same
            // memory is read as floats; otherwise it holds 32-bit integers.
            if (reader.usesFloatingPointData)
                convertFloatsTo16 (out, reinterpret_cast<const float*> (temp), n);
            else
                brx::convert32sTo16s (out, temp, n);
        }

        done += static_cast<uint64_t> (n);
    }

    // When only one channel was written, the first is copied to the second so that both sides
    // carry the sound.
    if (numChannels >= 2 && choice.wroteOneChannel())
        brx::copy16s (channelPointers[1] + bufferStart, channelPointers[0] + bufferStart,
                      static_cast<int> (count));

    brx::free (temp0);
    brx::free (temp1);
    return ok;
}

void CachedAudioSampleBuffer::copyRegion (int64_t sourceChannel, int64_t sourceStart, int destinationChannel,
                                          int destinationStart, int count,
                                          juce::AudioBuffer<float>& destination) const
{
    // An unusable destination or a negative source channel leaves the destination untouched,
    // whereas a source position out of range yields zeros.
    if (count <= 0 || !juce::isPositiveAndBelow (destinationChannel, destination.getNumChannels()) ||
        destinationStart < 0 || destinationStart >= destination.getNumSamples() || sourceChannel < 0)
        return;

    count = std::min (count, destination.getNumSamples() - destinationStart);
    destination.setNotClear();
    copyRegionTo (static_cast<uint64_t> (sourceChannel), sourceStart,
                  destination.getWritePointer (destinationChannel, destinationStart), count);
}

void CachedAudioSampleBuffer::copyRegionTo (uint64_t sourceChannel, int64_t sourceStart, float* destination,
                                            int count) const noexcept
{
    if (count <= 0)
        return;

    const int16_t* channel = getChannel (sourceChannel);
    const auto length = static_cast<int64_t> (numSamples);

    // Covers a missing channel and a request wholly before or after the samples; 512 samples from
    // -512 end just before the first one.
    if (channel == nullptr || sourceStart >= length || sourceStart + count <= 0)
    {
        brx::zero32f (destination, count);
        return;
    }

    int offset = 0;

    if (sourceStart < 0)
    {
        // The offset fits an int, because the check above leaves only starts whose distance to 0
        // is less than count.
        offset = static_cast<int> (-sourceStart);
        brx::zero32f (destination, offset);
    }

    // With 100 samples stored, a request of 256 from -100 gives 100 zeros, then 100 samples, then
    // 56 zeros.
    const auto available =
        static_cast<int> (std::min<int64_t> (count - offset, length - (sourceStart + offset)));
    brx::convert16sTo32f (destination + offset, channel + sourceStart + offset, available);
    brx::zero32f (destination + offset + available, count - offset - available);
}

// Each sign is scaled to its own limit, so 1.0 gives 32767 and -1.0 gives -32768. The cast cuts
// towards zero: 0.5 becomes 16383, not the 16384 that readRegion would store.
int16_t CachedAudioSampleBuffer::toSample (float x) noexcept
{
    if (x >= 0.0f)
        return x > 1.0f ? int16_t (32767) : static_cast<int16_t> (x * 32767.0f);

    if (x < 0.0f)
        return x < -1.0f ? int16_t (-32768) : static_cast<int16_t> (x * 32768.0f);

    return 0; // NaN
}

// Pulls the whole region in a single call, with temporaries as long as the region. The source must
// already be prepared, as only its position is set here. If memory runs out, the stored samples
// stay as they were.
void CachedAudioSampleBuffer::fillFromSource (juce::PositionableAudioSource& source, uint64_t bufferStart,
                                              uint64_t count, int64_t sourcePosition)
{
    if (count == 0 || numChannels == 0 || bufferStart >= numSamples)
        return;

    count = std::min (count, numSamples - bufferStart);
    const auto n = static_cast<int> (
        std::min<uint64_t> (count, static_cast<uint64_t> (std::numeric_limits<int>::max())));

    float* temps[2] = {brx::allocate32f (n), numChannels >= 2 ? brx::allocate32f (n) : nullptr};
    const int tempChannels = numChannels >= 2 ? 2 : 1;

    if (temps[0] != nullptr && (tempChannels == 1 || temps[1] != nullptr))
    {
        // The wrapper only refers to the temporaries, which are freed below once it has gone.
        juce::AudioBuffer<float> wrapper (temps, tempChannels, n);
        // A source that writes less than it was asked for then leaves silence instead of
        // uninitialised memory.
        wrapper.clear();
        source.setNextReadPosition (sourcePosition);
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&wrapper, 0, n));

        for (int c = 0; c < tempChannels; ++c)
        {
            int16_t* out = channelPointers[static_cast<std::size_t> (c)] + bufferStart;

            for (int i = 0; i < n; ++i)
                out[i] = toSample (temps[c][i]);
        }
    }

    brx::free (temps[0]);
    brx::free (temps[1]);
}

void CachedAudioSampleBuffer::writeFromBuffer (juce::AudioBuffer<float>& source, uint64_t bufferStart,
                                               uint64_t count, int sourceStart)
{
    if (count == 0 || numChannels == 0 || bufferStart >= numSamples || sourceStart < 0 ||
        sourceStart >= source.getNumSamples() || source.getNumChannels() == 0)
        return;

    // The shortest of three limits wins: 1000 requested, 800 free in the buffer and 300 left in
    // the source copy 300.
    const auto n = static_cast<int> (std::min<uint64_t> (
        {count, numSamples - bufferStart, static_cast<uint64_t> (source.getNumSamples() - sourceStart)}));
    // The second channel is written only when both sides have one; a mono source leaves it as it
    // was.
    const int channels = (numChannels >= 2 && source.getNumChannels() >= 2) ? 2 : 1;

    for (int c = 0; c < channels; ++c)
    {
        const float* in = source.getReadPointer (c, sourceStart);
        int16_t* out = channelPointers[static_cast<std::size_t> (c)] + bufferStart;

        for (int i = 0; i < n; ++i)
            out[i] = toSample (in[i]);
    }

    source.setNotClear();
}

} // namespace brio
