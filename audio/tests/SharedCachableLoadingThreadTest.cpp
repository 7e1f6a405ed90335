#include "audio/CachedAudioReader.h"
#include "audio/SharedCachableLoadingThread.h"
#include "audio/tests/support/AudioTestReaders.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
/** An item that needs a given number of steps and, like every real item, unregisters when destroyed. */
struct CountingItem : public brio::Cachable
{
    explicit CountingItem (int stepsNeeded) : remaining (stepsNeeded) {}
    ~CountingItem() { brio::SharedCachableLoadingThread::remove (this); }

    bool loadNextChunk() override
    {
        ++steps;
        return --remaining > 0;
    }

    std::atomic<int> remaining;
    std::atomic<int> steps{0};
};
} // namespace

TEST (SharedCachableLoadingThread, RunsItemsToTheEndThenDeletesItselfAfterFiveIdleSeconds)
{
    using Loader = brio::SharedCachableLoadingThread;

    CountingItem a (3), b (5);
    Loader::add (&a);
    Loader::add (&b);
    Loader::add (&a); // once only

    auto* worker = Loader::getInstanceWithoutCreating();
    ASSERT_NE (worker, nullptr);
    EXPECT_EQ (worker->getThreadName(), "SharedCachableLoadingThread");

    ASSERT_TRUE (testing_support::waitUntil ([&] { return a.steps == 3 && b.steps == 5; }));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return worker->getNumItems() == 0; }));

    // Still there shortly after the last item left, gone within the idle time plus a margin.
    EXPECT_EQ (Loader::getInstanceWithoutCreating(), worker);
    EXPECT_TRUE (testing_support::waitUntil ([] { return Loader::getInstanceWithoutCreating() == nullptr; },
                                             std::chrono::milliseconds (Loader::kIdleMilliseconds + 3000)));

    CountingItem c (2);
    Loader::add (&c);
    EXPECT_NE (Loader::getInstanceWithoutCreating(), nullptr);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return c.steps == 2; }));
}

TEST (SharedCachableLoadingThread, ItemsAddedFromOtherThreadsAreNeverLostToTheIdleShutdown)
{
    using Loader = brio::SharedCachableLoadingThread;
    constexpr int threads = 4, itemsPerThread = 50;

    // With a 1 ms idle time the worker keeps deleting itself between adds.
    Loader::setIdleMilliseconds (1);

    std::vector<std::unique_ptr<CountingItem>> items;
    for (int i = 0; i < threads * itemsPerThread; ++i)
        items.push_back (std::make_unique<CountingItem> (1));

    std::atomic<bool> done{false};
    std::vector<std::thread> adders;

    for (int t = 0; t < threads; ++t)
        adders.emplace_back (
            [&, t]
            {
                for (int i = 0; i < itemsPerThread; ++i)
                {
                    auto& item = *items[static_cast<size_t> (t * itemsPerThread + i)];
                    Loader::add (&item);
                    testing_support::waitUntilWithoutMessageLoop ([&] { return item.steps.load() == 1; });
                }
            });

    // Meanwhile the message thread keeps running: any idle timer fires here.
    std::thread joiner (
        [&]
        {
            for (auto& a : adders)
                a.join();
            done = true;
        });

    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            if (!done)
                return false;
            for (auto& item : items)
                if (item->steps.load() != 1)
                    return false;
            return true;
        },
        std::chrono::milliseconds (20000)));

    joiner.join();
    Loader::setIdleMilliseconds (Loader::kIdleMilliseconds);
}

TEST (SharedCachableLoadingThread, RemovingAnItemStopsItsSteps)
{
    using Loader = brio::SharedCachableLoadingThread;

    CountingItem endless (1 << 30);
    Loader::add (&endless);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return endless.steps.load() > 2; }));

    Loader::remove (&endless);
    const int stepsAtRemoval = endless.steps.load();

    // Later rounds of the worker pass the removed item by.
    CountingItem other (5);
    Loader::add (&other);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return other.steps.load() == 5; }));
    EXPECT_EQ (endless.steps.load(), stepsAtRemoval);
}

TEST (SharedCachableLoadingThread, AWorkerDeletedAsItsThreadStartsEndsTheThreadBeforeItsOwnPartGoes)
{
    using Loader = brio::SharedCachableLoadingThread;

    // As the program's end deletes it: its thread may just be calling into it (ThreadSanitizer sees the
    // worker's destruction race that call unless the thread has ended first).
    for (int round = 0; round < 50; ++round)
    {
        CountingItem endless (1 << 30);
        Loader::add (&endless);
        auto* worker = Loader::getInstanceWithoutCreating();
        ASSERT_NE (worker, nullptr);
        delete worker;
        EXPECT_EQ (Loader::getInstanceWithoutCreating(), nullptr);

        const auto steps = endless.steps.load();
        EXPECT_FALSE (testing_support::waitUntil ([&] { return endless.steps.load() != steps; },
                                                  std::chrono::milliseconds (2)))
            << "the deleted worker still steps its item";
    }
}
