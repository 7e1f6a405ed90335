#pragma once

#include <juce_core/juce_core.h>

namespace task
{

class TaskManagerThreadPool;

/** A worker of a task pool, named "Pool": runs the jobs bound to its thread index, one after another, and
    ends when its pool tells it to after a quiet spell. */
class TaskManagerThreadPoolThread : public juce::Thread
{
public:
    /** A stopped worker of the pool with the given index. Thread that builds the pool. */
    TaskManagerThreadPoolThread (TaskManagerThreadPool& pool, int threadIndex);

    /** The thread must have been stopped. Thread that destroys the pool. */
    ~TaskManagerThreadPoolThread() override;

    /** The index of the jobs this worker runs. Any thread. */
    int getThreadIndex() const noexcept { return threadIndex; }

    /** Runs jobs until told to exit or ended by the pool, resting up to 500 ms when none is ready. */
    void run() override;

    /** JUCE's priority for a priority on the scale 0 (lowest) to 10 (highest) on which pools are set up:
        0-1 background, 2-4 low, 5 normal, 6-8 high, 9-10 highest (values outside are clamped). Any thread. */
    static juce::Thread::Priority toJucePriority (int priority) noexcept;

private:
    friend class TaskManagerThreadPool;

    TaskManagerThreadPool& pool;
    const int threadIndex;
    int appliedPriority = -1;

    // Guarded by the pool's lock: the pool asked this worker to end; the worker decided to leave its loop.
    bool endRequested = false;
    bool leaving = false;

    JUCE_LEAK_DETECTOR (TaskManagerThreadPoolThread)
};

} // namespace task
