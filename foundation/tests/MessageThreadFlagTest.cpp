/*
 * Exercises a flag that is raised on one thread and has its handler run by a poll on the message
 * thread. Each test builds flags, raises them, then either pumps messages with waitUntil and
 * drainMessages or delivers directly, and compares what ran. Handlers that count do so through
 * references to locals, so those locals are declared before the flag that uses them.
 */
#include "foundation/task/MessageThreadFlag.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using testing_support::ScopedRealtimeCheck;
using testing_support::waitUntil;

TEST (MessageThreadFlag, ARaiseFromAnotherThreadRunsTheHandlerOnceOnTheMessageThread)
{
    int runs = 0;
    bool onMessageThread = false;
    task::MessageThreadFlag flag (
        [&]
        {
            ++runs;
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        });

    std::thread raiser (
        [&]
        {
            const ScopedRealtimeCheck check;

            for (int i = 0; i < 100; ++i)
                flag.raise();

            EXPECT_EQ (0, check.getAllocationCount());
        });
    // The join comes before this thread pumps messages, so all hundred raises precede the delivery
    // waited for below; they must collapse into one run.
    raiser.join();

    ASSERT_TRUE (waitUntil ([&] { return runs > 0; }));
    // Three poll periods give a wrongly repeated run time to show up before the count is compared.
    testing_support::drainMessages (
        std::chrono::milliseconds (3 * task::MessageThreadFlag::kPollMilliseconds));

    EXPECT_EQ (1, runs);
    EXPECT_TRUE (onMessageThread);
    EXPECT_FALSE (flag.isRaised());

    // Delivery must leave the flag usable: a fresh raise takes the count from 1 to 2.
    flag.raise();
    ASSERT_TRUE (waitUntil ([&] { return runs == 2; }));
}

TEST (MessageThreadFlag, AHandlerMayDeleteAnotherFlagAndAGoneFlagNeverRuns)
{
    int secondRuns = 0;
    auto second = std::make_unique<task::MessageThreadFlag> ([&] { ++secondRuns; });
    int firstRuns = 0;
    task::MessageThreadFlag first (
        [&]
        {
            ++firstRuns;
            // Destroys another flag from inside a handler, so the walk over the flags has to cope
            // with an entry vanishing during it.
            second.reset();
        });

    second->raise();
    first.raise();
    ASSERT_TRUE (waitUntil ([&] { return firstRuns == 1; }));
    testing_support::drainMessages (
        std::chrono::milliseconds (3 * task::MessageThreadFlag::kPollMilliseconds));

    // The list is walked in creation order, so the second flag ran before the first deleted it.
    EXPECT_LE (secondRuns, 1);
    EXPECT_EQ (nullptr, second);

    auto third = std::make_unique<task::MessageThreadFlag> ([] { FAIL() << "a deleted flag ran"; });
    // No messages are pumped between the raise and the reset, so the raise is still pending when
    // the flag goes.
    third->raise();
    third.reset();
    testing_support::drainMessages (
        std::chrono::milliseconds (3 * task::MessageThreadFlag::kPollMilliseconds));
}

TEST (MessageThreadFlag, DeliverNowRunsAPendingHandlerAtOnce)
{
    int runs = 0;
    task::MessageThreadFlag flag ([&] { ++runs; });

    flag.deliverNow();
    EXPECT_EQ (0, runs);

    flag.raise();
    // Nothing pumps messages here, so the count of 1 can come only from this call.
    flag.deliverNow();
    EXPECT_EQ (1, runs);
    EXPECT_FALSE (flag.isRaised());
}

TEST (MessageThreadFlag, ARaiseThatFallsInsideAPollIsDeliveredByThatPollOrTheNext)
{
    // Flags on either side of the raised one, so that raises fall before, inside and after the walk.
    std::vector<std::unique_ptr<task::MessageThreadFlag>> others;
    for (int i = 0; i < 150; ++i)
        others.push_back (std::make_unique<task::MessageThreadFlag> ([] {}));
    std::atomic<int> runs{0};
    task::MessageThreadFlag flag ([&] { runs.fetch_add (1, std::memory_order_relaxed); });
    for (int i = 0; i < 150; ++i)
        others.push_back (std::make_unique<task::MessageThreadFlag> ([] {}));

    constexpr int kRaises = 2000;
    std::atomic<bool> done{false};
    int delivered = 0;
    std::jthread raiser (
        [&]
        {
            const auto limit = testing_support::scaledDeadline (std::chrono::seconds (5));
            for (; delivered < kRaises; ++delivered)
            {
                // Read before the raise: a delivery that follows at once still shows as a change,
                // whereas a count read afterwards could already include it and the wait would run
                // into its deadline.
                const int before = runs.load (std::memory_order_relaxed);
                flag.raise();
                const auto deadline = std::chrono::steady_clock::now() + limit;
                while (runs.load (std::memory_order_relaxed) == before &&
                       std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
                if (runs.load (std::memory_order_relaxed) == before)
                    break; // lost: no poll ran its handler
            }
            // Reached on completion and after a lost raise alike; without it the delivering loop
            // below would not end.
            done.store (true, std::memory_order_release);
        });

    // Walks the flags without pause while the other thread raises. Each raise waits for the
    // previous run, so raises cannot merge here and 2000 of them must give exactly 2000 runs.
    while (!done.load (std::memory_order_acquire))
        task::MessageThreadFlag::deliverAllNow();
    raiser.join();

    EXPECT_EQ (kRaises, delivered);
    EXPECT_EQ (kRaises, runs.load());
}

} // namespace
