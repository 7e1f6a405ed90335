#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace brio
{

/** Reverses numSamples samples from startSample in place in every channel of the buffer and marks the
    buffer as holding sound. Fewer than 2 samples leave the buffer untouched. Any thread; no allocation. */
void reverseChannels (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;

} // namespace brio
