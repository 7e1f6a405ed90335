/*
 * Pins down the numeric results of the vector entries on small inputs that can be worked out by
 * hand: allocation, extremes, arithmetic, shifts, sample conversions and channel interleaving. The
 * conversions do not share one scale or rounding rule, so each test fixes the rule of its own
 * entry, often with inputs at a tie or just past full scale. Most results are compared exactly,
 * which means that a change of scale, rounding or clamping in a kernel shows up here.
 */
#include "dsp/VectorKernels.h"

#include "dsp/tests/support/Alignment.h"
#include "dsp/tests/support/SelectedBackend.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

TEST (VectorKernels, AllocationsAreAlignedTo32BytesAndFreeAcceptsNull)
{
    // Even a request for zero elements has to return a real, aligned block that can be passed to
    // free.
    void* blocks[] = {brx::malloc (1),      brx::malloc (0),      brx::allocate8u (3),  brx::allocate8s (1),
                      brx::allocate16s (3), brx::allocate16u (5), brx::allocate32s (5), brx::allocate32u (7),
                      brx::allocate64s (9), brx::allocate64u (2), brx::allocate32f (7), brx::allocate64f (3)};

    for (void* p : blocks)
    {
        ASSERT_NE (p, nullptr);
        EXPECT_TRUE (testing_support::isAligned32 (p));
        brx::free (p);
    }

    brx::free (nullptr);
    // This many 8-byte elements exceeds what size_t can express in bytes, so the answer must be
    // null and not a block that is too small.
    EXPECT_EQ (brx::allocate64f (std::numeric_limits<std::size_t>::max() / 4), nullptr);
}

TEST (VectorKernels, ACountOfZeroWritesNothingAndEmptySumsAreZero)
{
    // The arrays hold non-zero values that differ from what each call would store, so a single
    // stray write breaks the comparisons below.
    std::array<float, 4> f{1, 2, 3, 4};
    const auto before = f;
    const std::array<float, 4> other{9, 9, 9, 9};
    const float* channels[] = {other.data(), other.data(), nullptr};
    std::array<int16_t, 4> s{7, 7, 7, 7};
    int16_t* shortChannels[] = {s.data(), s.data() + 2, nullptr};
    float* floatChannels[] = {f.data(), f.data() + 2, nullptr};

    brx::zero32f (f.data(), 0);
    brx::set32f (f.data(), 5.0f, 0);
    brx::copy32f (f.data(), other.data(), 0);
    brx::multiplyByConstant32f (f.data(), 0.0f, 0);
    brx::addProduct32f (f.data(), other.data(), other.data(), 0);
    brx::thresholdGT32f (f.data(), other.data(), 0);
    brx::flip32f (f.data(), 0);
    brx::interleave32f (f.data(), channels, 2, 0);
    brx::deinterleave16sTo32f (floatChannels, s.data(), 2, 0);
    brx::interleave32fTo16s (s.data(), channels, 2, 0);
    brx::deinterleave32fTo16s (shortChannels, other.data(), 2, 0);
    brx::antiDenormal32f (f.data(), 2, 0);
    EXPECT_EQ (f, before);
    EXPECT_EQ (s, (std::array<int16_t, 4>{7, 7, 7, 7}));

    EXPECT_EQ (brx::sumAccurate32f (f.data(), 0), 0.0f);
    EXPECT_EQ (brx::sumFast32f (f.data(), 0), 0.0f);
    EXPECT_EQ (brx::meanAccurate32f (f.data(), 0), 0.0f);
    EXPECT_EQ (brx::sumAccurate64f (nullptr, 0), 0.0);
    EXPECT_EQ (brx::meanFast64f (nullptr, 0), 0.0);

    // The extremes need one element: with none they answer 0 and read nothing.
    EXPECT_EQ (brx::max32f (nullptr, 0), 0.0f);
    EXPECT_EQ (brx::min16s (nullptr, 0), 0);
    // Preset to 5 so that the test can tell a stored 0 from outputs that were never written.
    int32_t low = 5, high = 5;
    brx::minMax32s (nullptr, 0, low, high);
    EXPECT_EQ (low, 0);
    EXPECT_EQ (high, 0);
}

TEST (VectorKernels, ExtremesTakeTheFirstOfEqualValuesAndCompareUnsignedWhereNamed)
{
    // Read as signed, 65535 would be -1 and the two answers would swap places. The 0x80000000 pair
    // below does the same for 32 bits.
    const uint16_t u16[] = {1, 65535};
    EXPECT_EQ (brx::min16u (u16, 2), 1);
    EXPECT_EQ (brx::max16u (u16, 2), 65535);

    const float zeros[] = {0.0f, -0.0f};
    // The two zeros compare equal, so only the sign bit reveals which one was returned. Both
    // extremes must keep the first, +0.0, which means a later equal value must not replace it.
    EXPECT_FALSE (std::signbit (brx::min32f (zeros, 2)));
    EXPECT_FALSE (std::signbit (brx::max32f (zeros, 2)));

    const int16_t s16[] = {3, -4, 9, -4};
    int16_t low = 0, high = 0;
    brx::minMax16s (s16, 4, low, high);
    EXPECT_EQ (low, -4);
    EXPECT_EQ (high, 9);

    const uint32_t u32[] = {0x80000000u, 1u};
    EXPECT_EQ (brx::min32u (u32, 2), 1u);
    EXPECT_EQ (brx::max32u (u32, 2), 0x80000000u);

    const uint8_t bytes[] = {200, 3, 255};
    uint8_t lowByte = 0, highByte = 0;
    brx::minMax8u (bytes, 3, lowByte, highByte);
    EXPECT_EQ (lowByte, 3);
    EXPECT_EQ (highByte, 255);
}

TEST (VectorKernels, ThresholdsClearOneSignAndArithmeticWorksElementwise)
{
    const float in[] = {-1.0f, 0.0f, 2.0f};
    float out[3] = {};
    // GT replaces values above zero with zero and passes the rest through; LT does so for values
    // below zero.
    brx::thresholdGT32f (out, in, 3);
    EXPECT_EQ ((std::vector<float> (out, out + 3)), (std::vector<float>{-1.0f, 0.0f, 0.0f}));
    brx::thresholdLT32f (out, in, 3);
    EXPECT_EQ ((std::vector<float> (out, out + 3)), (std::vector<float>{0.0f, 0.0f, 2.0f}));

    std::vector<float> a{1, -2, 3}, b{4, 5, -6}, d{1, 1, 1};
    // Adds to what d already holds: 1 + 1 * 4 = 5, 1 - 2 * 5 = -9 and 1 - 3 * 6 = -17. The next
    // call goes on from these, for example 5 + 1 * 2 = 7.
    brx::addProduct32f (d.data(), a.data(), b.data(), 3);
    EXPECT_EQ (d, (std::vector<float>{5, -9, -17}));
    brx::addProductWithConstant32f (d.data(), a.data(), 2.0f, 3);
    EXPECT_EQ (d, (std::vector<float>{7, -13, -11}));
    brx::multiplyByConstant32f (d.data(), -1.0f, 3);
    brx::addConstant32f (d.data(), 1.0f, 3);
    EXPECT_EQ (d, (std::vector<float>{-6, 14, 12}));

    // Integer addition wraps where the conversions to 16 bits saturate: 32767 + 1 becomes -32768,
    // and -32768 - 1 becomes 32767.
    const int16_t big[] = {32767, -32768};
    const int16_t one[] = {1, -1};
    int16_t wrapped[2] = {};
    brx::add16s (wrapped, big, one, 2);
    EXPECT_EQ (wrapped[0], -32768);
    EXPECT_EQ (wrapped[1], 32767);
}

TEST (VectorKernels, MeansAreTheSumOverTheCount)
{
    const float f[] = {1.0f, 2.0f, 4.0f, 9.0f};
    const double d[] = {0.5, 1.5, -5.0};

    // The sums are 16 over 4 and -3 over 3. The comparisons allow a few units in the last place,
    // so the accurate and fast variants need not round alike.
    EXPECT_FLOAT_EQ (brx::meanAccurate32f (f, 4), 4.0f);
    EXPECT_FLOAT_EQ (brx::meanFast32f (f, 4), 4.0f);
    EXPECT_DOUBLE_EQ (brx::meanAccurate64f (d, 3), -1.0);
    EXPECT_DOUBLE_EQ (brx::meanFast64f (d, 3), -1.0);
    EXPECT_FLOAT_EQ (brx::sumFast32f (f, 4), 16.0f);
    EXPECT_DOUBLE_EQ (brx::sumAccurate64f (d, 3), -3.0);
}

TEST (VectorKernels, ByteSwapsReverseEachElementsBytes)
{
    uint16_t w16[] = {0x1234, 0xabcd};
    brx::swapBytes16u (w16, 2);
    EXPECT_EQ (w16[0], 0x3412);
    EXPECT_EQ (w16[1], 0xcdab);

    uint8_t w24[] = {1, 2, 3, 4, 5, 6};
    // The count is in 3-byte elements, not bytes: 2 covers all six. The middle byte of each
    // element stays in place.
    brx::swapBytes24u (w24, 2);
    EXPECT_EQ ((std::vector<uint8_t> (w24, w24 + 6)), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));

    uint32_t w32[] = {0x11223344u};
    brx::swapBytes32u (w32, 1);
    EXPECT_EQ (w32[0], 0x44332211u);

    uint64_t w64[] = {0x0102030405060708ull};
    brx::swapBytes64u (w64, 1);
    EXPECT_EQ (w64[0], 0x0807060504030201ull);
}

TEST (VectorKernels, ShiftsMoveBitsKeepingTheSignOfSignedTypes)
{
    // Each row starts from one 32-bit value, which is cut down to every narrower type before
    // shifting, so the expected results differ by width.
    struct Case
    {
        const char* name;
        int32_t value;
        int shift;
        int32_t left32s, right32s;
        int16_t left16s, right16s;
        uint16_t left16u, right16u;
        uint8_t left8u, right8u;
    };
    // -6 cut to 16 bits is 0xfffa: shifted right by one it gives -3 as signed but 0x7ffd as
    // unsigned. 0x40000001 shifted left by 2 loses its top bit and leaves 4, while its narrow
    // forms are just 1. A count of 40 exceeds every width, for which C++ leaves the plain shift
    // undefined; the entries must give 0, or -1 for a signed right shift of a negative value.
    const Case cases[] = {
        {"by one", -6, 1, -12, -3, -12, -3, 0xfff4, 0x7ffd, 0xf4, 0x7d},
        {"out of the top", 0x40000001, 2, 4, 0x10000000, 4, 0, 4, 0, 4, 0},
        {"by the width", -1, 40, 0, -1, 0, -1, 0, 0, 0, 0},
        {"by nothing", 5, 0, 5, 5, 5, 5, 5, 5, 5, 5},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The entries shift in place, so left and right each need their own copy.
        int32_t l32 = c.value, r32 = c.value;
        auto l16 = static_cast<int16_t> (c.value), r16 = static_cast<int16_t> (c.value);
        auto lu16 = static_cast<uint16_t> (c.value), ru16 = static_cast<uint16_t> (c.value);
        auto l8 = static_cast<uint8_t> (c.value), r8 = static_cast<uint8_t> (c.value);

        brx::shiftLeft32s (&l32, c.shift, 1);
        brx::shiftRight32s (&r32, c.shift, 1);
        brx::shiftLeft16s (&l16, c.shift, 1);
        brx::shiftRight16s (&r16, c.shift, 1);
        brx::shiftLeft16u (&lu16, c.shift, 1);
        brx::shiftRight16u (&ru16, c.shift, 1);
        brx::shiftLeft8u (&l8, c.shift, 1);
        brx::shiftRight8u (&r8, c.shift, 1);

        EXPECT_EQ (l32, c.left32s);
        EXPECT_EQ (r32, c.right32s);
        EXPECT_EQ (l16, c.left16s);
        EXPECT_EQ (r16, c.right16s);
        EXPECT_EQ (lu16, c.left16u);
        EXPECT_EQ (ru16, c.right16u);
        EXPECT_EQ (l8, c.left8u);
        EXPECT_EQ (r8, c.right8u);
    }
}

TEST (VectorKernels, FloatTo16BitScalesBy32767TruncatesAndClamps)
{
    // 0.99999 scales to about 32766.67 and is cut to 32766; 0.5 scales to 16383.5 and becomes
    // 16383. -1.0 gives -32767, so -32768 is reached only by inputs below -1.0, such as -1.5. NaN
    // becomes 0.
    const float in[] = {1.0f, -1.0f, 2.0f, 0.99999f, -1.5f, std::nanf (""), 0.5f};
    const int16_t expected[] = {32767, -32767, 32767, 32766, -32768, 0, 16383};
    int16_t out[7] = {};

    brx::convert32fTo16s (out, in, 7);

    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (out[i], expected[i]) << "at " << i;
}

TEST (VectorKernels, SixteenBitToFloatScalesBy2PowMinus15)
{
    // Dividing by 32768 makes -32768 exactly -1.0 and leaves 32767 just short of 1.0. This is not
    // the inverse of convert32fTo16s: 32767 sent through both comes back as 32766.
    const int16_t in[] = {-32768, 32767, 16384, 0};
    float out[4] = {};
    brx::convert16sTo32f (out, in, 4);

    EXPECT_EQ (out[0], -1.0f);
    EXPECT_EQ (out[1], 32767.0f / 32768.0f);
    EXPECT_EQ (out[2], 0.5f);
    EXPECT_EQ (out[3], 0.0f);
}

TEST (VectorKernels, ThirtyTwoBitTo16BitRoundsTiesToEvenAndSaturates)
{
    struct Case
    {
        int32_t in;
        int16_t out;
    };
    // The result is the input over 65536. 32768 is a tie at 0.5 and goes to 0, 3 * 32768 is 1.5
    // and 5 * 32768 is 2.5, and both go to 2. 32769 is just past the tie and gives 1. 0x7fffffff
    // would round up to 32768, so it is held at 32767.
    const Case cases[] = {{0x12340000, 0x1234}, {32768, 0},
                          {3 * 32768, 2},       {5 * 32768, 2},
                          {-32768, 0},          {-3 * 32768, -2},
                          {32769, 1},           {-65536, -1},
                          {0x7fffffff, 32767},  {std::numeric_limits<int32_t>::min(), -32768}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        // Starts at a value that no case expects, so an entry that writes nothing fails even where
        // the answer is 0.
        int16_t out = 99;
        brx::convert32sTo16s (&out, &c.in, 1);
        EXPECT_EQ (out, c.out);
    }
}

TEST (VectorKernels, WideConversionsFollowTheirScaleAndRounding)
{
    const float f[] = {0.5f, -1.0f, 1.0f, std::nanf ("")};
    int32_t i32[4] = {};
    // The scale is 2^31: 0.5 gives 2^30 and -1.0 fits exactly, but 1.0 would be one more than the
    // largest int32_t and is clamped. NaN becomes 0.
    brx::convert32fTo32s (i32, f, 4);
    EXPECT_EQ (i32[0], 1 << 30);
    EXPECT_EQ (i32[1], std::numeric_limits<int32_t>::min());
    EXPECT_EQ (i32[2], std::numeric_limits<int32_t>::max());
    EXPECT_EQ (i32[3], 0);

    float back[2] = {};
    brx::convert32sTo32f (back, i32, 2);
    EXPECT_EQ (back[0], 0.5f);
    EXPECT_EQ (back[1], -1.0f);

    const double d[] = {0.1, 1e300, -1e300};
    float narrowed[3] = {};
    // Doubles beyond the float range stop at the largest finite float instead of turning into
    // infinity.
    brx::convert64fTo32f (narrowed, d, 3);
    EXPECT_EQ (narrowed[0], 0.1f);
    EXPECT_EQ (narrowed[1], std::numeric_limits<float>::max());
    EXPECT_EQ (narrowed[2], -std::numeric_limits<float>::max());

    double widened[1] = {};
    brx::convert32fTo64f (widened, f, 1);
    EXPECT_EQ (widened[0], 0.5);

    const uint8_t bytes[] = {0, 128, 255};
    float fromBytes[3] = {};
    // Unsigned bytes have their midpoint at 128: (0 - 128) / 128 is -1.0, and (255 - 128) / 128
    // stays just below 1.0.
    brx::convert8uTo32f (fromBytes, bytes, 3);
    EXPECT_EQ (fromBytes[0], -1.0f);
    EXPECT_EQ (fromBytes[1], 0.0f);
    EXPECT_EQ (fromBytes[2], 127.0f / 128.0f);
}

TEST (VectorKernels, TwentyFourBitValuesRoundTrip)
{
    // Floats: × 2^23 to nearest with ties to even, saturated; back × 2^-23.
    const float in[] = {0.5f, -1.0f, 2.0f, 1.5f / 8388608.0f, 2.5f / 8388608.0f, -0.25f};
    // The fourth and fifth inputs scale to 1.5 and 2.5, ties that both land on the even 2. 2.0 is
    // out of range and saturates at 2^23 - 1.
    const int32_t packedValues[] = {4194304, -8388608, 8388607, 2, 2, -2097152};
    uint8_t packed[18] = {};
    brx::convert32fTo24s (packed, in, 6);

    int32_t wide[6] = {};
    // Widening must carry the sign of the third byte upwards, or the negative values would come
    // back as large positive ones.
    brx::convert24sTo32s (wide, packed, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (wide[i], packedValues[i]) << "at " << i;

    EXPECT_EQ (packed[3], 0x00); // −1.0 is 0x800000, least significant byte first
    EXPECT_EQ (packed[5], 0x80);

    float out[6] = {};
    brx::convert24sTo32f (out, packed, 6);
    EXPECT_EQ (out[0], 0.5f);
    EXPECT_EQ (out[1], -1.0f);
    EXPECT_EQ (out[5], -0.25f);

    // Integers: × 2^7, saturated.
    const int32_t ints[] = {1000, -1000, 1 << 20};
    uint8_t fromInts[9] = {};
    // 1000 * 128 is 128000. 2^20 * 128 is 2^27, beyond the 24-bit maximum, so it is clamped to
    // 8388607.
    brx::convert32sTo24s (fromInts, ints, 3);
    brx::convert24sTo32s (wide, fromInts, 3);
    EXPECT_EQ (wide[0], 128000);
    EXPECT_EQ (wide[1], -128000);
    EXPECT_EQ (wide[2], 8388607);
}

TEST (VectorKernels, PlainDeinterleavingTo1Or2ChannelsMapsBothExtremesToFullScale)
{
    const int16_t stereo[] = {32767, -32768, 16384, 0};
    std::array<float, 2> left{}, right{}, mono{};

    float* two[] = {left.data(), right.data(), nullptr};
    // Positive samples are divided by 32767 and negative ones by 32768, so both ends reach full
    // scale. convert16sTo32f uses 32768 for both signs.
    brx::deinterleave16sTo32f (two, stereo, 2, 2);
    EXPECT_EQ (left, (std::array<float, 2>{1.0f, 16384.0f / 32767.0f}));
    EXPECT_EQ (right, (std::array<float, 2>{-1.0f, 0.0f}));

    // The third argument is the number of source channels. With 1, the first two shorts are two
    // frames, and both destinations receive them.
    brx::deinterleave16sTo32f (two, stereo, 1, 2); // a mono source goes to both
    EXPECT_EQ (left, (std::array<float, 2>{1.0f, -1.0f}));
    EXPECT_EQ (right, left);

    float* one[] = {mono.data(), nullptr};
    // The first frame averages to (32767 - 32768) / 2 = -0.5 and is then scaled as a negative
    // value. An integer average would lose that half.
    brx::deinterleave16sTo32f (one, stereo, 2, 2); // frames are averaged first
    EXPECT_EQ (mono, (std::array<float, 2>{-0.5f / 32768.0f, 8192.0f / 32767.0f}));
}

TEST (VectorKernels, DeinterleavingToMoreChannelsCopiesTheLastSourceChannel)
{
    const int16_t frames[] = {16384, -16384, 8192, -8192};
    std::array<float, 2> a{}, b{}, c{};
    // The number of destinations comes from the null entry that ends the list, not from the
    // channel argument, which counts the source. A list without that end would be read past its
    // last pointer.
    float* const destinations[] = {a.data(), b.data(), c.data(), nullptr};

    brx::deinterleave16sTo32f (destinations, frames, 2, 2);

    // Only the positive values in a divide by 32767; channel b is negative and uses 32768, giving
    // exactly -0.5 and -0.25. The third destination has no source channel of its own and repeats
    // b.
    EXPECT_EQ (a, (std::array<float, 2>{16384.0f / 32767.0f, 8192.0f / 32767.0f}));
    EXPECT_EQ (b, (std::array<float, 2>{-0.5f, -0.25f}));
    EXPECT_EQ (c, b);
}

TEST (VectorKernels, InterleavingTo16BitScalesEachSignAndReadsOnlyListedChannels)
{
    const float left[] = {1.0f, -1.0f};
    const float right[] = {0.5f, 0.0f};
    const float* stereo[] = {left, right, nullptr};
    int16_t out[4] = {};

    brx::interleave32fTo16s (out, stereo, 2, 2);
    // Here -1.0 reaches -32768, whereas convert32fTo16s gives -32767. 0.5 * 32767 = 16383.5 is
    // truncated to 16383.
    EXPECT_EQ ((std::vector<int16_t> (out, out + 4)), (std::vector<int16_t>{32767, 16383, -32768, 0}));

    int16_t mono[2] = {};
    // With a count of 1 only the left channel is read, and the output is packed without gaps for
    // the second.
    brx::interleave32fTo16s (mono, stereo, 1, 2);
    EXPECT_EQ ((std::vector<int16_t> (mono, mono + 2)), (std::vector<int16_t>{32767, -32768}));

    // The count says two channels but the list ends after one. Nothing is written at all, not even
    // the samples of the left channel.
    const float* shortList[] = {left, nullptr};
    int16_t untouched[4] = {5, 5, 5, 5};
    brx::interleave32fTo16s (untouched, shortList, 2, 2);
    EXPECT_EQ ((std::vector<int16_t> (untouched, untouched + 4)), (std::vector<int16_t>{5, 5, 5, 5}));
}

TEST (VectorKernels, SixteenBitInterleaversMirrorEachOther)
{
    const int16_t l[] = {16384, -32768};
    const int16_t r[] = {-8192, 32767};
    const int16_t* channels[] = {l, r, nullptr};
    float mixed[4] = {};
    // Both signs are divided by 32768 here, so 32767 stays just below 1.0, unlike in
    // deinterleave16sTo32f.
    brx::interleave16sTo32f (mixed, channels, 2, 2);
    EXPECT_EQ ((std::vector<float> (mixed, mixed + 4)),
               (std::vector<float>{0.5f, -0.25f, -1.0f, 32767.0f / 32768.0f}));

    // Back: × 32768, nearest with ties to even, saturated; extra destinations copy the last source channel.
    const float src[] = {0.5f, -0.25f, 1.0f, 1.5f / 32768.0f, -2.0f, 2.5f / 32768.0f};
    // src holds three stereo frames. Channel a takes 0.5, 1.0 and -2.0, the last two saturating; b
    // takes -0.25 and the ties 1.5 and 2.5, which both round to 2.
    int16_t a[3] = {}, b[3] = {}, c[3] = {};
    int16_t* destinations[] = {a, b, c, nullptr};
    brx::deinterleave32fTo16s (destinations, src, 2, 3);
    EXPECT_EQ ((std::vector<int16_t> (a, a + 3)), (std::vector<int16_t>{16384, 32767, -32768}));
    EXPECT_EQ ((std::vector<int16_t> (b, b + 3)), (std::vector<int16_t>{-8192, 2, 2}));
    EXPECT_EQ ((std::vector<int16_t> (c, c + 3)), (std::vector<int16_t> (b, b + 3)));

    int16_t* two[] = {a, b, nullptr};
    // As mono, the first two floats of src are two frames. The third element of a and b still
    // holds the earlier result, so only two are compared.
    brx::deinterleave32fTo16s (two, src, 1, 2); // mono to every channel
    EXPECT_EQ ((std::vector<int16_t> (a, a + 2)), (std::vector<int16_t>{16384, -8192}));
    EXPECT_EQ ((std::vector<int16_t> (b, b + 2)), (std::vector<int16_t> (a, a + 2)));
}

TEST (VectorKernels, FloatInterleavingAndDeinterleavingAreInverse)
{
    std::array<float, 3> left{1, 2, 3}, right{-1, -2, -3};
    // These lists have no null entry at the end; the count of 2 bounds them, unlike the lists for
    // the 16-bit entries.
    const float* const in[] = {left.data(), right.data()};
    std::array<float, 6> mixed{};

    brx::interleave32f (mixed.data(), in, 2, 3);
    EXPECT_EQ (mixed, (std::array<float, 6>{1, -1, 2, -2, 3, -3}));

    std::array<float, 3> l2{}, r2{};
    float* const out[] = {l2.data(), r2.data()};
    brx::deinterleave32f (out, mixed.data(), 2, 3);
    EXPECT_EQ (l2, left);
    EXPECT_EQ (r2, right);
}

TEST (VectorKernels, AntiDenormalGivesEachFrameOneAlternatingOffset)
{
    std::array<float, 8> stereo{};
    // The buffer is all zeros, so the result shows the offset itself. Its sign flips per frame,
    // not per sample: both channels of a frame get the same value. The last argument counts
    // frames, so 4 covers eight floats.
    brx::antiDenormal32f (stereo.data(), 2, 4);
    EXPECT_EQ (stereo,
               (std::array<float, 8>{1e-20f, 1e-20f, -1e-20f, -1e-20f, 1e-20f, 1e-20f, -1e-20f, -1e-20f}));

    std::array<float, 3> mono{};
    brx::antiDenormal32f (mono.data(), 1, 3);
    EXPECT_EQ (mono, (std::array<float, 3>{1e-20f, -1e-20f, 1e-20f}));
}

TEST (VectorKernels, CopiesSetsFlipsAndZeroesTouchOnlyTheirCount)
{
    std::vector<float> v{1, 2, 3, 4, 5};
    // The destination overlaps the source one element higher. Copying one element at a time from
    // the front would spread the first value and give 1, 1, 1, 1, 5.
    brx::move32f (v.data() + 1, v.data(), 3); // overlapping
    EXPECT_EQ (v, (std::vector<float>{1, 1, 2, 3, 5}));

    // Only the first four elements, 1, 1, 2, 3, are reversed; the 5 marks the end and must survive
    // every call.
    brx::flip32f (v.data(), 4);
    EXPECT_EQ (v, (std::vector<float>{3, 2, 1, 1, 5}));

    brx::set32f (v.data(), 0.25f, 2);
    brx::zero32f (v.data() + 2, 2);
    EXPECT_EQ (v, (std::vector<float>{0.25f, 0.25f, 0, 0, 5}));

    std::vector<int16_t> s{1, 2, 3};
    // Here the destination lies one element below the source. Two elements move down and the last
    // keeps its 3.
    brx::copy16s (s.data(), s.data() + 1, 2);
    EXPECT_EQ (s, (std::vector<int16_t>{2, 3, 3}));

    std::vector<uint8_t> bytes{1, 2, 3};
    // The set leaves 9, 9, 3, and flipping all three then brings the untouched 3 to the front.
    brx::set8u (bytes.data(), 9, 2);
    brx::flip8u (bytes.data(), 3);
    EXPECT_EQ (bytes, (std::vector<uint8_t>{3, 9, 9}));
}
