#pragma once

#include "foundation/task/TaskManagerThreadPoolThread.h"
#include "foundation/task/ThreadPoolTaskJob.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace task
{

/** The threads and jobs of a task manager. Every job is bound to one thread by its index; jobs run highest
    priority first and, within one priority, the one that entered last first. The pool can be paused
    (running pausable jobs stop at a safe point and are kept until the pause ends) and suspended (new jobs
    wait aside until the suspension ends). One lock guards the jobs, the queue, the depths and the job
    flags; a leaving job's listener is told with it held. Every operation may be called on any thread
    except where noted. */
class TaskManagerThreadPool
{
public:
    /** A pool of threadCount threads (at least 1), with the indexes threadCount − 1 down to 0 in creation
        order. Threads started on demand begin with the first job; otherwise all start at once. Threads end
        after idleTimeoutMs without a job (0 or less keeps them). The priority is on the scale 0 to 10. */
    TaskManagerThreadPool (int threadCount, bool startThreadsOnDemand, int idleTimeoutMs, int threadPriority);

    /** Removes every job (interrupting running ones, waiting up to 4000 ms), then stops the threads, waiting
        for each however long it takes: a job still running then is waited for, never killed. Never on a
        pool thread. */
    ~TaskManagerThreadPool();

    /** Adds a job that belongs to no pool (one that does is ignored); while suspended it waits aside. */
    void addJob (ThreadPoolTaskJob* job);

    /** Takes a job out: a waiting job at once (its listener hears jobCancelled); a running one is asked to
        stop when interrupt is true and waited for up to timeoutMs (negative: no limit). True when the job
        is out of the pool; false when the time ran out and the job still runs. */
    bool removeJob (ThreadPoolTaskJob* job, bool interrupt, int timeoutMs);

    /** Drops every waiting job (their listeners hear jobCancelled), asks running ones to stop when
        interrupt is true, and waits until the pool is empty, up to timeoutMs (negative: no limit). */
    bool removeAllJobs (bool interrupt, int timeoutMs);

    /** Pauses the pool: nothing is started until resume, and running pausable jobs are asked to stop for
        the pause. True when those jobs came back within timeoutMs (negative: no limit); the pool stays
        paused either way. Polls without running the message loop. */
    bool pause (int timeoutMs);

    /** Ends one pause; the jobs that stopped for it become runnable again. */
    void resume();

    /** Starts one suspension: new jobs wait aside until the last suspension ends. */
    void suspend();

    /** Ends one suspension; after the last one the waiting jobs enter the pool, the first queued first. */
    void resumeSuspended();

    /** True while paused. */
    bool isPaused() const;

    /** True while suspended. */
    bool isSuspended() const;

    /** Runs the next ready job bound to the index, if any; false when none ran. Pool thread of that index. */
    bool runNextJob (int threadIndex);

    /** Waits until the job is out of the pool, up to timeoutMs (negative: no limit); false when the time
        ran out. */
    bool waitForJobToFinish (const ThreadPoolTaskJob* job, int timeoutMs) const;

    /** True when the job is in the pool's set (queued, running or paused). */
    bool contains (const ThreadPoolTaskJob* job) const;

    /** True when a thread is running the job. */
    bool isJobRunning (const ThreadPoolTaskJob* job) const;

    /** The number of jobs in the set (jobs waiting aside while suspended not counted). */
    int getNumJobs() const;

    /** The number of threads running and not about to end. */
    int getNumRunningThreads() const;

    /** The number of threads. */
    int getNumThreads() const noexcept { return static_cast<int> (threads.size()); }

    /** Milliseconds without a job after which the threads end; 0 or less keeps them. */
    int getIdleTimeout() const noexcept { return idleTimeout; }

    /** The threads' priority on the scale 0 to 10. */
    int getThreadPriority() const noexcept { return threadPriority; }

    /** Changes the threads' priority; running threads take it up at their next poll. */
    void setThreadPriority (int priority);

    /** Whether the worker may leave its loop because the pool ended the threads; when it may, it counts as
        gone from then on. Called by the worker itself. */
    bool leaveIfEnded (TaskManagerThreadPoolThread& thread);

private:
    struct JobOrder
    {
        bool operator() (const ThreadPoolTaskJob* a, const ThreadPoolTaskJob* b) const noexcept;
    };

    const int threadCount;
    const int idleTimeout;
    std::atomic<int> threadPriority;
    std::vector<std::unique_ptr<TaskManagerThreadPoolThread>> threads;
    std::set<ThreadPoolTaskJob*, JobOrder> jobs;
    std::vector<ThreadPoolTaskJob*> suspendedQueue;
    mutable juce::CriticalSection lock;
    std::atomic<uint32_t> lastJobEnd;
    int pauseDepth = -1;
    int suspendDepth = -1;

    bool isInSet (const ThreadPoolTaskJob* job) const noexcept;
    void enterSet (ThreadPoolTaskJob* job);
    void takeOutWaitingJob (ThreadPoolTaskJob* job);
    void makeSureThreadsRun();
    bool isThreadAvailable (const TaskManagerThreadPoolThread& thread) const;
    void restateStopRequests();

    JUCE_LEAK_DETECTOR (TaskManagerThreadPool)
};

} // namespace task
