#pragma once

#include <cstddef>
#include <cstdint>

/** The vector kernels the audio library runs its sample conversions and copies through. This is the plain
    back end: simple loops the compiler vectorises. Every kernel may be called from any thread, takes no
    lock and, except for the allocation functions, never allocates, so all of them are safe on the audio
    thread. A count of 0 or less does nothing. */
namespace brx
{

/** Memory of at least `bytes` bytes aligned to `alignment` (a power of two), or null. Free it with
    brx::free only. Any thread; allocates. */
void* malloc (std::size_t bytes, std::size_t alignment);

/** 32-byte aligned storage for `count` 16-bit integers, or null. Any thread; allocates. */
int16_t* allocate16s (int count);

/** 32-byte aligned storage for `count` 32-bit integers, or null. Any thread; allocates. */
int32_t* allocate32s (int count);

/** 32-byte aligned storage for `count` floats, or null. Any thread; allocates. */
float* allocate32f (int count);

/** Gives back memory from the allocation functions above; null is allowed. Any thread. */
void free (void* pointer);

/** Writes `count` zero bytes. Any thread. */
void zero8s (int8_t* destination, int count) noexcept;

/** Writes `count` zero 32-bit integers. Any thread. */
void zero32s (int32_t* destination, int count) noexcept;

/** Writes `count` zero floats. Any thread. */
void zero32f (float* destination, int count) noexcept;

/** Copies `count` 16-bit integers; the ranges may overlap. Any thread. */
void copy16s (int16_t* destination, const int16_t* source, int count) noexcept;

/** Copies `count` floats; the ranges may overlap. Any thread. */
void copy32f (float* destination, const float* source, int count) noexcept;

/** Copies `count` floats where the ranges may overlap. Any thread. */
void move32f (float* destination, const float* source, int count) noexcept;

/** Sets `count` floats to `value`. Any thread. */
void fill32f (float* destination, int count, float value) noexcept;

/** Floats to 16-bit integers: multiplied by 32767, truncated toward zero and clamped to -32768..32767.
    Any thread. */
void convert32fTo16s (int16_t* destination, const float* source, int count) noexcept;

/** 32-bit to 16-bit integers keeping the upper 16 bits: divided by 65536, rounded to nearest and
    clamped. Any thread. */
void convert32sTo16s (int16_t* destination, const int32_t* source, int count) noexcept;

/** 16-bit integers to floats, multiplied by 2^-15. Any thread. */
void convert16sTo32f (float* destination, const int16_t* source, int count) noexcept;

/** Splits interleaved 16-bit frames into float channels (× 2^-15). `destinations` ends with a null
    pointer; destination c receives source channel c, and destinations beyond the source's channel count
    receive a copy of the last source channel. Any thread. */
void deinterleave16sTo32f (float* const* destinations, const int16_t* source, int sourceChannels,
                           int frames) noexcept;

/** Writes frame f of channel c to destination [f × numChannels + c]. Any thread. */
void interleave32f (float* destination, const float* const* channels, int numChannels, int frames) noexcept;

/** The reverse of interleave32f: element [f × numChannels + c] goes to frame f of channel c. Any thread. */
void deinterleave32f (float* const* channels, const float* source, int numChannels, int frames) noexcept;

/** Keeps an interleaved block away from denormal numbers by adding a tiny offset of alternating sign
    (1e-20, -1e-20, ...) to successive samples; audibly nothing changes. Any thread. */
void antiDenormal32f (float* buffer, int numChannels, int frames) noexcept;

/** Reverses `count` floats in place. Any thread. */
void flip32f (float* buffer, int count) noexcept;

} // namespace brx
