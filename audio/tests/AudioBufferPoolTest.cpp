/*
 * Checks a pool that lends audio buffers by address order and takes them back, and the sorted
 * insertion of pointers next to it. Buffers are compared as pointers, so order and identity show
 * in the addresses. The tests cover growth when nothing is free, returns the pool must ignore, and
 * use from several threads at once.
 */
#include "audio/AudioBufferPool.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST (AudioBufferPool, InsertSortedKeepsAddressOrderAndReturnsTheIndex)
{
    // Pointers into one array have a defined order, which makes the expected indices certain.
    int values[4] = {};
    std::vector<int*> sorted;

    EXPECT_EQ (brio::insertSorted (sorted, &values[2]), 0u);
    EXPECT_EQ (brio::insertSorted (sorted, &values[0]), 0u);
    // The index is the place at that moment: only two pointers are held, so the highest goes to 2,
    // and the next one then slips in at 1.
    EXPECT_EQ (brio::insertSorted (sorted, &values[3]), 2u);
    EXPECT_EQ (brio::insertSorted (sorted, &values[1]), 1u);
    EXPECT_EQ (sorted, (std::vector<int*>{&values[0], &values[1], &values[2], &values[3]}));
}

TEST (AudioBufferPool, HandsOutTheFreeBufferAtTheHighestAddressAndGrowsWhenNoneIsFree)
{
    brio::AudioBufferPool pool (2, 32768, 3);
    EXPECT_EQ (pool.getNumBuffers(), 3);

    std::vector<juce::AudioBuffer<float>*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back (pool.acquire());

    EXPECT_GT (taken[0], taken[1]);
    EXPECT_GT (taken[1], taken[2]);
    EXPECT_EQ (taken[0]->getNumChannels(), 2);
    EXPECT_EQ (taken[0]->getNumSamples(), 32768);

    auto* extra = pool.acquire(); // none free: a new one
    EXPECT_EQ (pool.getNumBuffers(), 4);
    EXPECT_EQ (pool.getNumInUse(), 4);

    pool.release (extra);
    pool.release (taken[2]);
    EXPECT_EQ (pool.getNumInUse(), 2);
    // The extra buffer may lie above or below the others in memory, so the expected one is worked
    // out.
    EXPECT_EQ (pool.acquire(), std::max (extra, taken[2]));
}

TEST (AudioBufferPool, ABufferItDoesNotHoldAsLentIsIgnoredSoNoneIsHandedOutTwice)
{
    brio::AudioBufferPool pool (2, 64, 4);
    auto* a = pool.acquire();
    auto* b = pool.acquire();
    auto* c = pool.acquire();

    juce::AudioBuffer<float> stranger (2, 64);
    pool.release (&stranger); // never handed out
    pool.release (b);
    pool.release (b); // released twice
    pool.release (nullptr);
    // Three were lent and one valid return came in, leaving two.
    EXPECT_EQ (pool.getNumInUse(), 2);
    EXPECT_EQ (pool.getNumBuffers(), 4);

    // Every buffer handed out now is distinct from the two still lent.
    std::vector<juce::AudioBuffer<float>*> more{pool.acquire(), pool.acquire(), pool.acquire()};
    for (auto* m : more)
    {
        EXPECT_NE (m, a);
        EXPECT_NE (m, c);
        EXPECT_NE (m, &stranger);
    }
    // Two buffers are free, so the third request makes the pool grow. Had the double return listed
    // b twice, two of these would be equal.
    EXPECT_NE (more[0], more[1]);
    EXPECT_NE (more[1], more[2]);
    EXPECT_NE (more[0], more[2]);
}

TEST (AudioBufferPool, IsSharedSafelyByManyThreads)
{
    brio::AudioBufferPool pool (2, 256, 16);
    std::vector<std::thread> users;

    for (int t = 0; t < 4; ++t)
        users.emplace_back (
            [&pool]
            {
                for (int i = 0; i < 500; ++i)
                {
                    auto* b = pool.acquire();
                    b->setSample (0, 0, 1.0f);
                    pool.release (b);
                }
            });

    for (auto& u : users)
        u.join();

    EXPECT_EQ (pool.getNumInUse(), 0);
    // At most four buffers are lent at once, one per thread, so the bound of 16 + 4 is generous.
    EXPECT_LE (pool.getNumBuffers(), 20);
}
