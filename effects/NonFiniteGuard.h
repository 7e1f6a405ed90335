#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace fx
{

namespace detail
{
    /** The sample's bits without its sign: 0 for either zero, from 0x7f800000 on for an infinity or a NaN. */
    inline uint32_t magnitudeBits (float sample) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &sample, sizeof bits);
        return bits & 0x7fffffffu;
    }
} // namespace detail

/** What one pass over a block finds in it. */
enum class BlockContent
{
    silent,   ///< every sample is zero of either sign (a buffer flagged clear is)
    finite,   ///< at least one sample is not zero, and every one is a finite number
    nonFinite ///< at least one sample is a NaN or an infinity
};

/** Finds whether the block is exact silence, finite sound or holds a non-finite sample, in one pass over
    it in integer steps, which need no order: the largest magnitude is 0 only for silence, and from
    0x7f800000 on only for an infinity or a NaN. Any thread; no allocation. */
inline BlockContent scanBlockContent (const juce::AudioBuffer<float>& block) noexcept
{
    if (block.hasBeenCleared())
        return BlockContent::silent;

    uint32_t largest = 0;
    for (int c = 0; c < block.getNumChannels(); ++c)
    {
        const auto* samples = block.getReadPointer (c);

        for (int i = 0; i < block.getNumSamples(); ++i)
            largest = std::max (largest, detail::magnitudeBits (samples[i]));
        if (largest >= 0x7f800000u)
            return BlockContent::nonFinite;
    }

    return largest == 0 ? BlockContent::silent : BlockContent::finite;
}

/** True when every sample of the block's first `channels` channels is +0.0 (not -0.0: a stage that turns
    +0.0 into +0.0 may leave such a block as it is); a buffer flagged clear is. Any thread; no allocation. */
inline bool holdsOnlyPositiveZeros (const juce::AudioBuffer<float>& block, int channels) noexcept
{
    if (block.hasBeenCleared())
        return true;

    uint32_t bits = 0;
    for (int c = 0; c < std::min (channels, block.getNumChannels()); ++c)
    {
        const auto* samples = block.getReadPointer (c);

        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            uint32_t sampleBits;
            std::memcpy (&sampleBits, &samples[i], sizeof sampleBits);
            bits |= sampleBits;
        }
        if (bits != 0)
            return false;
    }
    return true;
}

/** Adds +0.0 to the first numSamples of the block's first `channels` channels, as adding a block of
    +0.0 would: -0.0 becomes +0.0 and every other value stays. A buffer flagged clear stays as it is. Any
    thread; no allocation. */
inline void addPositiveZeros (juce::AudioBuffer<float>& block, int channels, int numSamples) noexcept
{
    if (block.hasBeenCleared())
        return;

    for (int c = 0; c < std::min (channels, block.getNumChannels()); ++c)
    {
        auto* samples = block.getWritePointer (c);

        for (int i = 0; i < std::min (numSamples, block.getNumSamples()); ++i)
            samples[i] += 0.0f;
    }
}

/** True when every sample of the block is a finite number (a buffer flagged clear is). Any thread; no
    allocation. */
inline bool hasOnlyFiniteSamples (const juce::AudioBuffer<float>& block) noexcept
{
    return scanBlockContent (block) != BlockContent::nonFinite;
}

/** Replaces every NaN or infinite sample of the block by 0, leaving the others as they are. Any thread;
    no allocation. */
inline void silenceNonFiniteSamples (juce::AudioBuffer<float>& block) noexcept
{
    for (int c = 0; c < block.getNumChannels(); ++c)
    {
        auto* samples = block.getWritePointer (c);

        for (int i = 0; i < block.getNumSamples(); ++i)
            if (!std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}

} // namespace fx
