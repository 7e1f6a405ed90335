/*
 * Checks the contract of the atomic helpers on plain variables: compare-and-swap and exchange
 * return the value found before the call, and a decrement returns the new one. The floating-point
 * versions compare bits, not numbers, and the last test lets threads compete for the same
 * counters.
 */
#include "foundation/sys/AtomicImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

TEST (AtomicImpl, CompareAndSwapReturnsTheValueFoundAndStoresOnlyOnMatch)
{
    int32_t v = 5;
    // The result tells success from failure: 5 is not the expected 4, so nothing is stored and the
    // caller sees 5.
    EXPECT_EQ (sys::atomicCompareAndSwap32 (&v, 4, 9), 5);
    EXPECT_EQ (v, 5);
    EXPECT_EQ (sys::atomicCompareAndSwap32 (&v, 5, 9), 5);
    EXPECT_EQ (v, 9);

    // This value needs more than 32 bits, so a swap that handled only the lower half would fail.
    int64_t w = 1LL << 40;
    EXPECT_EQ (sys::atomicCompareAndSwap64 (&w, 1LL << 40, 7), 1LL << 40);
    EXPECT_EQ (w, 7);
}

TEST (AtomicImpl, FlagIdiomsTestAndSetClearAndRead)
{
    int32_t flag = 0;
    EXPECT_EQ (sys::atomicCompareAndSwap32 (&flag, 0, 1), 0); // this caller set it
    EXPECT_EQ (sys::atomicCompareAndSwap32 (&flag, 0, 1), 1); // already set
    EXPECT_EQ (sys::atomicCompareAndSwap32 (&flag, 1, 1), 1); // read: set, unchanged
    EXPECT_EQ (sys::atomicCompareAndSwap32 (&flag, 1, 0), 1); // cleared
    EXPECT_EQ (flag, 0);
}

TEST (AtomicImpl, ExchangesReturnThePreviousValue)
{
    float f = 0.25f;
    EXPECT_EQ (sys::atomicExchangeFloat (&f, 1.5f), 0.25f);
    EXPECT_EQ (f, 1.5f);

    double d = -2.0;
    EXPECT_EQ (sys::atomicExchangeDouble (&d, 3.0), -2.0);
    EXPECT_EQ (d, 3.0);

    int x = 0, y = 0;
    void* p = &x;
    EXPECT_EQ (sys::atomicExchangePointer (&p, &y), &x);
    EXPECT_EQ (p, &y);

    int32_t i = 3;
    EXPECT_EQ (sys::atomicExchange32 (&i, 4), 3);
    int64_t j = 3;
    EXPECT_EQ (sys::atomicExchange64 (&j, 4), 3);
}

TEST (AtomicImpl, FloatingCompareWorksOnBitPatterns)
{
    float f = -0.0f;
    // The two zeros are equal under ==, so the sign bit is what shows that -0 was returned and
    // left in place.
    EXPECT_TRUE (std::signbit (sys::atomicCompareAndSwapFloat (&f, 0.0f, 1.0f)));
    EXPECT_TRUE (std::signbit (f)); // +0 does not match -0

    // NaN is not equal to itself as a number, but identical bits do match.
    double nan = std::numeric_limits<double>::quiet_NaN();
    double d = nan;
    sys::atomicCompareAndSwapDouble (&d, nan, 2.0); // the same NaN matches
    EXPECT_EQ (d, 2.0);
}

TEST (AtomicImpl, IncrementsAndDecrementsAreAtomicAcrossThreads)
{
    int32_t count32 = 0;
    int64_t count64 = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back (
            [&]
            {
                for (int i = 0; i < 10000; ++i)
                {
                    sys::atomicIncrement32 (&count32);
                    sys::atomicIncrement64 (&count64);
                    sys::atomicIncrement64 (&count64);
                    sys::atomicDecrement64 (&count64);
                }
            });
    for (auto& t : threads)
        t.join();
    // Eight threads with 10000 rounds give 80000. The 64-bit counter gains 1 + 1 - 1 = 1 per round
    // and ends at the same total; a lost update would change it.
    EXPECT_EQ (count32, 80000);
    EXPECT_EQ (count64, 80000);
    EXPECT_EQ (sys::atomicDecrement32 (&count32), 79999);
}
