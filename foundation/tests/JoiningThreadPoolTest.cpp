#include "foundation/task/JoiningThreadPool.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{
/** A job whose deletion keeps its thread busy for a second after it has left the pool: longer than JUCE's
    pool gives a thread to leave. */
class SlowlyDeletedJob : public juce::ThreadPoolJob
{
public:
    explicit SlowlyDeletedJob (std::atomic<bool>& deletedFlag)
        : juce::ThreadPoolJob ("SlowlyDeleted"), deleted (deletedFlag)
    {
    }

    ~SlowlyDeletedJob() override
    {
        juce::Thread::sleep (1000);
        deleted = true;
    }

    JobStatus runJob() override { return jobHasFinished; }

private:
    std::atomic<bool>& deleted;
};
} // namespace

TEST (JoiningThreadPool, ItsEndWaitsForAThreadStillBusyAfterItsLastJobLeftInsteadOfKillingIt)
{
    std::atomic<bool> deleted{false};
    auto pool = std::make_unique<task::JoiningThreadPool> (3);
    pool->addJob (new SlowlyDeletedJob (deleted), true);
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return pool->getNumJobs() == 0; }));

    pool.reset();

    EXPECT_TRUE (deleted) << "the job's thread was ended before it had deleted its job";
}

TEST (JoiningThreadPool, APoolEndedAsSoonAsItIsMadeEndsEveryThreadAndRunsNothingLeftQueued)
{
    for (int round = 0; round < 20; ++round)
    {
        std::atomic<int> runs{0};
        auto pool = std::make_unique<task::JoiningThreadPool> (4);

        // A thread running one of these when the end begins is asked to stop and ends it at once; the
        // others never start.
        for (int i = 0; i < 16; ++i)
            pool->addJob (
                [&runs]
                {
                    ++runs;
                    while (!juce::ThreadPoolJob::getCurrentThreadPoolJob()->shouldExit())
                        juce::Thread::sleep (1);
                });

        pool.reset();

        EXPECT_LE (runs.load(), 4) << "round " << round;
    }
}
