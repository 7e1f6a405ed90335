/*
 * Zeroes audio blocks through one free function, shared by the silent sources.
 */
#include "audio/SilentAudioSource.h"

namespace brio
{

void playSilence (const juce::AudioSourceChannelInfo& info) noexcept
{
    // A cleared buffer is already silent throughout, whatever the region.
    if (info.buffer == nullptr || info.buffer->hasBeenCleared() || info.numSamples <= 0)
        return;

    info.buffer->clear (info.startSample, info.numSamples);
}

SilentAudioSource& SilentAudioSource::getInstance()
{
    static SilentAudioSource instance;
    return instance;
}

} // namespace brio
