// The plain back end: portable loops over the C library that the compiler vectorises. The rows the
// accelerated back end alone defined (means, byte swaps, shifts, 32f/64f and 24-bit conversions, the 16-bit
// interleavers) follow its operation, scale factor and rounding: integer scaling rounds to nearest with ties
// to even, and every narrowing conversion saturates.

#include "dsp/KernelList.h"
#include "dsp/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace brx
{
namespace plain
{
    namespace
    {

        // In bytes, so eight floats. AlignedAudioBuffer::strideFor rounds to the same eight, which
        // is why a channel that starts a whole number of strides into a block is aligned as well.
        constexpr std::size_t kAlignment = 32;

        // Rounds the request up to whole 32-byte units, so 1 byte takes 32 and 33 bytes take 64.
        // The contents are not initialised. Null means that the request was too large or that
        // memory ran out.
        void* malloc (std::size_t bytes) noexcept
        {
            // aligned_alloc wants a multiple of the alignment, and never 0.
            if (bytes > std::numeric_limits<std::size_t>::max() - kAlignment)
                return nullptr;

            // For 0 bytes the division gives 0 and the max lifts it to 32, so an empty request
            // still gets a block of its own. The check above keeps the addition from wrapping
            // round to a small size.
            const auto rounded = std::max (kAlignment, (bytes + kAlignment - 1) / kAlignment * kAlignment);
            return std::aligned_alloc (kAlignment, rounded);
        }

        // Counterpart of malloc above, since memory from aligned_alloc goes back through
        // std::free. Null does nothing.
        void free (void* pointer) noexcept
        {
            std::free (pointer);
        }

        // n counts elements, not bytes. The division tests that n * sizeof (T) fits before it is
        // computed, because a wrapped product would yield a block far smaller than the caller
        // expects. Zero elements still give a non-null block unless memory runs out.
        template <typename T> T* allocate (std::size_t n) noexcept
        {
            if (n > std::numeric_limits<std::size_t>::max() / sizeof (T))
                return nullptr;

            return static_cast<T*> (malloc (n * sizeof (T)));
        }

        // Serves both the copy and the move rows. memmove allows the ranges to overlap, which
        // memcpy would not.
        template <typename T> void copy (T* dst, const T* src, std::size_t n) noexcept
        {
            // With the call skipped for n = 0, null pointers are allowed for an empty range;
            // memmove must not be given null even for zero bytes.
            if (n > 0)
                std::memmove (dst, src, n * sizeof (T));
        }

        // A loop and not memset, which repeats a single byte and so cannot write an arbitrary
        // wider value.
        template <typename T> void set (T* dst, T value, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = value;
        }

        // All-zero bytes mean 0 for the integer types and +0.0 for float and double, so one memset
        // serves the whole family.
        template <typename T> void zero (T* dst, std::size_t n) noexcept
        {
            if (n > 0)
                std::memset (dst, 0, n * sizeof (T));
        }

        // The scans replace the candidate only on a strict comparison, so the first of equal extremes wins.
        template <typename T> T minimumOf (const T* src, std::size_t n) noexcept
        {
            // The 0 answered for an empty range looks the same as a real minimum of 0.
            if (n == 0)
                return T{};

            // Starting from the first element spares a limit for each type. A NaN in src[0] stays
            // the result, as no comparison with it is true; a NaN further on is passed over.
            T result = src[0];
            for (std::size_t i = 1; i < n; ++i)
                if (src[i] < result)
                    result = src[i];
            return result;
        }

        // Mirror of minimumOf, with the same answers for an empty range and for NaN.
        template <typename T> T maximumOf (const T* src, std::size_t n) noexcept
        {
            if (n == 0)
                return T{};

            T result = src[0];
            for (std::size_t i = 1; i < n; ++i)
                if (src[i] > result)
                    result = src[i];
            return result;
        }

        // Makes two passes over src. minimum must not refer into src, because maximumOf reads the
        // range after minimum has been written.
        template <typename T> void minMax (const T* src, std::size_t n, T& minimum, T& maximum) noexcept
        {
            minimum = minimumOf (src, n);
            maximum = maximumOf (src, n);
        }

        // Each element is read before the same index is written, so dst may be src itself, as the
        // in-place rows pass it. Ranges that overlap at an offset may read values already changed.
        template <typename T, typename Operation>
        void transform (T* dst, const T* src, std::size_t n, Operation operation) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = operation (src[i]);
        }

        // dst may be the same array as a or b, for the same reason as in transform; the in-place
        // adds pass dst as a.
        template <typename T, typename Operation>
        void combine (T* dst, const T* a, const T* b, std::size_t n, Operation operation) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = operation (a[i], b[i]);
        }

        // Adds from first to last in Accumulator's precision, so that type decides the rounding
        // error: in float 16777216 + 1 stays 16777216, while double holds 16777217. An empty range
        // gives 0.
        template <typename Accumulator, typename T> Accumulator sum (const T* src, std::size_t n) noexcept
        {
            Accumulator total = 0;
            for (std::size_t i = 0; i < n; ++i)
                total += static_cast<Accumulator> (src[i]);
            return total;
        }

        // Divides in Accumulator's precision and converts to T once at the end. The zero count is
        // tested first because 0 / 0 would give NaN.
        template <typename Accumulator, typename T> T mean (const T* src, std::size_t n) noexcept
        {
            return n == 0 ? T{} : static_cast<T> (sum<Accumulator> (src, n) / static_cast<Accumulator> (n));
        }

        // Reverses the order of the elements, not the bytes inside them; 0 or 1 elements stay as
        // they are.
        template <typename T> void flip (T* data, std::size_t n) noexcept
        {
            std::reverse (data, data + n);
        }

        // Shifts the bit pattern as unsigned and drops what leaves the top, so nothing saturates:
        // an int16_t of 16384 shifted by 1 becomes −32768. A shift of 0 or less leaves the data
        // alone.
        template <typename T> void shiftLeft (T* data, int shift, std::size_t n) noexcept
        {
            using Unsigned = std::make_unsigned_t<T>;
            // Taken from the unsigned type, whose digits count every bit: 16 for uint16_t, where
            // int16_t would answer 15.
            constexpr int bits = std::numeric_limits<Unsigned>::digits;

            if (shift <= 0)
                return;

            // The test against bits has to guard the shift itself, as shifting a 32-bit value by
            // 32 or more is undefined.
            for (std::size_t i = 0; i < n; ++i)
                data[i] =
                    shift >= bits
                        ? T{}
                        : static_cast<T> (static_cast<Unsigned> (static_cast<Unsigned> (data[i]) << shift));
        }

        // Negative elements round toward minus infinity: −5 shifted by 1 gives −3, not −2. As in
        // shiftLeft, a shift of 0 or less changes nothing.
        template <typename T> void shiftRight (T* data, int shift, std::size_t n) noexcept
        {
            constexpr int bits = std::numeric_limits<std::make_unsigned_t<T>>::digits;

            if (shift <= 0)
                return;

            // A signed element keeps its sign (arithmetic shift); shifting by the width or more leaves only
            // the sign.
            const int amount = std::min (shift, bits - 1);
            // With shift 20 an int16_t is shifted by amount = 15, so −5 gives −1 and 5 gives 0,
            // while a uint16_t takes the first branch and gives 0.
            for (std::size_t i = 0; i < n; ++i)
                data[i] = (shift >= bits && !std::is_signed_v<T>) ? T{} : static_cast<T> (data[i] >> amount);
        }

        // 0x1234 becomes 0x3412. transform gets the same array twice, which it allows.
        void swapBytes16u (uint16_t* data, std::size_t n) noexcept
        {
            transform (data, data, n, [] (uint16_t v) { return __builtin_bswap16 (v); });
        }

        // n counts packed 3-byte samples, so data holds 3 * n bytes. Swapping the outer two is
        // enough, as the middle byte keeps its place: 12 34 56 becomes 56 34 12.
        void swapBytes24u (uint8_t* data, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                std::swap (data[3 * i], data[3 * i + 2]);
        }

        void swapBytes32u (uint32_t* data, std::size_t n) noexcept
        {
            transform (data, data, n, [] (uint32_t v) { return __builtin_bswap32 (v); });
        }

        void swapBytes64u (uint64_t* data, std::size_t n) noexcept
        {
            transform (data, data, n, [] (uint64_t v) { return __builtin_bswap64 (v); });
        }

        /** v clamped into T's range (or [low, high]) and truncated toward zero; NaN gives 0. Written as
           selects so that the loops around it vectorise. */
        template <typename T>
        T saturate (double v, double low = double (std::numeric_limits<T>::min()),
                    double high = double (std::numeric_limits<T>::max())) noexcept
        {
            // Only NaN differs from itself. It has to go before the clamps, whose comparisons are
            // false for NaN and would let it through to the cast, where the result is undefined.
            v = v == v ? v : 0.0;
            // The 16-, 24- and 32-bit limits are all exact in double, so the clamp is exact too.
            // Without it an out-of-range value would make the integer cast undefined.
            v = v < low ? low : v;
            v = v > high ? high : v;
            // 2.9 gives 2 and −2.9 gives −2; callers that want rounding do it before the call.
            return static_cast<T> (v);
        }

        // The signed 24-bit range, −2^23 to 2^23 − 1, passed to saturate in place of int32_t's own
        // limits.
        constexpr int32_t kMin24 = -8388608;
        constexpr int32_t kMax24 = 8388607;

        // Reads three bytes, lowest first, as one signed sample: FF FF 7F gives 8388607 and 00 00
        // 80 gives −8388608. Going byte by byte, it needs no alignment and never touches a fourth
        // byte.
        int32_t read24 (const uint8_t* p) noexcept
        {
            const auto raw = static_cast<uint32_t> (p[0]) | static_cast<uint32_t> (p[1]) << 8 |
                             static_cast<uint32_t> (p[2]) << 16;
            return static_cast<int32_t> (raw << 8) >> 8; // sign-extends bit 23
        }

        // Stores the low three bytes, lowest first, and drops the top one. v must therefore lie
        // within kMin24 and kMax24 already: 8388608 would read back as −8388608.
        void write24 (uint8_t* p, int32_t v) noexcept
        {
            const auto raw = static_cast<uint32_t> (v);
            p[0] = static_cast<uint8_t> (raw);
            p[1] = static_cast<uint8_t> (raw >> 8);
            p[2] = static_cast<uint8_t> (raw >> 16);
        }

        // Truncates toward zero: 0.5 scales to 16383.5 and is stored as 16383. Inputs of −1 and 1
        // give −32767 and 32767, so −32768 appears only for inputs below −1.
        void convert32fTo16s (int16_t* dst, const float* src, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = saturate<int16_t> (double (src[i]) * 32767.0);
        }

        // −32768 gives −1 and 32767 gives about 0.99997. The scale is a power of two and each
        // int16_t fits a float, so nothing is rounded.
        void convert16sTo32f (float* dst, const int16_t* src, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = static_cast<float> (src[i]) * (1.0f / 32768.0f);
        }

        // The product is exact in double. An input of 1 gives 2147483648, one above the int32_t
        // maximum, and saturate brings it down to 2147483647.
        void convert32fTo32s (int32_t* dst, const float* src, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = saturate<int32_t> (double (src[i]) * 2147483648.0);
        }

        // double holds each int32_t exactly, so the only rounding is in the final cast to float:
        // 2147483647 comes out as 1.
        void convert32sTo32f (float* dst, const int32_t* src, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = static_cast<float> (static_cast<double> (src[i]) * (1.0 / 2147483648.0));
        }

        void convert32fTo64f (double* dst, const float* src, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = src[i];
        }

        // Finite values beyond float's range are held at its largest value, so 1e300 does not turn
        // into infinity. Infinities and NaN skip the clamp and stay what they are.
        void convert64fTo32f (float* dst, const double* src, std::size_t n) noexcept
        {
            constexpr double largest = std::numeric_limits<float>::max();

            for (std::size_t i = 0; i < n; ++i)
            {
                const double v = src[i];
                dst[i] = std::isfinite (v) ? static_cast<float> (std::clamp (v, -largest, largest))
                                           : static_cast<float> (v);
            }
        }

        // Unsigned 8-bit samples have their zero at 128: 0 gives −1, 128 gives 0 and 255 gives
        // 0.9921875.
        void convert8uTo32f (float* dst, const uint8_t* src, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = static_cast<float> (int (src[i]) - 128) * (1.0f / 128.0f);
        }

        // src holds 3 * n bytes. A 24-bit value fits a float's significand, so the result is
        // exact, and −8388608 gives −1.
        void convert24sTo32f (float* dst, const uint8_t* src, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = static_cast<float> (read24 (src + 3 * i)) * (1.0f / 8388608.0f);
        }

        // Rounds before calling saturate, which by itself would truncate. An input of 1 scales to
        // 8388608 and is clamped to 8388607. dst receives 3 * n bytes.
        void convert32fTo24s (uint8_t* dst, const float* src, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                write24 (dst + 3 * i,
                         saturate<int32_t> (nearestEven (double (src[i]) * 8388608.0), kMin24, kMax24));
        }

        // Results keep the 24-bit scale, −8388608 to 8388607, and are not stretched to the int32_t
        // range.
        void convert24sTo32s (int32_t* dst, const uint8_t* src, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = read24 (src + 3 * i);
        }

        void convert32sTo24s (uint8_t* dst, const int32_t* src, std::size_t n) noexcept
        {
            for (std::size_t i = 0; i < n; ++i)
                write24 (dst + 3 * i, saturate<int32_t> (double (src[i]) * 128.0, kMin24, kMax24));
        }

        /** How many leading channels of a null-ended list are present, looking at no more than `limit`. */
        template <typename Pointer> int countChannels (const Pointer* channels, int limit) noexcept
        {
            // The limit is tested before the pointer is read, so a list of exactly `limit` entries
            // needs no null after it. Two channels and a null with limit 3 give 2.
            int count = 0;
            while (count < limit && channels[count] != nullptr)
                ++count;
            return count;
        }

        // Goes channel by channel and writes every numChannels-th element: with 2 channels, sample
        // 3 of channel 1 lands at 3 * 2 + 1 = 7. dst must hold numChannels * n elements and not
        // overlap the channels.
        template <typename D, typename S>
        void interleave (D* dst, const S* const* channels, int numChannels, std::size_t n,
                         D (*convert) (S)) noexcept
        {
            const auto stride = static_cast<std::size_t> (numChannels);

            for (int c = 0; c < numChannels; ++c)
            {
                const S* channel = channels[c];
                // The slots of a missing channel keep what dst held before; they are not zeroed.
                if (channel == nullptr)
                    continue;

                for (std::size_t j = 0; j < n; ++j)
                    dst[j * stride + static_cast<std::size_t> (c)] = convert (channel[j]);
            }
        }

        // Walks the same layout as interleave in the other direction: channel c takes src[c],
        // src[c + numChannels] and so on. Null entries are skipped, but the list must still have
        // numChannels entries.
        template <typename D, typename S>
        void deinterleave (D* const* channels, const S* src, int numChannels, std::size_t n,
                           D (*convert) (S)) noexcept
        {
            const auto stride = static_cast<std::size_t> (numChannels);

            for (int c = 0; c < numChannels; ++c)
            {
                D* channel = channels[c];
                if (channel == nullptr)
                    continue;

                for (std::size_t j = 0; j < n; ++j)
                    channel[j] = convert (src[j * stride + static_cast<std::size_t> (c)]);
            }
        }

        /** Source channel c into destination c for the channels both hold; the destinations after the
           source's last channel receive a copy of it. */
        template <typename D, typename S>
        void deinterleaveSpreadingTheLast (D* const* channels, const S* src, int numSrcChannels,
                                           std::size_t n, D (*convert) (S)) noexcept
        {
            // Past this point direct is at least 1 whenever there is a destination, which the
            // index direct - 1 below needs.
            if (numSrcChannels <= 0 || n == 0)
                return;

            // No destination count is passed in, so the list must end in a null pointer to stop
            // the scan.
            const int destinations = countChannels (channels, std::numeric_limits<int>::max());
            const int direct = std::min (destinations, numSrcChannels);
            const auto stride = static_cast<std::size_t> (numSrcChannels);

            for (int c = 0; c < direct; ++c)
                for (std::size_t j = 0; j < n; ++j)
                    channels[c][j] = convert (src[j * stride + static_cast<std::size_t> (c)]);

            // With 2 source channels and 4 destinations, destinations 2 and 3 copy destination 1,
            // so the loop above has to fill it first. With no destinations neither loop runs.
            for (int c = direct; c < destinations; ++c)
                copy (channels[c], channels[direct - 1], n);
        }

        // Identity conversion that lets the float rows share the interleave and deinterleave
        // templates.
        float floatOf (float v) noexcept
        {
            return v;
        }

        // Same scale as convert16sTo32f: 32767 stays just below 1, unlike in symmetric16sTo32f.
        float fullScale16sTo32f (int16_t v) noexcept
        {
            return static_cast<float> (v) * (1.0f / 32768.0f);
        }

        /** The plain 16-bit to float conversion: both −32768 and 32767 reach full scale. */
        float symmetric16sTo32f (float v) noexcept
        {
            // The argument is a float so that the half steps of a stereo average get through
            // without being cut to an integer first.
            return v < 0.0f ? v * (1.0f / 32768.0f) : v / 32767.0f;
        }

        // Adapter with an int16_t parameter, which the template's convert pointer needs when S is
        // int16_t.
        float symmetric16sTo32fFromInteger (int16_t v) noexcept
        {
            return symmetric16sTo32f (static_cast<float> (v));
        }

        /** The plain float to 16-bit conversion of the interleaver: asymmetric scale, truncated, clamped. */
        int16_t asymmetric32fTo16s (float v) noexcept
        {
            // −1 gives −32768 and 1 gives 32767, so full scale meets both ends of the range
            // without being clamped.
            const double scaled = v < 0.0f ? double (v) * 32768.0 : double (v) * 32767.0;
            return saturate<int16_t> (scaled);
        }

        // One scale for both signs, rounded before the clamp: 1 gives 32768, which is held at
        // 32767, and −1 gives −32768.
        int16_t nearest32fTo16s (float v) noexcept
        {
            return saturate<int16_t> (nearestEven (double (v) * 32768.0));
        }

        // Accepts null entries and leaves their slots alone, whereas the 16-bit interleavers below
        // write nothing when one is missing.
        void interleave32f (float* dst, const float* const* channels, int numChannels, std::size_t n) noexcept
        {
            interleave (dst, channels, numChannels, n, floatOf);
        }

        // Relies on numChannels alone, so unlike the 16-bit deinterleavers it needs no null at the
        // end of the list.
        void deinterleave32f (float* const* channels, const float* src, int numChannels,
                              std::size_t n) noexcept
        {
            deinterleave (channels, src, numChannels, n, floatOf);
        }

        void interleave16sTo32f (float* dst, const int16_t* const* channels, int numChannels,
                                 std::size_t n) noexcept
        {
            // All or nothing: a null among the first numChannels entries makes the count fall
            // short, and dst is left untouched.
            if (numChannels > 0 && countChannels (channels, numChannels) == numChannels)
                interleave (dst, channels, numChannels, n, fullScale16sTo32f);
        }

        // Chooses the mapping by the number of destinations: three or more go to
        // deinterleaveSpreadingTheLast, two take the sides of a stereo source or a mono source
        // twice, and one takes the average of a stereo source. The channel list must end in a null
        // pointer.
        void deinterleave16sTo32f (float* const* channels, const int16_t* src, int numSrcChannels,
                                   std::size_t n) noexcept
        {
            if (numSrcChannels <= 0 || n == 0)
                return;

            // Three entries are enough to tell none, one, two and more apart; the spreading helper
            // counts the rest itself.
            const int destinations = countChannels (channels, 3);

            if (destinations > 2)
            {
                deinterleaveSpreadingTheLast (channels, src, numSrcChannels, n, symmetric16sTo32fFromInteger);
                return;
            }

            const bool stereoSource = numSrcChannels == 2;

            if (destinations == 2)
            {
                for (std::size_t j = 0; j < n; ++j)
                {
                    const int16_t left = stereoSource ? src[2 * j] : src[j];
                    const int16_t right = stereoSource ? src[2 * j + 1] : src[j];
                    channels[0][j] = symmetric16sTo32fFromInteger (left);
                    channels[1][j] = symmetric16sTo32fFromInteger (right);
                }
            }
            else if (destinations == 1)
            {
                for (std::size_t j = 0; j < n; ++j)
                {
                    // Floats hold these sums exactly: 32767 + 32767 halves to 32767 and converts
                    // to 1, and the average of 0 and 1 stays 0.5.
                    const float v =
                        stereoSource ? (float (src[2 * j]) + float (src[2 * j + 1])) * 0.5f : float (src[j]);
                    channels[0][j] = symmetric16sTo32f (v);
                }
            }
        }

        void interleave32fTo16s (int16_t* dst, const float* const* channels, int numChannels,
                                 std::size_t n) noexcept
        {
            // Same test as in interleave16sTo32f, so one missing channel means that nothing is
            // written.
            if (numChannels > 0 && countChannels (channels, numChannels) == numChannels)
                interleave (dst, channels, numChannels, n, asymmetric32fTo16s);
        }

        // Scale and rounding differ from interleave32fTo16s: 0.5 gives 16384 here and 16383 there.
        // The channel list must end in a null pointer.
        void deinterleave32fTo16s (int16_t* const* channels, const float* src, int numSrcChannels,
                                   std::size_t n) noexcept
        {
            deinterleaveSpreadingTheLast (channels, src, numSrcChannels, n, nearest32fTo16s);
        }

        // Keeps decaying signals from settling into denormal floats, which lie below about 1.2e-38
        // and are slow on many processors. A silent sample becomes ±1e-20, while one of 0.1 is
        // unchanged, as the offset is far below its precision. n counts frames, so data holds
        // numChannels * n samples.
        void antiDenormal32f (float* data, int numChannels, std::size_t n) noexcept
        {
            if (numChannels <= 0)
                return;

            const auto frameSize = static_cast<std::size_t> (numChannels);
            // Each call starts with the positive sign, so an odd n leaves one offset uncancelled.
            float offset = 1e-20f;

            for (std::size_t j = 0; j < n; ++j)
            {
                for (std::size_t c = 0; c < frameSize; ++c)
                    data[j * frameSize + c] += offset;
                // The sign turns once per frame, so all channels of a frame get the same offset
                // and two frames in a row cancel out, which avoids a constant bias.
                offset = -offset;
            }
        }

        // The table rows, in list order; the generic families are instantiated for their element type.

#define BRX_PLAIN_FAMILY(tag, T)                                                                             \
    T* allocate##tag (std::size_t n) noexcept                                                                \
    {                                                                                                        \
        return allocate<T> (n);                                                                              \
    }                                                                                                        \
    void copy##tag (T* dst, const T* src, std::size_t n) noexcept                                            \
    {                                                                                                        \
        copy (dst, src, n);                                                                                  \
    }                                                                                                        \
    void move##tag (T* dst, const T* src, std::size_t n) noexcept                                            \
    {                                                                                                        \
        copy (dst, src, n);                                                                                  \
    }                                                                                                        \
    void set##tag (T* dst, T value, std::size_t n) noexcept                                                  \
    {                                                                                                        \
        set (dst, value, n);                                                                                 \
    }                                                                                                        \
    void zero##tag (T* dst, std::size_t n) noexcept                                                          \
    {                                                                                                        \
        zero (dst, n);                                                                                       \
    }

        // Gives named functions such as allocate8u and copy8u, whose addresses the table below
        // takes. Tags and types must match the BRX_MEMORY_FAMILY rows in dsp/KernelList.h.
        BRX_PLAIN_FAMILY (8u, uint8_t)
        BRX_PLAIN_FAMILY (8s, int8_t)
        BRX_PLAIN_FAMILY (16s, int16_t)
        BRX_PLAIN_FAMILY (16u, uint16_t)
        BRX_PLAIN_FAMILY (32s, int32_t)
        BRX_PLAIN_FAMILY (32u, uint32_t)
        BRX_PLAIN_FAMILY (64s, int64_t)
        BRX_PLAIN_FAMILY (64u, uint64_t)
        BRX_PLAIN_FAMILY (32f, float)
        BRX_PLAIN_FAMILY (64f, double)
#undef BRX_PLAIN_FAMILY

#define BRX_PLAIN_EXTREMES(tag, T)                                                                           \
    T min##tag (const T* src, std::size_t n) noexcept                                                        \
    {                                                                                                        \
        return minimumOf (src, n);                                                                           \
    }                                                                                                        \
    T max##tag (const T* src, std::size_t n) noexcept                                                        \
    {                                                                                                        \
        return maximumOf (src, n);                                                                           \
    }

        BRX_PLAIN_EXTREMES (16s, int16_t)
        BRX_PLAIN_EXTREMES (16u, uint16_t)
        BRX_PLAIN_EXTREMES (32s, int32_t)
        BRX_PLAIN_EXTREMES (32u, uint32_t)
        BRX_PLAIN_EXTREMES (32f, float)
        BRX_PLAIN_EXTREMES (64f, double)
#undef BRX_PLAIN_EXTREMES

#define BRX_PLAIN_MIN_MAX(tag, T)                                                                            \
    void minMax##tag (const T* src, std::size_t n, T& minimum, T& maximum) noexcept                          \
    {                                                                                                        \
        minMax (src, n, minimum, maximum);                                                                   \
    }

        BRX_PLAIN_MIN_MAX (8u, uint8_t)
        BRX_PLAIN_MIN_MAX (16s, int16_t)
        BRX_PLAIN_MIN_MAX (16u, uint16_t)
        BRX_PLAIN_MIN_MAX (32s, int32_t)
        BRX_PLAIN_MIN_MAX (32u, uint32_t)
        BRX_PLAIN_MIN_MAX (32f, float)
        BRX_PLAIN_MIN_MAX (64f, double)
#undef BRX_PLAIN_MIN_MAX

        void abs32f (float* dst, const float* src, std::size_t n) noexcept
        {
            transform (dst, src, n, [] (float v) { return std::fabs (v); });
        }

        void thresholdGT32f (float* dst, const float* src, std::size_t n) noexcept
        {
            // Caps values at 0: 0.5 gives 0 and −0.5 stays. NaN fails the comparison and passes
            // through.
            transform (dst, src, n, [] (float v) { return v > 0.0f ? 0.0f : v; });
        }

        void thresholdLT32f (float* dst, const float* src, std::size_t n) noexcept
        {
            // The opposite side: −0.5 gives 0 and 0.5 stays. NaN passes through here too.
            transform (dst, src, n, [] (float v) { return v < 0.0f ? 0.0f : v; });
        }

        void square32f (float* dst, const float* src, std::size_t n) noexcept
        {
            transform (dst, src, n, [] (float v) { return v * v; });
        }

        void sqrt32f (float* dst, const float* src, std::size_t n) noexcept
        {
            // Negative input gives NaN, as nothing clamps it first.
            transform (dst, src, n, [] (float v) { return std::sqrt (v); });
        }

        void multiplyByConstant32f (float* data, float value, std::size_t n) noexcept
        {
            transform (data, data, n, [value] (float v) { return v * value; });
        }

        void addConstant32f (float* data, float value, std::size_t n) noexcept
        {
            transform (data, data, n, [value] (float v) { return v + value; });
        }

        void addProductWithConstant32f (float* dst, const float* src, float value, std::size_t n) noexcept
        {
            // dst is both target and first operand, so d is the old value: 1 with s = 2 and value
            // = 3 becomes 7.
            combine (dst, dst, src, n, [value] (float d, float s) { return d + s * value; });
        }

        void multiply32f (float* dst, const float* a, const float* b, std::size_t n) noexcept
        {
            combine (dst, a, b, n, [] (float x, float y) { return x * y; });
        }

        void addProduct32f (float* dst, const float* a, const float* b, std::size_t n) noexcept
        {
            // combine hands its operation two inputs, while this step needs three, the old dst[i]
            // among them.
            for (std::size_t i = 0; i < n; ++i)
                dst[i] += a[i] * b[i];
        }

        float sumAccurate32f (const float* src, std::size_t n) noexcept
        {
            return sum<float> (src, n);
        }

        float sumFast32f (const float* src, std::size_t n) noexcept
        {
            return sum<float> (src, n);
        }

        // Sums and divides in double and rounds to float once, so a long range keeps small samples
        // that a float total would lose.
        float meanAccurate32f (const float* src, std::size_t n) noexcept
        {
            return mean<double> (src, n);
        }

        // Keeps the running total in float, so its rounding error can grow with n.
        float meanFast32f (const float* src, std::size_t n) noexcept
        {
            return mean<float> (src, n);
        }

        double sumAccurate64f (const double* src, std::size_t n) noexcept
        {
            return sum<double> (src, n);
        }

        double sumFast64f (const double* src, std::size_t n) noexcept
        {
            return sum<double> (src, n);
        }

        double meanAccurate64f (const double* src, std::size_t n) noexcept
        {
            return mean<double> (src, n);
        }

        double meanFast64f (const double* src, std::size_t n) noexcept
        {
            return mean<double> (src, n);
        }

        // Wraps on overflow and does not saturate: 32767 + 1 gives −32768. The outer uint16_t cast
        // cuts the sum to 16 bits before they are read as signed again.
        int16_t wrappingSum (int16_t a, int16_t b) noexcept
        {
            return static_cast<int16_t> (
                static_cast<uint16_t> (static_cast<uint16_t> (a) + static_cast<uint16_t> (b)));
        }

        void add16sInPlace (int16_t* dst, const int16_t* src, std::size_t n) noexcept
        {
            combine (dst, dst, src, n, wrappingSum);
        }

        void add16s (int16_t* dst, const int16_t* a, const int16_t* b, std::size_t n) noexcept
        {
            combine (dst, a, b, n, wrappingSum);
        }

        void add32fInPlace (float* dst, const float* src, std::size_t n) noexcept
        {
            combine (dst, dst, src, n, [] (float x, float y) { return x + y; });
        }

        void add32f (float* dst, const float* a, const float* b, std::size_t n) noexcept
        {
            combine (dst, a, b, n, [] (float x, float y) { return x + y; });
        }

        void add64fInPlace (double* dst, const double* src, std::size_t n) noexcept
        {
            combine (dst, dst, src, n, [] (double x, double y) { return x + y; });
        }

        void add64f (double* dst, const double* a, const double* b, std::size_t n) noexcept
        {
            combine (dst, a, b, n, [] (double x, double y) { return x + y; });
        }

        // Gives the uint8_t case of flip a name and signature of its own, which its slot in the
        // table refers to.
        void flip8u (uint8_t* data, std::size_t n) noexcept
        {
            flip (data, n);
        }

        void flip16u (uint16_t* data, std::size_t n) noexcept
        {
            flip (data, n);
        }

        void flip32f (float* data, std::size_t n) noexcept
        {
            flip (data, n);
        }

        void flip64f (double* data, std::size_t n) noexcept
        {
            flip (data, n);
        }

// T decides how the right shift fills from the top: with copies of the sign bit for signed types
// and with zeros for unsigned ones.
#define BRX_PLAIN_SHIFTS(tag, T)                                                                             \
    void shiftLeft##tag (T* data, int shift, std::size_t n) noexcept                                         \
    {                                                                                                        \
        shiftLeft (data, shift, n);                                                                          \
    }                                                                                                        \
    void shiftRight##tag (T* data, int shift, std::size_t n) noexcept                                        \
    {                                                                                                        \
        shiftRight (data, shift, n);                                                                         \
    }

        BRX_PLAIN_SHIFTS (8u, uint8_t)
        BRX_PLAIN_SHIFTS (16s, int16_t)
        BRX_PLAIN_SHIFTS (16u, uint16_t)
        BRX_PLAIN_SHIFTS (32s, int32_t)
#undef BRX_PLAIN_SHIFTS

#define BRX_PLAIN_SLOT(result, name, parameters, arguments) &name,
        constexpr DispatchTable kernels{BRX_KERNELS (BRX_PLAIN_SLOT)};
#undef BRX_PLAIN_SLOT

    } // namespace
} // namespace plain

// constinit demands that the table is filled at compile time, so it is ready before the
// constructor of any global object could call an entry. It is not const, as selectBackend assigns
// to it.
constinit DispatchTable kernelTable = plain::kernels;

// Answers a reference to the constant table, which lives as long as the program. selectBackend
// copies from it, so later changes to kernelTable do not reach it.
const DispatchTable& plainKernels() noexcept
{
    return plain::kernels;
}

} // namespace brx
