#pragma once

#include "foundation/task/TaskManagerThreadPool.h"
#include "foundation/task/ThreadPoolTaskJob.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace task
{

/** Runs task jobs on a pool of "Pool" threads, thread i running only the jobs bound to index i. Threads
    start with the first job they are needed for and end 5000 ms after the last one. Every operation may be
    called on any thread except a pool thread, unless noted. */
class TaskManager
{
public:
    /** The threads' priority on the 0-to-10 scale on which pools are set up: low. */
    static constexpr int threadPriority = 2;

    /** Milliseconds without a job after which the threads end. */
    static constexpr int idleTimeoutMs = 5000;

    /** A manager with threadCount threads (at least 1), none started yet. Any thread. */
    explicit TaskManager (int threadCount);

    /** Removes every job and stops the threads (see TaskManagerThreadPool). Never on a pool thread. */
    ~TaskManager();

    /** Adds a job to the pool (a job already in a pool is ignored). Any thread. */
    void addJob (ThreadPoolTaskJob* job);

    /** Takes a job out of the pool; false when it still runs after timeoutMs (negative: no limit). */
    bool removeJob (ThreadPoolTaskJob* job, bool interrupt, int timeoutMs);

    /** Takes every job out, asking running ones to stop and waiting for them without limit. */
    bool removeAllJobs();

    /** Pauses the pool, waiting up to timeoutMs (negative: no limit) for running pausable jobs to stop;
        false when they did not in time. The pool stays paused until resume either way. */
    bool pause (int timeoutMs);

    /** Ends one pause. */
    void resume();

    /** Starts one suspension: new jobs wait aside. */
    void suspend();

    /** Ends one suspension; after the last one the waiting jobs enter the pool. */
    void resumeSuspended();

    /** True while paused. */
    bool isPaused() const;

    /** True while suspended. */
    bool isSuspended() const;

    /** Writes "<time> : a - b" as one line to the standard output, the time as JUCE writes it without a date,
        with seconds, on a 12-hour clock (3:04:05pm). Any thread. */
    void log (const juce::String& a, const juce::String& b);

    /** The line log writes for the given time, without its line end. Any thread. */
    static juce::String formatLogLine (const juce::Time& time, const juce::String& a, const juce::String& b);

    /** The pool. Any thread. */
    TaskManagerThreadPool& getThreadPool() noexcept { return *pool; }

    /** The pool. Any thread. */
    const TaskManagerThreadPool& getThreadPool() const noexcept { return *pool; }

private:
    std::unique_ptr<TaskManagerThreadPool> pool;
    std::unique_ptr<juce::CriticalSection> logLock;

    JUCE_LEAK_DETECTOR (TaskManager)
};

} // namespace task
