/*
 * Checks the low-level sample routines: aligned allocation, conversion between 16-bit, 32-bit and
 * float samples, channel interleaving, and block copies and fills. Inputs are small and chosen at
 * the edges of the ranges, and results are compared exactly wherever the arithmetic is exact. The
 * checks on counts keep a value behind the processed range, so that writing too far shows.
 */
#include "audio/VectorKernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

TEST (VectorKernels, AllocationsAreAlignedTo32BytesAndFreeAcceptsNull)
{
    // Sizes that are not multiples of 32 bytes, so the alignment cannot come from the size asked
    // for.
    auto* s = brx::allocate16s (3);
    auto* i = brx::allocate32s (5);
    auto* f = brx::allocate32f (7);
    auto* raw = brx::malloc (1, 32);

    for (const void* p : {static_cast<const void*> (s), static_cast<const void*> (i),
                          static_cast<const void*> (f), static_cast<const void*> (raw)})
    {
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (p) % 32, 0u);
    }

    brx::free (s);
    brx::free (i);
    brx::free (f);
    brx::free (raw);
    brx::free (nullptr);
}

TEST (VectorKernels, FloatTo16BitScalesBy32767TruncatesAndClamps)
{
    // 0.5 * 32767 = 16383.5 becomes 16383 and its negative -16383, so fractions are cut towards
    // zero, not downwards. -1.0 gives -32767; -32768 is reached by clamping alone, as for -1.5.
    struct Case
    {
        float in;
        int16_t out;
    };
    const Case cases[] = {{0.0f, 0},           {1.0f, 32767},
                          {-1.0f, -32767},     {1.5f, 32767},
                          {-1.5f, -32768},     {-0.5f, -16383},
                          {0.5f, 16383},       {1e-6f, 0},
                          {std::nanf (""), 0}, {std::numeric_limits<float>::infinity(), 32767}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        // Starts at 1 so that an expected 0 has to be written.
        int16_t out = 1;
        brx::convert32fTo16s (&out, &c.in, 1);
        EXPECT_EQ (out, c.out);
    }
}

TEST (VectorKernels, IntegerConversionsKeepTheUpper16BitsAndScaleBy2PowMinus15)
{
    // The last value shows rounding: 0x8000 is half a step and gives 1, where a plain shift would
    // give 0. 0x7fffffff would round up to 32768 and must therefore saturate at 32767.
    const int32_t wide[] = {0x12340000, -65536, 0x7fffffff, std::numeric_limits<int32_t>::min(), 0x00008000};
    int16_t narrow[5] = {};
    brx::convert32sTo16s (narrow, wide, 5);
    EXPECT_EQ (narrow[0], 0x1234);
    EXPECT_EQ (narrow[1], -1);
    EXPECT_EQ (narrow[2], 32767);
    EXPECT_EQ (narrow[3], -32768);
    EXPECT_EQ (narrow[4], 1);

    const int16_t shorts[] = {-32768, 16384, 0};
    float floats[3] = {};
    brx::convert16sTo32f (floats, shorts, 3);
    EXPECT_EQ (floats[0], -1.0f);
    EXPECT_EQ (floats[1], 0.5f);
    EXPECT_EQ (floats[2], 0.0f);
}

TEST (VectorKernels, DeinterleavingCopiesTheLastSourceChannelIntoExtraDestinations)
{
    const int16_t frames[] = {16384, -16384, 8192, -8192}; // two stereo frames
    std::array<float, 2> a{}, b{}, c{};
    // The null entry ends the list; the third destination has no source channel of its own.
    float* const destinations[] = {a.data(), b.data(), c.data(), nullptr};

    brx::deinterleave16sTo32f (destinations, frames, 2, 2);

    EXPECT_EQ (a, (std::array<float, 2>{0.5f, 0.25f}));
    EXPECT_EQ (b, (std::array<float, 2>{-0.5f, -0.25f}));
    EXPECT_EQ (c, b);
}

TEST (VectorKernels, InterleavingAndDeinterleavingAreInverse)
{
    std::array<float, 3> left{1, 2, 3}, right{-1, -2, -3};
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

TEST (VectorKernels, CopiesFillsFlipsAndZeroesTouchOnlyTheirCount)
{
    std::vector<float> v{1, 2, 3, 4, 5};
    // A simple ascending loop would read values it had just overwritten and give 1, 1, 1, 1, 5.
    brx::copy32f (v.data() + 1, v.data(), 3); // overlapping
    EXPECT_EQ (v, (std::vector<float>{1, 1, 2, 3, 5}));

    brx::flip32f (v.data(), 4);
    EXPECT_EQ (v, (std::vector<float>{3, 2, 1, 1, 5}));

    brx::fill32f (v.data(), 2, 0.25f);
    brx::zero32f (v.data() + 2, 2);
    EXPECT_EQ (v, (std::vector<float>{0.25f, 0.25f, 0, 0, 5}));

    // Zero elements, and a flip of a single one, must leave the data as they are.
    brx::zero32f (v.data(), 0);
    brx::flip32f (v.data(), 1);
    EXPECT_EQ (v[0], 0.25f);

    std::vector<int16_t> s{1, 2, 3};
    // Overlap in the other direction, with the source behind the destination.
    brx::copy16s (s.data(), s.data() + 1, 2);
    EXPECT_EQ (s, (std::vector<int16_t>{2, 3, 3}));
}

TEST (VectorKernels, AntiDenormalAddsAlternatingTinyOffsets)
{
    // 1e-38f is below the smallest normal float, about 1.18e-38. The offset lifts it to about
    // 1e-20, yet vanishes in 0.5f, whose neighbouring floats are some 3e-8 away.
    std::array<float, 4> block{0, 0, 1e-38f, 0.5f};
    brx::antiDenormal32f (block.data(), 2, 2);

    EXPECT_EQ (block[0], 1e-20f);
    EXPECT_EQ (block[1], -1e-20f);
    EXPECT_GT (std::fabs (block[2]), 1e-21f); // no longer denormal-sized
    EXPECT_EQ (block[3], 0.5f);
}
