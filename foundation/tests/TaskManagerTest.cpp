/*
 * Runs a task manager and its pool on real threads and checks job order, removal, pausing,
 * suspending, shutdown and the life of the threads. Most tests follow one pattern: add a job whose
 * task stops at a gate, wait until the task reports that it is inside, act on the manager, then
 * open the gate. This makes the state under test certain instead of a matter of timing. The pool
 * works with pointers to jobs that the tests own, so a job has to be out of the pool before its
 * bundle goes out of scope. The waits poll without running a message loop.
 */
#include "foundation/task/TaskManager.h"
#include "foundation/task/TaskManagerScopedPause.h"
#include "foundation/task/TaskManagerThreadPool.h"
#include "foundation/task/TaskManagerThreadPoolThread.h"
#include "foundation/task/ThreadPoolTaskJob.h"

#include "foundation/tests/TaskTestSupport.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using task_test_support::CountingJobListener;
using task_test_support::EventLog;
using task_test_support::GatedTask;
using testing_support::waitUntilWithoutMessageLoop;

/** A gated task with its job and a listener on the job. */
struct PoolJob
{
    // The job keeps the address of the task, so the task is declared, and therefore built, before
    // it. The order log is optional and is shared between jobs when a test compares their
    // sequence.
    PoolJob (const juce::String& name, int threadIndex, float priority, EventLog* order = nullptr)
        : task (name, order), job (name, threadIndex, priority, &task, nullptr)
    {
        // The listener is built after the job and destroyed before it, so the job must have left
        // the pool by the time this bundle ends.
        job.setListener (&listener);
    }

    GatedTask task;
    task::ThreadPoolTaskJob job;
    CountingJobListener listener;
};

/** Waits until the pool no longer holds the job. */
bool waitUntilOut (const task::TaskManager& manager, const PoolJob& j)
{
    // Callers read the run and listener counts right afterwards without a further wait. That
    // relies on the listener being told before the pool drops the job.
    return waitUntilWithoutMessageLoop ([&] { return !manager.getThreadPool().contains (&j.job); });
}
} // namespace

TEST (TaskManager, IsBuiltWithAtLeastOneLowPriorityThreadStartedOnDemand)
{
    // Zero threads are asked for and one is made, since a pool without threads could never run a
    // job. It is not running yet: threads start when a job is added.
    task::TaskManager manager (0);

    EXPECT_EQ (manager.getThreadPool().getNumThreads(), 1);
    EXPECT_EQ (manager.getThreadPool().getNumRunningThreads(), 0);
    EXPECT_EQ (manager.getThreadPool().getIdleTimeout(), 5000);
    EXPECT_EQ (manager.getThreadPool().getThreadPriority(), 2);
    EXPECT_FALSE (manager.isPaused());
    EXPECT_FALSE (manager.isSuspended());
}

TEST (TaskManager, TakesTheHighestPriorityFirstAndTheNewestAmongEqualPriorities)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> added;
        std::vector<std::string> expectedOrder;
    };

    // The third case tells the two rules apart: newest first alone would run "low" before "high"
    // there, so the priority has to be compared before the age.
    const std::vector<Case> cases{
        {"equal priorities", {{"first", 1.0f}, {"second", 1.0f}}, {"second", "first"}},
        {"higher priority", {{"low", 1.0f}, {"high", 2.0f}}, {"high", "low"}},
        {"higher priority added first", {{"high", 2.0f}, {"low", 1.0f}}, {"high", "low"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        task::TaskManager manager (1);
        EventLog order;

        // A running job holds the one thread while the others queue up behind it.
        PoolJob blocker ("blocker", 0, 100.0f);
        manager.addJob (&blocker.job);
        ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return blocker.task.inside.load(); }));

        // The pool holds the address of each job, so the bundles live on the heap, where growth of
        // the vector cannot move them.
        std::vector<std::unique_ptr<PoolJob>> jobs;
        for (const auto& [name, priority] : c.added)
        {
            jobs.push_back (std::make_unique<PoolJob> (name, 0, priority, &order));
            // The gates are opened before the jobs are added, so once the blocker ends they run
            // straight through and only the pool decides their order.
            jobs.back()->task.letGo();
            manager.addJob (&jobs.back()->job);
        }

        blocker.task.letGo();

        for (auto& j : jobs)
            ASSERT_TRUE (waitUntilOut (manager, *j));

        EXPECT_EQ (order.get(), c.expectedOrder);
    }
}

TEST (TaskManager, RunsAJobOnlyOnThePoolThreadOfItsIndex)
{
    task::TaskManager manager (2);
    PoolJob one ("one", 1, 1.0f);
    PoolJob zero ("zero", 0, 1.0f);
    one.task.letGo();
    zero.task.letGo();

    // The job for thread 1 is added first, so handing out jobs simply in order of arrival to
    // thread 0 and then thread 1 would swap the two indexes.
    manager.addJob (&one.job);
    manager.addJob (&zero.job);
    ASSERT_TRUE (waitUntilOut (manager, one));
    ASSERT_TRUE (waitUntilOut (manager, zero));

    EXPECT_EQ (one.task.threadIndex, 1);
    EXPECT_EQ (zero.task.threadIndex, 0);
    EXPECT_TRUE (one.task.threadIsNamedPool);
    EXPECT_EQ (one.listener.finished, 1);
    EXPECT_EQ (one.listener.cancelled, 0);
    // A job that has left the pool no longer points to it.
    EXPECT_EQ (one.job.getPool(), nullptr);
}

TEST (TaskManager, AJobThatStopsWithoutCompletingIsCancelledAndAJobAddedTwiceRunsOnce)
{
    task::TaskManager manager (1);
    PoolJob j ("ends early", 0, 1.0f);
    // The task will return false from its run, which the pool reports as cancelled and not as
    // finished, although nobody asked it to stop.
    j.task.result = false;

    // Let go only once both adds are made: a run that ended between them would rightly run again.
    manager.addJob (&j.job);
    manager.addJob (&j.job);
    j.task.letGo();
    ASSERT_TRUE (waitUntilOut (manager, j));

    EXPECT_EQ (j.task.runs, 1);
    EXPECT_EQ (j.listener.cancelled, 1);
    EXPECT_EQ (j.listener.finished, 0);
}

TEST (TaskManager, RemovingAQueuedJobTakesItOutAtOnceAndTellsItsListener)
{
    task::TaskManager manager (1);
    PoolJob blocker ("blocker", 0, 100.0f);
    PoolJob queued ("queued", 0, 1.0f);
    manager.addJob (&blocker.job);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return blocker.task.inside.load(); }));
    manager.addJob (&queued.job);

    // The blocker holds the only thread, so this job cannot have started. There is nothing to stop
    // or wait for, and a timeout of 0 is enough for success.
    EXPECT_TRUE (manager.removeJob (&queued.job, false, 0));
    EXPECT_FALSE (manager.getThreadPool().contains (&queued.job));
    EXPECT_EQ (queued.listener.cancelled, 1);
    EXPECT_EQ (queued.job.getPool(), nullptr) << "a removed job can be added again";

    blocker.task.letGo();
    ASSERT_TRUE (waitUntilOut (manager, blocker));
    // The blocker has left and the thread is free again, so a count of 0 shows that the removed
    // job was really gone and not merely behind in the queue.
    EXPECT_EQ (queued.task.runs, 0);
}

TEST (TaskManager, RemovingARunningJobThatNeverLooksAtTheStopRequestTimesOut)
{
    task::TaskManager manager (1);
    PoolJob stubborn ("stubborn", 0, 1.0f);
    // The task now ignores stop requests and leaves only through its gate.
    stubborn.task.pollsStop = false;
    manager.addJob (&stubborn.job);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return stubborn.task.inside.load(); }));

    // After 50 ms the removal gives up and returns false. The job stays in the pool and keeps
    // running, and the stop request stays set, as the check on shouldContinue shows.
    EXPECT_FALSE (manager.removeJob (&stubborn.job, true, 50));
    EXPECT_TRUE (manager.getThreadPool().isJobRunning (&stubborn.job));
    EXPECT_FALSE (stubborn.task.shouldContinue());

    // The gate must be opened before the test ends, because the task and its job live in this
    // scope and the thread is still using them.
    stubborn.task.letGo();
    ASSERT_TRUE (waitUntilOut (manager, stubborn));
}

TEST (TaskManager, ItsEndWaitsForAJobRunningPastTheRemovalLimitInsteadOfKillingItsThread)
{
    PoolJob stubborn ("stubborn", 0, 1.0f);
    stubborn.task.pollsStop = false;
    // Held by pointer so that the test can end the manager at a chosen point and look at the job
    // afterwards. The job is declared first and so outlives it.
    auto manager = std::make_unique<task::TaskManager> (1);
    manager->addJob (&stubborn.job);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return stubborn.task.inside.load(); }));

    // Let go after the pool's 4000 ms for its jobs and the half second a thread once had on top of them.
    std::jthread releaser (
        [&stubborn]
        {
            // 4800 ms lies 300 ms beyond the 4000 + 500 ms named above, so a shutdown that gave up
            // at that limit would return while the task is still inside.
            juce::Thread::sleep (4800);
            stubborn.task.letGo();
        });

    // Blocks until the other thread has opened the gate, so the checks below see a task that has
    // run to its end.
    manager.reset();

    EXPECT_FALSE (stubborn.task.inside);
    EXPECT_EQ (stubborn.task.runs, 1);
    // Whether the late end counts as finished or cancelled is left open; what matters is that the
    // listener hears exactly one of them.
    EXPECT_EQ (stubborn.listener.finished + stubborn.listener.cancelled, 1) << "the job left the pool";
}

TEST (TaskManager, RemovingARunningJobThatPollsWaitsForItToStop)
{
    task::TaskManager manager (1);
    PoolJob polite ("polite", 0, 1.0f);
    manager.addJob (&polite.job);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return polite.task.inside.load(); }));

    // The gate is never opened here, so the stop request alone ends the task. The 5000 ms are an
    // upper bound: the call returns as soon as the job has stopped.
    EXPECT_TRUE (manager.removeJob (&polite.job, true, 5000));
    EXPECT_EQ (polite.listener.cancelled, 1);
}

namespace
{
/** A job whose worker is slow to start its task: it waits until the stop was requested, and only then
    starts the task, which clears the request as every start does. */
class LateStartingJob : public task::ThreadPoolTaskJob
{
public:
    using task::ThreadPoolTaskJob::ThreadPoolTaskJob;

    int runJob() override
    {
        // Tells the test that a worker has taken the job although its task has not started, which
        // is the moment at which the removal must arrive.
        taken = true;
        // Holds the start back until the stop request is visible. The base class then starts the
        // task and thereby clears that request, so the stop has to be made known to the task
        // again.
        waitUntilWithoutMessageLoop ([this] { return !getTask()->shouldContinue(); });
        return task::ThreadPoolTaskJob::runJob();
    }

    std::atomic<bool> taken{false};
};
} // namespace

TEST (TaskManager, AStopRequestedBeforeTheWorkerStartedTheTaskStillStopsIt)
{
    task::TaskManager manager (1);
    GatedTask late ("late");
    LateStartingJob job ("late", 0, 1.0f, &late, nullptr);
    manager.addJob (&job);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return job.taken.load(); }));

    // The gate stays closed, so the removal can succeed within its limit only if the stop still
    // reaches the task after its start. One run shows that the task did start and was not just
    // skipped.
    EXPECT_TRUE (manager.removeJob (&job, true, 5000));
    EXPECT_EQ (late.runs, 1);
}

TEST (TaskManager, RemovingAllJobsTellsTheListenersOfEveryDroppedJob)
{
    task::TaskManager manager (1);
    PoolJob running ("running", 0, 100.0f);
    PoolJob queued ("queued", 0, 1.0f);
    PoolJob suspended ("suspended", 0, 1.0f);
    manager.addJob (&running.job);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return running.task.inside.load(); }));
    manager.addJob (&queued.job);
    // Suspending between the two adds puts the three jobs into three different states: one
    // running, one queued in the pool and one set aside outside it. The removal has to reach all
    // of them.
    manager.suspend();
    manager.addJob (&suspended.job);

    EXPECT_TRUE (manager.removeAllJobs());

    EXPECT_EQ (running.listener.cancelled, 1);
    EXPECT_EQ (queued.listener.cancelled, 1);
    EXPECT_EQ (suspended.listener.cancelled, 1);
    EXPECT_EQ (manager.getThreadPool().getNumJobs(), 0);
}

TEST (TaskManager, RemovingAJobWaitingAsideWhileSuspendedTellsItsListener)
{
    task::TaskManager manager (1);
    PoolJob j ("aside", 0, 1.0f);
    manager.suspend();
    manager.addJob (&j.job);

    // The job waits outside the pool and no thread has it, so removal succeeds at once even with a
    // timeout of 0, and the listener is told just as for a job in the pool.
    EXPECT_TRUE (manager.removeJob (&j.job, true, 0));
    EXPECT_EQ (j.listener.cancelled, 1);
    EXPECT_EQ (j.job.getPool(), nullptr);

    // Resuming hands the jobs set aside to the pool, so a removed job that was still on that list
    // would come back here.
    manager.resumeSuspended();
    EXPECT_EQ (manager.getThreadPool().getNumJobs(), 0);
}

TEST (TaskManager, APausedJobStaysInThePoolAndRunsAgainFromStartAfterResume)
{
    task::TaskManager manager (1);
    PoolJob pausable ("pausable", 0, 1.0f);
    manager.addJob (&pausable.job);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return pausable.task.inside.load(); }));

    // Pausing makes the task leave its run but keeps the job in the pool. It counts as neither
    // finished nor cancelled, so the listener hears nothing yet.
    EXPECT_TRUE (manager.pause (5000));
    EXPECT_TRUE (manager.isPaused());
    EXPECT_TRUE (pausable.task.isPauseRequested());
    EXPECT_TRUE (manager.getThreadPool().contains (&pausable.job));
    EXPECT_FALSE (manager.getThreadPool().isJobRunning (&pausable.job));
    EXPECT_EQ (pausable.listener.cancelled + pausable.listener.finished, 0);

    // Opened before the resume, so that the second run does not stop at the gate again.
    pausable.task.letGo();
    manager.resume();
    ASSERT_TRUE (waitUntilOut (manager, pausable));

    // The run broken off by the pause counts too: one interrupted and one complete run make 2, but
    // only the complete one is reported as finished.
    EXPECT_EQ (pausable.task.runs, 2);
    EXPECT_EQ (pausable.listener.finished, 1);
    EXPECT_FALSE (manager.isPaused());
}

TEST (TaskManager, ANonPausableJobKeepsRunningWhilePausedAndNothingElseStarts)
{
    task::TaskManager manager (1);
    PoolJob steady ("steady", 0, 2.0f);
    PoolJob next ("next", 0, 1.0f);
    // Must be set before the job is added, because the worker may start the task at once.
    steady.task.pausable = false;
    next.task.letGo();
    manager.addJob (&steady.job);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return steady.task.inside.load(); }));
    manager.addJob (&next.job);

    {
        // The pause lasts as long as this block, and its end is what lets the waiting job run
        // below. A task that is not pausable gets no request, so it goes on as before.
        task::TaskManagerScopedPause pause (manager);
        EXPECT_TRUE (steady.task.shouldContinue());
        EXPECT_TRUE (manager.getThreadPool().isJobRunning (&steady.job));

        steady.task.letGo();
        // Once the steady job is out the thread is free, so the pause is the only thing that still
        // keeps the next job from starting.
        ASSERT_TRUE (waitUntilOut (manager, steady));
        EXPECT_EQ (steady.listener.finished, 1);

        // The pool hands out nothing while paused, whoever asks.
        EXPECT_FALSE (manager.getThreadPool().runNextJob (0));
        EXPECT_EQ (next.task.runs, 0);
    }

    ASSERT_TRUE (waitUntilOut (manager, next));
    EXPECT_EQ (next.listener.finished, 1);
}

TEST (TaskManager, JobsAddedWhileSuspendedWaitAndThenRunTheFirstAddedFirst)
{
    task::TaskManager manager (1);
    EventLog order;
    PoolJob first ("first", 0, 1.0f, &order);
    PoolJob second ("second", 0, 1.0f, &order);
    first.task.letGo();
    second.task.letGo();

    manager.suspend();
    // Suspensions are counted: two calls here need two resumes, and the first resume alone
    // releases nothing.
    manager.suspend();
    manager.addJob (&first.job);
    manager.addJob (&second.job);
    EXPECT_EQ (manager.getThreadPool().getNumJobs(), 0);
    EXPECT_FALSE (manager.getThreadPool().runNextJob (0));

    manager.resumeSuspended();
    EXPECT_TRUE (manager.isSuspended()) << "suspensions nest";
    manager.resumeSuspended();
    EXPECT_FALSE (manager.isSuspended());

    ASSERT_TRUE (waitUntilOut (manager, first));
    ASSERT_TRUE (waitUntilOut (manager, second));
    // Both jobs have the same priority, so the pool's newest-first rule would give "second",
    // "first". Jobs released from a suspension keep the order in which they were added.
    EXPECT_EQ (order.get(), (std::vector<std::string>{"first", "second"}));
}

TEST (TaskManager, ThreadsEndFiveSecondsAfterTheLastJobAndStartAgainOnDemand)
{
    task::TaskManager manager (2);
    PoolJob j ("short", 1, 1.0f);
    j.task.letGo();
    manager.addJob (&j.job);
    // One job starts both threads, not just the one with its index.
    EXPECT_EQ (manager.getThreadPool().getNumRunningThreads(), 2);
    ASSERT_TRUE (waitUntilOut (manager, j));
    const auto jobGone = juce::Time::getMillisecondCounter();

    // The limit of 10000 ms leaves ample room above the idle time of 5000 ms.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&]
                                              { return manager.getThreadPool().getNumRunningThreads() == 0; },
                                              std::chrono::milliseconds (10000)));
    // The clock is read a little after the job has left, so the measured span can fall just short
    // of 5000 ms; the bound of 4900 allows for that.
    EXPECT_GE (juce::Time::getMillisecondCounter() - jobGone, 4900u);

    PoolJob again ("again", 0, 1.0f);
    again.task.letGo();
    manager.addJob (&again.job);
    EXPECT_EQ (manager.getThreadPool().getNumRunningThreads(), 2);
    ASSERT_TRUE (waitUntilOut (manager, again));
    EXPECT_EQ (again.listener.finished, 1);
}

TEST (TaskManager, LogWritesOneLineWithTheTwelveHourTime)
{
    // Hour 15 becomes 3 with "pm". The hour is not padded, whereas minutes and seconds are: 4 and
    // 5 print as 04 and 05.
    EXPECT_EQ (task::TaskManager::formatLogLine (juce::Time (2026, 11, 18, 15, 4, 5), "Upload", "done"),
               "3:04:05pm : Upload - done");
    EXPECT_EQ (task::TaskManager::formatLogLine (juce::Time (2026, 11, 18, 9, 30, 0), "Upload", "start"),
               "9:30:00am : Upload - start");

    task::TaskManager manager (1);
    std::ostringstream captured;
    // The standard output now writes into a local buffer. It must get its old buffer back before
    // that one is destroyed, so no check that could leave the test stands in between.
    auto* previous = std::cout.rdbuf (captured.rdbuf());
    manager.log ("Upload", "done");
    std::cout.rdbuf (previous);

    const auto line = juce::String (captured.str());
    EXPECT_TRUE (line.endsWith (" : Upload - done\n")) << line;
    // The current time cannot be predicted, so only the fixed ending and the set of characters
    // that may occur are checked.
    EXPECT_TRUE (line.containsOnly ("0123456789:apm -Updloaden\n")) << line;
}

TEST (TaskManagerThreadPoolThread, MapsTheZeroToTenScaleOntoJuceThreadPriorities)
{
    using P = juce::Thread::Priority;
    // The cases lie at the edges of the bands: up to 1 is background, 2 to 4 low, 5 normal, 6 to 8
    // high, 9 and above highest. Values off the scale are treated like its ends, so -3 acts as 0
    // and 12 as 10.
    const std::vector<std::pair<int, P>> cases{
        {-3, P::background}, {0, P::background}, {1, P::background}, {2, P::low},
        {4, P::low},         {5, P::normal},     {6, P::high},       {8, P::high},
        {9, P::highest},     {10, P::highest},   {12, P::highest},
    };

    for (const auto& [priority, expected] : cases)
        EXPECT_EQ (task::TaskManagerThreadPoolThread::toJucePriority (priority), expected) << priority;
}
