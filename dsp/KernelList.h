/*
 * Holds one list of rows, BRX_KERNELS, that describes each vector entry by result type, name,
 * parameters and arguments, and applies a macro X to each row to turn it into code. Here X makes
 * one function pointer per row, which gives DispatchTable its members; in dsp/PlainKernels.cpp
 * another X makes the initialiser for that struct. The initialiser fills members by position, so
 * the shared row order is what ties the two together. Calls go through kernelTable, which
 * selectBackend replaces as a whole. The helper macros shorten groups of rows that differ in name
 * and element type.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// Every dispatched vector entry, in table order: X (result, name, (parameters), (arguments)).
// The dispatch table, the forwarding entries and each back end's table are all generated from this one list,
// so the three can never disagree. brx::convert32sTo16s is not dispatched and is not listed.

#define BRX_MEMORY_FAMILY(X, tag, T)                                                                         \
    X (T*, allocate##tag, (std::size_t n), (n))                                                              \
    X (void, copy##tag, (T * dst, const T* src, std::size_t n), (dst, src, n))                               \
    X (void, move##tag, (T * dst, const T* src, std::size_t n), (dst, src, n))                               \
    X (void, set##tag, (T * dst, T value, std::size_t n), (dst, value, n))                                   \
    X (void, zero##tag, (T * dst, std::size_t n), (dst, n))

// Makes a min and a max row for one element type, so the tag 16s gives min16s and max16s, both
// answering by value. The plain versions answer 0 for n = 0, so a caller that must tell an empty
// range from a real 0 has to test n itself. Fewer types have these rows than have the memory rows:
// the 8-bit and 64-bit integers are left out, so there is no min8u to call.
#define BRX_EXTREMES(X, tag, T)                                                                              \
    X (T, min##tag, (const T* src, std::size_t n), (src, n))                                                 \
    X (T, max##tag, (const T* src, std::size_t n), (src, n))

// One row that reports both extremes through references, so one call does the work of a min and a
// max call. Both results are written even for n = 0, when the plain version sets them to 0. They
// must not refer to elements of src, because the plain version scans src again after it has
// written minimum. uint8_t is covered here although it has no separate min and max rows.
#define BRX_MIN_MAX(X, tag, T)                                                                               \
    X (void, minMax##tag, (const T* src, std::size_t n, T& minimum, T& maximum), (src, n, minimum, maximum))

// Row shape for entries that overwrite their input, with the name given in full and not built from
// a tag. n counts samples and not bytes, which matters for swapBytes24u: its T is uint8_t, as
// there is no 3-byte integer type, yet n = 4 covers 12 bytes. The flips reverse the order of the
// elements, while the byte swaps reverse the bytes inside each one.
#define BRX_IN_PLACE(X, name, T) X (void, name, (T * data, std::size_t n), (data, n))

// Row shape for in-place shifts of all elements by one common bit count. The direction is part of
// the name, so a negative shift does not turn a left shift into a right one: the plain kernels
// leave the data unchanged for 0 or less. A shift of the element's width or more is accepted too
// and gives 0, or −1 for a negative element shifted right.
#define BRX_SHIFT(X, name, T) X (void, name, (T * data, int shift, std::size_t n), (data, shift, n))

// Row shape for reading src and writing dst. The destination type D comes before the source type
// S, in the order of the pointers: convert32fTo16s lists int16_t, then float. The 24-bit formats
// appear as uint8_t with 3 bytes per sample, so n = 100 needs 300 bytes on that side. Entries with
// equal types on both sides, such as abs32f, share the shape, and so do the in-place adds, which
// read dst as well as write it.
#define BRX_CONVERSION(X, name, D, S) X (void, name, (D * dst, const S* src, std::size_t n), (dst, src, n))

// Order and spelling both count here. The order fixes the members of DispatchTable and, through
// the same list, the initialiser in dsp/PlainKernels.cpp. A new row needs a noexcept function of
// that name and exact signature in the plain namespace there, because the initialiser takes its
// address. Parameters and arguments stand in parentheses so that their commas do not split them
// into further macro arguments. Rows with a pattern of their own are written out; the others come
// from the helpers, which receive X and pass it on.
#define BRX_KERNELS(X)                                                                                       \
    X (void*, malloc, (std::size_t bytes), (bytes))                                                          \
    X (void, free, (void* pointer), (pointer))                                                               \
    BRX_MEMORY_FAMILY (X, 8u, uint8_t)                                                                       \
    BRX_MEMORY_FAMILY (X, 8s, int8_t)                                                                        \
    BRX_MEMORY_FAMILY (X, 16s, int16_t)                                                                      \
    BRX_MEMORY_FAMILY (X, 16u, uint16_t)                                                                     \
    BRX_MEMORY_FAMILY (X, 32s, int32_t)                                                                      \
    BRX_MEMORY_FAMILY (X, 32u, uint32_t)                                                                     \
    BRX_MEMORY_FAMILY (X, 64s, int64_t)                                                                      \
    BRX_MEMORY_FAMILY (X, 64u, uint64_t)                                                                     \
    BRX_MEMORY_FAMILY (X, 32f, float)                                                                        \
    BRX_MEMORY_FAMILY (X, 64f, double)                                                                       \
    BRX_EXTREMES (X, 16s, int16_t)                                                                           \
    BRX_EXTREMES (X, 16u, uint16_t)                                                                          \
    BRX_EXTREMES (X, 32s, int32_t)                                                                           \
    BRX_EXTREMES (X, 32u, uint32_t)                                                                          \
    BRX_EXTREMES (X, 32f, float)                                                                             \
    BRX_EXTREMES (X, 64f, double)                                                                            \
    BRX_MIN_MAX (X, 8u, uint8_t)                                                                             \
    BRX_MIN_MAX (X, 16s, int16_t)                                                                            \
    BRX_MIN_MAX (X, 16u, uint16_t)                                                                           \
    BRX_MIN_MAX (X, 32s, int32_t)                                                                            \
    BRX_MIN_MAX (X, 32u, uint32_t)                                                                           \
    BRX_MIN_MAX (X, 32f, float)                                                                              \
    BRX_MIN_MAX (X, 64f, double)                                                                             \
    BRX_CONVERSION (X, abs32f, float, float)                                                                 \
    BRX_CONVERSION (X, thresholdGT32f, float, float)                                                         \
    BRX_CONVERSION (X, thresholdLT32f, float, float)                                                         \
    BRX_CONVERSION (X, square32f, float, float)                                                              \
    BRX_CONVERSION (X, sqrt32f, float, float)                                                                \
    X (void, multiplyByConstant32f, (float* data, float value, std::size_t n), (data, value, n))             \
    X (void, addConstant32f, (float* data, float value, std::size_t n), (data, value, n))                    \
    X (void, addProductWithConstant32f, (float* dst, const float* src, float value, std::size_t n),          \
       (dst, src, value, n))                                                                                 \
    X (void, multiply32f, (float* dst, const float* a, const float* b, std::size_t n), (dst, a, b, n))       \
    X (void, addProduct32f, (float* dst, const float* a, const float* b, std::size_t n), (dst, a, b, n))     \
    X (float, sumAccurate32f, (const float* src, std::size_t n), (src, n))                                   \
    X (float, sumFast32f, (const float* src, std::size_t n), (src, n))                                       \
    X (float, meanAccurate32f, (const float* src, std::size_t n), (src, n))                                  \
    X (float, meanFast32f, (const float* src, std::size_t n), (src, n))                                      \
    X (double, sumAccurate64f, (const double* src, std::size_t n), (src, n))                                 \
    X (double, sumFast64f, (const double* src, std::size_t n), (src, n))                                     \
    X (double, meanAccurate64f, (const double* src, std::size_t n), (src, n))                                \
    X (double, meanFast64f, (const double* src, std::size_t n), (src, n))                                    \
    BRX_CONVERSION (X, add16sInPlace, int16_t, int16_t)                                                      \
    X (void, add16s, (int16_t * dst, const int16_t* a, const int16_t* b, std::size_t n), (dst, a, b, n))     \
    BRX_CONVERSION (X, add32fInPlace, float, float)                                                          \
    X (void, add32f, (float* dst, const float* a, const float* b, std::size_t n), (dst, a, b, n))            \
    BRX_CONVERSION (X, add64fInPlace, double, double)                                                        \
    X (void, add64f, (double* dst, const double* a, const double* b, std::size_t n), (dst, a, b, n))         \
    BRX_IN_PLACE (X, flip8u, uint8_t)                                                                        \
    BRX_IN_PLACE (X, flip16u, uint16_t)                                                                      \
    BRX_IN_PLACE (X, flip32f, float)                                                                         \
    BRX_IN_PLACE (X, flip64f, double)                                                                        \
    BRX_IN_PLACE (X, swapBytes16u, uint16_t)                                                                 \
    BRX_IN_PLACE (X, swapBytes24u, uint8_t)                                                                  \
    BRX_IN_PLACE (X, swapBytes32u, uint32_t)                                                                 \
    BRX_IN_PLACE (X, swapBytes64u, uint64_t)                                                                 \
    BRX_SHIFT (X, shiftLeft8u, uint8_t)                                                                      \
    BRX_SHIFT (X, shiftRight8u, uint8_t)                                                                     \
    BRX_SHIFT (X, shiftLeft16s, int16_t)                                                                     \
    BRX_SHIFT (X, shiftRight16s, int16_t)                                                                    \
    BRX_SHIFT (X, shiftLeft16u, uint16_t)                                                                    \
    BRX_SHIFT (X, shiftRight16u, uint16_t)                                                                   \
    BRX_SHIFT (X, shiftLeft32s, int32_t)                                                                     \
    BRX_SHIFT (X, shiftRight32s, int32_t)                                                                    \
    BRX_CONVERSION (X, convert32fTo16s, int16_t, float)                                                      \
    BRX_CONVERSION (X, convert16sTo32f, float, int16_t)                                                      \
    BRX_CONVERSION (X, convert32fTo32s, int32_t, float)                                                      \
    BRX_CONVERSION (X, convert32sTo32f, float, int32_t)                                                      \
    BRX_CONVERSION (X, convert32fTo64f, double, float)                                                       \
    BRX_CONVERSION (X, convert64fTo32f, float, double)                                                       \
    BRX_CONVERSION (X, convert8uTo32f, float, uint8_t)                                                       \
    BRX_CONVERSION (X, convert24sTo32f, float, uint8_t)                                                      \
    BRX_CONVERSION (X, convert32fTo24s, uint8_t, float)                                                      \
    BRX_CONVERSION (X, convert24sTo32s, int32_t, uint8_t)                                                    \
    BRX_CONVERSION (X, convert32sTo24s, uint8_t, int32_t)                                                    \
    X (void, interleave32f, (float* dst, const float* const* channels, int numChannels, std::size_t n),      \
       (dst, channels, numChannels, n))                                                                      \
    X (void, deinterleave32f, (float* const* channels, const float* src, int numChannels, std::size_t n),    \
       (channels, src, numChannels, n))                                                                      \
    X (void, interleave16sTo32f,                                                                             \
       (float* dst, const int16_t* const* channels, int numChannels, std::size_t n),                         \
       (dst, channels, numChannels, n))                                                                      \
    X (void, deinterleave16sTo32f,                                                                           \
       (float* const* channels, const int16_t* src, int numSrcChannels, std::size_t n),                      \
       (channels, src, numSrcChannels, n))                                                                   \
    X (void, interleave32fTo16s,                                                                             \
       (int16_t * dst, const float* const* channels, int numChannels, std::size_t n),                        \
       (dst, channels, numChannels, n))                                                                      \
    X (void, deinterleave32fTo16s,                                                                           \
       (int16_t* const* channels, const float* src, int numSrcChannels, std::size_t n),                      \
       (channels, src, numSrcChannels, n))                                                                   \
    X (void, antiDenormal32f, (float* data, int numChannels, std::size_t n), (data, numChannels, n))

namespace brx
{

/** The process-wide table of entry pointers, one per entry of BRX_KERNELS in that order. */
struct DispatchTable
{
// Turns a row into a member that points to a function: zero32f becomes void (*zero32f) (float *
// dst, std::size_t n) noexcept. The noexcept is part of the pointer's type, so a function declared
// without it cannot be stored. A declaration has no need of the arguments, but the macro must
// still accept them, as each row passes four values.
#define BRX_TABLE_SLOT(result, name, parameters, arguments) result (*name) parameters noexcept;
    // Expands to one pointer member per row, which keeps the struct an aggregate: a braced list
    // can fill it at compile time, and assigning one table to another copies every pointer. That
    // assignment is not atomic, so it has to be finished before another thread calls an entry.
    BRX_KERNELS (BRX_TABLE_SLOT)
#undef BRX_TABLE_SLOT
};

/** The table the entries forward to. It holds the plain kernels from the start, so that an entry called
   before the start-up selection runs plain code instead of a null pointer; brx::selectBackend overwrites it
   on the message thread at start-up, and it is read without a lock afterwards. */
extern DispatchTable kernelTable;

/** The plain back end's table. Any thread. */
const DispatchTable& plainKernels() noexcept;

} // namespace brx
