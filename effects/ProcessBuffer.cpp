/*
 * Points an owned array of channel pointers at samples held elsewhere, without copying any
 * samples. The array has to be allocated first; both assign overloads then go through
 * assignPointers, which is bound by the current channel count, while refer is bound by the
 * allocated capacity.
 */
#include "effects/ProcessBuffer.h"

namespace audio
{

void ProcessBuffer<float>::allocate (int32_t n)
{
    n = juce::jmax (0, n);
    channels.reset (new float*[static_cast<size_t> (n)]());
    numChannels = n;
    capacity = n;
    numFrames = 0;
}

void ProcessBuffer<float>::assignPointers (float* const* source, int32_t count, int32_t frames) noexcept
{
    // The limit is the current count, which shrinks with each narrower assign: after allocate (8)
    // and an assign of 2 channels, an assign of 4 is ignored until refer or allocate widens the
    // view.
    if (count > numChannels || count > kMaxChannels || count < 0)
        return;

    for (int i = 0; i < count; ++i)
        channels[static_cast<size_t> (i)] = source[i];
    for (int i = count; i < numChannels; ++i)
        channels[static_cast<size_t> (i)] = nullptr;

    numChannels = count;
    numFrames = frames;
}

void ProcessBuffer<float>::assign (const juce::AudioBuffer<float>& source) noexcept
{
    // The view only points at the samples; writing through it is the owner's business.
    assignPointers (const_cast<float* const*> (source.getArrayOfReadPointers()), source.getNumChannels(),
                    source.getNumSamples());
}

void ProcessBuffer<float>::assign (const ProcessBuffer& source) noexcept
{
    assignPointers (source.getChannels(), source.getNumChannels(), source.getNumFrames());
}

void ProcessBuffer<float>::refer (float* const* source, int32_t count, int32_t frames) noexcept
{
    count = juce::jlimit (0, capacity, count);
    for (int i = 0; i < count; ++i)
        channels[static_cast<size_t> (i)] = source[i];
    for (int i = count; i < capacity; ++i)
        channels[static_cast<size_t> (i)] = nullptr;
    numChannels = count;
    numFrames = frames;
}

void ProcessBuffer<float>::advance (int32_t k) noexcept
{
    if (k < 0 || numFrames < k)
        return;

    // Null entries are skipped so that they still compare equal to null afterwards.
    for (int i = 0; i < numChannels; ++i)
        if (channels[static_cast<size_t> (i)] != nullptr)
            channels[static_cast<size_t> (i)] += k;
    numFrames -= k;
}

} // namespace audio
