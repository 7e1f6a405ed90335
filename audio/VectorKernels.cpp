/*
 * Gives out aligned memory and runs per-sample loops for conversion, copying and channel layout.
 * The kernels keep no state, so a result depends on the arguments alone. The typed allocators
 * share one aligned allocation function, and their blocks go back through the matching release
 * function. Counts are signed: loops skip a negative one by themselves, while the memset and
 * memmove kernels test it before the cast to size_t.
 */
#include "audio/VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace brx
{

void* malloc (std::size_t bytes, std::size_t alignment)
{
    // Small alignments, 0 included, are raised before the power-of-two test, so only larger ones
    // can fail it.
    if (alignment < sizeof (void*))
        alignment = sizeof (void*);

    if ((alignment & (alignment - 1)) != 0)
        return nullptr;

    // aligned_alloc wants a size that is a multiple of the alignment, and never 0.
    const auto rounded = std::max<std::size_t> (alignment, (bytes + alignment - 1) / alignment * alignment);

    // If the sum above wraps round, the rounded size ends up smaller than the request. Otherwise
    // 100 bytes at alignment 32 become 128.
    if (rounded < bytes)
        return nullptr;

    return std::aligned_alloc (alignment, rounded);
}

int16_t* allocate16s (int count)
{
    // This is the two-argument malloc of this namespace. A count of 0 or less still asks for one
    // 32-byte block.
    return static_cast<int16_t*> (
        malloc (sizeof (int16_t) * static_cast<std::size_t> (std::max (count, 0)), 32));
}

int32_t* allocate32s (int count)
{
    return static_cast<int32_t*> (
        malloc (sizeof (int32_t) * static_cast<std::size_t> (std::max (count, 0)), 32));
}

float* allocate32f (int count)
{
    return static_cast<float*> (malloc (sizeof (float) * static_cast<std::size_t> (std::max (count, 0)), 32));
}

void free (void* pointer)
{
    std::free (pointer);
}

void zero8s (int8_t* destination, int count) noexcept
{
    if (count > 0)
        std::memset (destination, 0, static_cast<std::size_t> (count));
}

void zero32s (int32_t* destination, int count) noexcept
{
    if (count > 0)
        std::memset (destination, 0, sizeof (int32_t) * static_cast<std::size_t> (count));
}

void zero32f (float* destination, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        destination[i] = 0.0f;
}

void copy16s (int16_t* destination, const int16_t* source, int count) noexcept
{
    if (count > 0)
        std::memmove (destination, source, sizeof (int16_t) * static_cast<std::size_t> (count));
}

void copy32f (float* destination, const float* source, int count) noexcept
{
    if (count > 0)
        std::memmove (destination, source, sizeof (float) * static_cast<std::size_t> (count));
}

void move32f (float* destination, const float* source, int count) noexcept
{
    copy32f (destination, source, count);
}

void fill32f (float* destination, int count, float value) noexcept
{
    for (int i = 0; i < count; ++i)
        destination[i] = value;
}

void convert32fTo16s (int16_t* destination, const float* source, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        // Clamp before the cast: a float beyond the int range (or NaN) has no defined conversion.
        const float scaled = source[i] * 32767.0f;
        // 0.5 gives 16383.5 and is cut to 16383; -1.0 gives -32767. NaN fails both range tests and
        // the comparison with itself, so it becomes 0, which needs a build that keeps IEEE
        // comparisons.
        destination[i] = scaled >= 32767.0f    ? int16_t (32767)
                         : scaled <= -32768.0f ? int16_t (-32768)
                         : scaled == scaled    ? static_cast<int16_t> (scaled)
                                               : int16_t (0);
    }
}

void convert32sTo16s (int16_t* destination, const int32_t* source, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        // The 64-bit sum leaves room for the added half: 2147483647 would overflow 32 bits, and
        // here rounds to 32768, which the clamp brings to 32767. 98304, or 1.5 * 65536, gives 2.
        const auto rounded = (static_cast<int64_t> (source[i]) + 32768) >> 16;
        destination[i] = static_cast<int16_t> (std::clamp<int64_t> (rounded, -32768, 32767));
    }
}

void convert16sTo32f (float* destination, const int16_t* source, int count) noexcept
{
    constexpr float scale = 1.0f / 32768.0f;

    for (int i = 0; i < count; ++i)
        destination[i] = static_cast<float> (source[i]) * scale;
}

void deinterleave16sTo32f (float* const* destinations, const int16_t* source, int sourceChannels,
                           int frames) noexcept
{
    if (sourceChannels <= 0 || frames <= 0)
        return;

    constexpr float scale = 1.0f / 32768.0f;

    for (int c = 0; destinations[c] != nullptr; ++c)
    {
        // A mono source with two destinations gives min (1, 0) = 0, so both receive channel 0.
        const int from = std::min (c, sourceChannels - 1);
        float* out = destinations[c];

        for (int f = 0; f < frames; ++f)
            out[f] = static_cast<float> (source[f * sourceChannels + from]) * scale;
    }
}

void interleave32f (float* destination, const float* const* channels, int numChannels, int frames) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        for (int f = 0; f < frames; ++f)
            destination[f * numChannels + c] = channels[c][f];
}

void deinterleave32f (float* const* channels, const float* source, int numChannels, int frames) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        for (int f = 0; f < frames; ++f)
            channels[c][f] = source[f * numChannels + c];
}

void antiDenormal32f (float* buffer, int numChannels, int frames) noexcept
{
    if (numChannels <= 0 || frames <= 0)
        return;

    const int count = numChannels * frames;
    // Far above the smallest normal float, about 1.2e-38, so a zero sample becomes a normal
    // number, yet lost in rounding at ordinary levels.
    float offset = 1e-20f;

    for (int i = 0; i < count; ++i)
    {
        buffer[i] += offset;
        offset = -offset;
    }
}

void flip32f (float* buffer, int count) noexcept
{
    if (count > 1)
        std::reverse (buffer, buffer + count);
}

} // namespace brx
