/*
 * Checks that a loop polling a stop token ends once a stop is requested, both on a thread and in a
 * pool job. The tests first wait for the running flag, so that the request reaches a loop already
 * at work, and then look at the finished flag. Separate tokens made for the same thread or job see
 * the same stop state, so one can raise it while the loop polls another.
 */
#include "foundation/vice/StoppableThread.h"
#include "foundation/vice/StoppableThreadPoolJob.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>

namespace
{

// A long operation as the engine writes one: it polls the token between its steps.
int64_t pollUntilStopped (vice::StoppableObject* token, std::atomic<bool>& running, int64_t maxRounds)
{
    int64_t rounds = 0;
    running = true;
    // With a null token only maxRounds ends the loop, so 1000 allowed rounds return exactly 1000.
    while (rounds < maxRounds && !vice::shouldStop (token))
    {
        ++rounds;
        juce::Thread::yield();
    }
    return rounds;
}

class PollingThread : public juce::Thread
{
public:
    PollingThread() : juce::Thread ("Polling") {}

    void run() override
    {
        vice::StoppableThread token (this);
        rounds = pollUntilStopped (&token, running, std::numeric_limits<int64_t>::max());
        // Set after rounds is stored, so whoever sees finished also sees the final count.
        finished = true;
    }

    std::atomic<bool> running{false}, finished{false};
    std::atomic<int64_t> rounds{0};
};

class PollingJob : public juce::ThreadPoolJob
{
public:
    PollingJob() : juce::ThreadPoolJob ("Polling") {}

    JobStatus runJob() override
    {
        vice::StoppableThreadPoolJob token (this);
        pollUntilStopped (&token, running, std::numeric_limits<int64_t>::max());
        finished = true;
        return jobHasFinished;
    }

    std::atomic<bool> running{false}, finished{false};
};

} // namespace

TEST (StoppableThread, LoopEndsAtItsNextCheckAfterAStopRequestFromAnotherThread)
{
    PollingThread thread;
    ASSERT_TRUE (thread.startThread());
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return thread.running.load(); }));
    EXPECT_FALSE (thread.finished.load());

    // This token is made on the test's thread but acts on the thread passed to it.
    vice::StoppableThread stopper (&thread);
    EXPECT_FALSE (stopper.shouldStop());
    stopper.requestStop();
    EXPECT_TRUE (stopper.shouldStop());
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return thread.finished.load(); }));
    EXPECT_TRUE (thread.stopThread (5000));
}

TEST (StoppableThread, PoolJobLoopEndsWhenThePoolRemovesItWithInterruption)
{
    juce::ThreadPool pool (1);
    PollingJob job;
    // The job lives on the stack, so the pool is told not to delete it, and it must have left the
    // pool before it is destroyed.
    pool.addJob (&job, false);
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return job.running.load(); }));

    // Removal with interruption signals the job to exit and waits up to 5000 ms for it.
    EXPECT_TRUE (pool.removeJob (&job, true, 5000));
    EXPECT_TRUE (job.finished.load());

    vice::StoppableThreadPoolJob token (&job);
    EXPECT_TRUE (token.shouldStop());
}

TEST (StoppableThread, PoolJobRequestStopRaisesTheJobsFlag)
{
    juce::ThreadPool pool (1);
    PollingJob job;
    pool.addJob (&job, false);
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return job.running.load(); }));

    vice::StoppableThreadPoolJob (&job).requestStop();
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return job.finished.load(); }));
    // No interruption is needed here, since requestStop has already ended the loop.
    EXPECT_TRUE (pool.removeJob (&job, false, 5000));
}

TEST (StoppableThread, NullTokenNeverStops)
{
    std::atomic<bool> running{false};
    EXPECT_EQ (pollUntilStopped (nullptr, running, 1000), 1000);
}
