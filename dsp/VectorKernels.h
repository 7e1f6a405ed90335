#pragma once

#include <cstddef>
#include <cstdint>

/** The vector entries every audio subsystem runs its buffers, copies, mixing and sample conversions through.
    Each forwards to the back end chosen at start-up (brx::initialiseBackend). Counts are element counts; a
    count of 0 writes nothing and reads nothing. Every entry may be called from any thread, takes no lock and,
    except the allocation entries, never allocates, so all others are safe on the audio thread. A channel list
    is an array of channel pointers ended by a null pointer; no entry reads a channel the list does not hold.
    Packed 24-bit values (24s) are three bytes each, least significant first. */
namespace brx
{

/** At least `bytes` bytes aligned to 32 bytes, or null. Free it with brx::free. Any thread; allocates. */
void* malloc (std::size_t bytes) noexcept;
/** Gives back memory of brx::malloc or an allocate entry; null is ignored. Any thread. */
void free (void* pointer) noexcept;

/** 32-byte aligned storage for n unsigned bytes, or null. Any thread; allocates. */
uint8_t* allocate8u (std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void copy8u (uint8_t* dst, const uint8_t* src, std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void move8u (uint8_t* dst, const uint8_t* src, std::size_t n) noexcept;
/** Sets n elements to value. Any thread. */
void set8u (uint8_t* dst, uint8_t value, std::size_t n) noexcept;
/** Clears n elements. Any thread. */
void zero8u (uint8_t* dst, std::size_t n) noexcept;

/** 32-byte aligned storage for n signed bytes, or null. Any thread; allocates. */
int8_t* allocate8s (std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void copy8s (int8_t* dst, const int8_t* src, std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void move8s (int8_t* dst, const int8_t* src, std::size_t n) noexcept;
/** Sets n elements to value. Any thread. */
void set8s (int8_t* dst, int8_t value, std::size_t n) noexcept;
/** Clears n elements. Any thread. */
void zero8s (int8_t* dst, std::size_t n) noexcept;

/** 32-byte aligned storage for n 16-bit integers, or null. Any thread; allocates. */
int16_t* allocate16s (std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void copy16s (int16_t* dst, const int16_t* src, std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void move16s (int16_t* dst, const int16_t* src, std::size_t n) noexcept;
/** Sets n elements to value. Any thread. */
void set16s (int16_t* dst, int16_t value, std::size_t n) noexcept;
/** Clears n elements. Any thread. */
void zero16s (int16_t* dst, std::size_t n) noexcept;

/** 32-byte aligned storage for n unsigned 16-bit integers, or null. Any thread; allocates. */
uint16_t* allocate16u (std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void copy16u (uint16_t* dst, const uint16_t* src, std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void move16u (uint16_t* dst, const uint16_t* src, std::size_t n) noexcept;
/** Sets n elements to value. Any thread. */
void set16u (uint16_t* dst, uint16_t value, std::size_t n) noexcept;
/** Clears n elements. Any thread. */
void zero16u (uint16_t* dst, std::size_t n) noexcept;

/** 32-byte aligned storage for n 32-bit integers, or null. Any thread; allocates. */
int32_t* allocate32s (std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void copy32s (int32_t* dst, const int32_t* src, std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void move32s (int32_t* dst, const int32_t* src, std::size_t n) noexcept;
/** Sets n elements to value. Any thread. */
void set32s (int32_t* dst, int32_t value, std::size_t n) noexcept;
/** Clears n elements. Any thread. */
void zero32s (int32_t* dst, std::size_t n) noexcept;

/** 32-byte aligned storage for n unsigned 32-bit integers, or null. Any thread; allocates. */
uint32_t* allocate32u (std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void copy32u (uint32_t* dst, const uint32_t* src, std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void move32u (uint32_t* dst, const uint32_t* src, std::size_t n) noexcept;
/** Sets n elements to value. Any thread. */
void set32u (uint32_t* dst, uint32_t value, std::size_t n) noexcept;
/** Clears n elements. Any thread. */
void zero32u (uint32_t* dst, std::size_t n) noexcept;

/** 32-byte aligned storage for n 64-bit integers, or null. Any thread; allocates. */
int64_t* allocate64s (std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void copy64s (int64_t* dst, const int64_t* src, std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void move64s (int64_t* dst, const int64_t* src, std::size_t n) noexcept;
/** Sets n elements to value. Any thread. */
void set64s (int64_t* dst, int64_t value, std::size_t n) noexcept;
/** Clears n elements. Any thread. */
void zero64s (int64_t* dst, std::size_t n) noexcept;

/** 32-byte aligned storage for n unsigned 64-bit integers, or null. Any thread; allocates. */
uint64_t* allocate64u (std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void copy64u (uint64_t* dst, const uint64_t* src, std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void move64u (uint64_t* dst, const uint64_t* src, std::size_t n) noexcept;
/** Sets n elements to value. Any thread. */
void set64u (uint64_t* dst, uint64_t value, std::size_t n) noexcept;
/** Clears n elements. Any thread. */
void zero64u (uint64_t* dst, std::size_t n) noexcept;

/** 32-byte aligned storage for n floats, or null. Any thread; allocates. */
float* allocate32f (std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void copy32f (float* dst, const float* src, std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void move32f (float* dst, const float* src, std::size_t n) noexcept;
/** Sets n elements to value. Any thread. */
void set32f (float* dst, float value, std::size_t n) noexcept;
/** Clears n elements. Any thread. */
void zero32f (float* dst, std::size_t n) noexcept;

/** 32-byte aligned storage for n doubles, or null. Any thread; allocates. */
double* allocate64f (std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void copy64f (double* dst, const double* src, std::size_t n) noexcept;
/** Copies n elements; the ranges may overlap. Any thread. */
void move64f (double* dst, const double* src, std::size_t n) noexcept;
/** Sets n elements to value. Any thread. */
void set64f (double* dst, double value, std::size_t n) noexcept;
/** Clears n elements. Any thread. */
void zero64f (double* dst, std::size_t n) noexcept;

/** The first smallest element (0 for n = 0). Any thread. */
int16_t min16s (const int16_t* src, std::size_t n) noexcept;
/** The first largest element (0 for n = 0). Any thread. */
int16_t max16s (const int16_t* src, std::size_t n) noexcept;
/** The first smallest element, unsigned comparison (0 for n = 0). Any thread. */
uint16_t min16u (const uint16_t* src, std::size_t n) noexcept;
/** The first largest element, unsigned comparison (0 for n = 0). Any thread. */
uint16_t max16u (const uint16_t* src, std::size_t n) noexcept;
/** The first smallest element (0 for n = 0). Any thread. */
int32_t min32s (const int32_t* src, std::size_t n) noexcept;
/** The first largest element (0 for n = 0). Any thread. */
int32_t max32s (const int32_t* src, std::size_t n) noexcept;
/** The first smallest element, unsigned comparison (0 for n = 0). Any thread. */
uint32_t min32u (const uint32_t* src, std::size_t n) noexcept;
/** The first largest element, unsigned comparison (0 for n = 0). Any thread. */
uint32_t max32u (const uint32_t* src, std::size_t n) noexcept;
/** The first smallest element (0 for n = 0). Any thread. */
float min32f (const float* src, std::size_t n) noexcept;
/** The first largest element (0 for n = 0). Any thread. */
float max32f (const float* src, std::size_t n) noexcept;
/** The first smallest element (0 for n = 0). Any thread. */
double min64f (const double* src, std::size_t n) noexcept;
/** The first largest element (0 for n = 0). Any thread. */
double max64f (const double* src, std::size_t n) noexcept;

/** Both extremes at once (both 0 for n = 0). Any thread. */
void minMax8u (const uint8_t* src, std::size_t n, uint8_t& minimum, uint8_t& maximum) noexcept;
/** Both extremes at once (both 0 for n = 0). Any thread. */
void minMax16s (const int16_t* src, std::size_t n, int16_t& minimum, int16_t& maximum) noexcept;
/** Both extremes at once, unsigned comparison (both 0 for n = 0). Any thread. */
void minMax16u (const uint16_t* src, std::size_t n, uint16_t& minimum, uint16_t& maximum) noexcept;
/** Both extremes at once (both 0 for n = 0). Any thread. */
void minMax32s (const int32_t* src, std::size_t n, int32_t& minimum, int32_t& maximum) noexcept;
/** Both extremes at once, unsigned comparison (both 0 for n = 0). Any thread. */
void minMax32u (const uint32_t* src, std::size_t n, uint32_t& minimum, uint32_t& maximum) noexcept;
/** Both extremes at once (both 0 for n = 0). Any thread. */
void minMax32f (const float* src, std::size_t n, float& minimum, float& maximum) noexcept;
/** Both extremes at once (both 0 for n = 0). Any thread. */
void minMax64f (const double* src, std::size_t n, double& minimum, double& maximum) noexcept;

/** dst[i] = |src[i]|. Any thread. */
void abs32f (float* dst, const float* src, std::size_t n) noexcept;
/** dst[i] = src[i], values above 0 becoming 0. Any thread. */
void thresholdGT32f (float* dst, const float* src, std::size_t n) noexcept;
/** dst[i] = src[i], values below 0 becoming 0. Any thread. */
void thresholdLT32f (float* dst, const float* src, std::size_t n) noexcept;
/** dst[i] = src[i]². Any thread. */
void square32f (float* dst, const float* src, std::size_t n) noexcept;
/** dst[i] = √src[i]. Any thread. */
void sqrt32f (float* dst, const float* src, std::size_t n) noexcept;
/** data[i] ×= value. Any thread. */
void multiplyByConstant32f (float* data, float value, std::size_t n) noexcept;
/** data[i] += value. Any thread. */
void addConstant32f (float* data, float value, std::size_t n) noexcept;
/** dst[i] += src[i] × value. Any thread. */
void addProductWithConstant32f (float* dst, const float* src, float value, std::size_t n) noexcept;
/** dst[i] = a[i] × b[i]. Any thread. */
void multiply32f (float* dst, const float* a, const float* b, std::size_t n) noexcept;
/** dst[i] += a[i] × b[i]. Any thread. */
void addProduct32f (float* dst, const float* a, const float* b, std::size_t n) noexcept;
/** The sum, added in index order in single precision (0 for n = 0). Any thread. */
float sumAccurate32f (const float* src, std::size_t n) noexcept;
/** The sum, added in index order in single precision (0 for n = 0). Any thread. */
float sumFast32f (const float* src, std::size_t n) noexcept;
/** The mean, summed in double precision (0 for n = 0). Any thread. */
float meanAccurate32f (const float* src, std::size_t n) noexcept;
/** The mean, summed in single precision (0 for n = 0). Any thread. */
float meanFast32f (const float* src, std::size_t n) noexcept;
/** The sum in double precision (0 for n = 0). Any thread. */
double sumAccurate64f (const double* src, std::size_t n) noexcept;
/** The sum in double precision (0 for n = 0). Any thread. */
double sumFast64f (const double* src, std::size_t n) noexcept;
/** The mean in double precision (0 for n = 0). Any thread. */
double meanAccurate64f (const double* src, std::size_t n) noexcept;
/** The mean in double precision (0 for n = 0). Any thread. */
double meanFast64f (const double* src, std::size_t n) noexcept;
/** dst[i] += src[i], wrapping around on overflow. Any thread. */
void add16sInPlace (int16_t* dst, const int16_t* src, std::size_t n) noexcept;
/** dst[i] = a[i] + b[i], wrapping around on overflow. Any thread. */
void add16s (int16_t* dst, const int16_t* a, const int16_t* b, std::size_t n) noexcept;
/** dst[i] += src[i]. Any thread. */
void add32fInPlace (float* dst, const float* src, std::size_t n) noexcept;
/** dst[i] = a[i] + b[i]. Any thread. */
void add32f (float* dst, const float* a, const float* b, std::size_t n) noexcept;
/** dst[i] += src[i]. Any thread. */
void add64fInPlace (double* dst, const double* src, std::size_t n) noexcept;
/** dst[i] = a[i] + b[i]. Any thread. */
void add64f (double* dst, const double* a, const double* b, std::size_t n) noexcept;

/** Reverses the order of n elements in place. Any thread. */
void flip8u (uint8_t* data, std::size_t n) noexcept;
/** Reverses the order of n elements in place. Any thread. */
void flip16u (uint16_t* data, std::size_t n) noexcept;
/** Reverses the order of n elements in place. Any thread. */
void flip32f (float* data, std::size_t n) noexcept;
/** Reverses the order of n elements in place. Any thread. */
void flip64f (double* data, std::size_t n) noexcept;
/** Reverses the byte order of each of n elements in place. Any thread. */
void swapBytes16u (uint16_t* data, std::size_t n) noexcept;
/** Reverses the byte order of each of n packed 3-byte elements in place. Any thread. */
void swapBytes24u (uint8_t* data, std::size_t n) noexcept;
/** Reverses the byte order of each of n elements in place. Any thread. */
void swapBytes32u (uint32_t* data, std::size_t n) noexcept;
/** Reverses the byte order of each of n elements in place. Any thread. */
void swapBytes64u (uint64_t* data, std::size_t n) noexcept;

/** Shifts each element left by `shift` bits (bits shifted out are lost; 8 or more give 0). Any thread. */
void shiftLeft8u (uint8_t* data, int shift, std::size_t n) noexcept;
/** Shifts each element right by `shift` bits, filling with zeros. Any thread. */
void shiftRight8u (uint8_t* data, int shift, std::size_t n) noexcept;
/** Shifts each element left by `shift` bits, wrapping in 16 bits. Any thread. */
void shiftLeft16s (int16_t* data, int shift, std::size_t n) noexcept;
/** Shifts each element right by `shift` bits, keeping its sign. Any thread. */
void shiftRight16s (int16_t* data, int shift, std::size_t n) noexcept;
/** Shifts each element left by `shift` bits. Any thread. */
void shiftLeft16u (uint16_t* data, int shift, std::size_t n) noexcept;
/** Shifts each element right by `shift` bits, filling with zeros. Any thread. */
void shiftRight16u (uint16_t* data, int shift, std::size_t n) noexcept;
/** Shifts each element left by `shift` bits, wrapping in 32 bits. Any thread. */
void shiftLeft32s (int32_t* data, int shift, std::size_t n) noexcept;
/** Shifts each element right by `shift` bits, keeping its sign. Any thread. */
void shiftRight32s (int32_t* data, int shift, std::size_t n) noexcept;

/** Floats to 16-bit: × 32767, truncated toward zero, clamped; NaN gives 0. Any thread. */
void convert32fTo16s (int16_t* dst, const float* src, std::size_t n) noexcept;
/** 16-bit to floats, × 2^-15. Any thread. */
void convert16sTo32f (float* dst, const int16_t* src, std::size_t n) noexcept;
/** Floats to 32-bit: × 2^31, truncated toward zero, clamped; NaN gives 0. Any thread. */
void convert32fTo32s (int32_t* dst, const float* src, std::size_t n) noexcept;
/** 32-bit to floats, × 2^-31. Any thread. */
void convert32sTo32f (float* dst, const int32_t* src, std::size_t n) noexcept;
/** Floats to doubles, exactly. Any thread. */
void convert32fTo64f (double* dst, const float* src, std::size_t n) noexcept;
/** Doubles to floats, rounded to nearest; finite values beyond the float range saturate. Any thread. */
void convert64fTo32f (float* dst, const double* src, std::size_t n) noexcept;
/** Unsigned bytes to floats, (src[i] − 128) × 2^-7. Any thread. */
void convert8uTo32f (float* dst, const uint8_t* src, std::size_t n) noexcept;
/** Packed 24-bit to floats, × 2^-23. Any thread. */
void convert24sTo32f (float* dst, const uint8_t* src, std::size_t n) noexcept;
/** Floats to packed 24-bit: × 2^23, rounded to nearest (ties to even), saturated. Any thread. */
void convert32fTo24s (uint8_t* dst, const float* src, std::size_t n) noexcept;
/** Packed 24-bit to 32-bit integers of the same value. Any thread. */
void convert24sTo32s (int32_t* dst, const uint8_t* src, std::size_t n) noexcept;
/** 32-bit integers to packed 24-bit, × 2^7, saturated. Any thread. */
void convert32sTo24s (uint8_t* dst, const int32_t* src, std::size_t n) noexcept;

/** 32-bit to 16-bit: ÷ 65536, rounded to nearest (ties to even), saturated. Not dispatched. Any thread. */
void convert32sTo16s (int16_t* dst, const int32_t* src, std::size_t n) noexcept;

/** dst[j × numChannels + c] = channels[c][j]; null channels are skipped. Any thread. */
void interleave32f (float* dst, const float* const* channels, int numChannels, std::size_t n) noexcept;
/** channels[c][j] = src[j × numChannels + c]; null channels are skipped. Any thread. */
void deinterleave32f (float* const* channels, const float* src, int numChannels, std::size_t n) noexcept;
/** numChannels 16-bit channels of the list to interleaved floats × 2^-15; nothing when the list holds fewer
    channels. Any thread. */
void interleave16sTo32f (float* dst, const int16_t* const* channels, int numChannels, std::size_t n) noexcept;
/** Interleaved 16-bit frames to the float channels of the list: one channel takes a stereo source's mean or a
    mono source; two take a stereo source's channels or a mono source twice; more take source channel c in
    channel c and the last source channel in the rest. Negative values × 2^-15, others ÷ 32767, so both
    −32768 and 32767 are full scale. Any thread. */
void deinterleave16sTo32f (float* const* channels, const int16_t* src, int numSrcChannels,
                           std::size_t n) noexcept;
/** Float channels to interleaved 16-bit frames (non-negative × 32767, negative × 32768, truncated, clamped):
    numChannels × n samples from the first numChannels channels of the list; nothing when the list holds
    fewer. Any thread. */
void interleave32fTo16s (int16_t* dst, const float* const* channels, int numChannels, std::size_t n) noexcept;
/** Interleaved float frames to the 16-bit channels of the list (× 32768, nearest with ties to even,
    saturated): a mono source goes to every channel; otherwise source channel c to channel c and the last
    source channel to the rest. Any thread. */
void deinterleave32fTo16s (int16_t* const* channels, const float* src, int numSrcChannels,
                           std::size_t n) noexcept;
/** Keeps numChannels × n interleaved samples away from denormals: each frame's samples get the same tiny
    offset, +1e-20 then −1e-20 frame after frame. Any thread. */
void antiDenormal32f (float* data, int numChannels, std::size_t n) noexcept;

} // namespace brx
