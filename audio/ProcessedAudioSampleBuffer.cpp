/*
 * Stores float samples that are decoded in place from a reader and later copied out to JUCE
 * buffers. readRegion uses the channel memory itself as the decoding target, so no temporary
 * buffer is needed, and converts integer samples afterwards. copyRegion reads the same channels
 * with bounds checks on both sides.
 */
#include "audio/ProcessedAudioSampleBuffer.h"

#include <algorithm>

namespace brio
{

// The unnamed index is dropped and -1 goes to the base class whatever the caller passes.
ProcessedAudioSampleBuffer::ProcessedAudioSampleBuffer (uint64_t channels, uint64_t samples, int)
    : RegionAudioBuffer<float, ProcessedAudioSampleBuffer> (channels, samples, -1)
{
}

ProcessedAudioSampleBuffer::ProcessedAudioSampleBuffer (float* const* channels, uint64_t channelCount,
                                                        uint64_t samples)
    : RegionAudioBuffer<float, ProcessedAudioSampleBuffer> (channels, channelCount, samples)
{
}

bool ProcessedAudioSampleBuffer::readRegion (juce::AudioFormatReader& reader, uint64_t bufferStart,
                                             uint64_t count, int64_t sourceStart, bool wantLeft,
                                             bool wantRight)
{
    if (count == 0)
        return true;

    if (bufferStart >= numSamples)
        return false;

    // A count that runs past the end is shortened, not refused: with 1000 samples, a start of 900
    // and a count of 200, 100 are read. The int limit keeps the cast valid.
    const auto n = static_cast<int> (std::min<uint64_t> (
        {count, numSamples - bufferStart, static_cast<uint64_t> (std::numeric_limits<int>::max())}));
    const auto choice = chooseReadChannels (static_cast<int> (reader.numChannels), wantLeft, wantRight);

    if (choice.slot0 < 0 && choice.slot1 < 0)
        return false;

    auto target = [this, bufferStart] (int channel)
    { return channel < 0 ? nullptr : channelPointers[static_cast<std::size_t> (channel)] + bufferStart; };

    float* written[2] = {target (choice.slot0), target (choice.slot1)};
    // The reader takes int pointers even when it delivers floats; both types are 32 bits wide, so
    // the samples fit the channel memory exactly.
    int* const destinations[2] = {reinterpret_cast<int*> (written[0]), reinterpret_cast<int*> (written[1])};

    const bool ok = reader.read (destinations, 2, sourceStart, n, true);

    if (!reader.usesFloatingPointData)
    {
        // Full-scale 32-bit integers map to -1 up to 1: 1073741824 becomes 0.5. Each integer is
        // read before its own slot is overwritten.
        constexpr float scale = 1.0f / 2147483648.0f;

        for (float* channel : written)
        {
            if (channel == nullptr)
                continue;

            const auto* asInt = reinterpret_cast<const int32_t*> (channel);

            for (int i = 0; i < n; ++i)
                channel[i] = static_cast<float> (asInt[i]) * scale;
        }
    }

    // When just one channel was decoded, this makes the first two channels equal over the region.
    if (numChannels >= 2 && choice.wroteOneChannel())
        brx::copy32f (channelPointers[1] + bufferStart, channelPointers[0] + bufferStart, n);

    return ok;
}

void ProcessedAudioSampleBuffer::copyRegion (int64_t sourceChannel, int64_t sourceStart,
                                             int destinationChannel, int destinationStart, int count,
                                             juce::AudioBuffer<float>& destination) const
{
    if (count <= 0 || !juce::isPositiveAndBelow (destinationChannel, destination.getNumChannels()) ||
        destinationStart < 0 || destinationStart >= destination.getNumSamples() || sourceChannel < 0)
        return;

    count = std::min (count, destination.getNumSamples() - destinationStart);
    destination.setNotClear();
    float* out = destination.getWritePointer (destinationChannel, destinationStart);
    const float* channel = getChannel (static_cast<uint64_t> (sourceChannel));
    const auto length = static_cast<int64_t> (numSamples);

    for (int i = 0; i < count; ++i)
    {
        // Positions outside the source, or a missing channel, write 0 instead of leaving old data:
        // with sourceStart -2, the first two outputs are 0 and the third is sample 0.
        const int64_t at = sourceStart + i;
        out[i] = (channel != nullptr && at >= 0 && at < length) ? channel[at] : 0.0f;
    }
}

} // namespace brio
