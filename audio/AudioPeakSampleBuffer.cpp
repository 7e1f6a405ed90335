/*
 * Passes construction on to the 8-bit base buffer, while both overrides leave their arguments
 * untouched.
 */
#include "audio/AudioPeakSampleBuffer.h"

namespace brio
{

// The third argument is ignored: the base gets -1 whatever index the caller passes.
AudioPeakSampleBuffer::AudioPeakSampleBuffer (uint64_t channels, uint64_t samples, int)
    : AudioBuffer<uint8_t> (channels, samples, -1)
{
}

AudioPeakSampleBuffer::AudioPeakSampleBuffer (uint8_t* const* channels, uint64_t channelCount,
                                              uint64_t samples)
    : AudioBuffer<uint8_t> (channels, channelCount, samples)
{
}

bool AudioPeakSampleBuffer::readFromReader (juce::AudioFormatReader&, const ReadRequest&)
{
    return false;
}

void AudioPeakSampleBuffer::copyToBuffer (const CopyRegion&, juce::AudioBuffer<float>&) const {}

} // namespace brio
