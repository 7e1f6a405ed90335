#include "foundation/task/MessageThreadFlag.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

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
    raiser.join();

    ASSERT_TRUE (waitUntil ([&] { return runs > 0; }));
    testing_support::drainMessages (
        std::chrono::milliseconds (3 * task::MessageThreadFlag::kPollMilliseconds));

    EXPECT_EQ (1, runs);
    EXPECT_TRUE (onMessageThread);
    EXPECT_FALSE (flag.isRaised());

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
    flag.deliverNow();
    EXPECT_EQ (1, runs);
    EXPECT_FALSE (flag.isRaised());
}

} // namespace
