#pragma once

#include "foundation/task/ThreadPoolTaskJobListener.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace task
{

class Task;
class TaskManagerThreadPool;

/** One run of a task in a task pool, bound to the pool thread of its thread index and ordered by its
    priority. The job's owner deletes it once it is out of the pool; the pool never deletes jobs. The flags
    below belong to the pool and change only under its lock. */
class ThreadPoolTaskJob
{
public:
    /** Status of runJob: the task stopped without completing. */
    static constexpr int statusEnded = 0;
    /** Status of runJob: the task completed. */
    static constexpr int statusCompleted = 1;
    /** Status of runJob: the task stopped for a pause and stays in the pool. */
    static constexpr int statusPaused = 2;

    /** A job that runs the task on the thread of the given index. The owner (the asynchronous task that
        makes the job, or null) lends the task its task manager. Any thread. */
    ThreadPoolTaskJob (const juce::String& name, int threadIndex, float priority, Task* task, Task* owner);

    /** Destroys the job; it must be out of every pool. Thread that owns it. */
    virtual ~ThreadPoolTaskJob();

    /** Starts the task with the owner's task manager: statusCompleted when it completed, otherwise
        statusPaused when a pause was requested, otherwise statusEnded. Pool worker. */
    virtual int runJob();

    /** The job's name. Any thread, while nobody renames it. */
    const juce::String& getName() const noexcept { return name; }

    /** Replaces the name. Thread that owns the job, while no other thread reads the name. */
    void setName (const juce::String& newName) { name = newName; }

    /** The priority: higher runs first. Any thread. */
    float getPriority() const noexcept { return priority; }

    /** The index of the only pool thread that may run the job. Any thread. */
    int getThreadIndex() const noexcept { return threadIndex; }

    /** The number the job received when it last entered a pool, −1 before. Under the pool's lock. */
    int64_t getSequenceNumber() const noexcept { return sequenceNumber; }

    /** Sets the sequence number. Under the pool's lock, while the job is out of the pool's set. */
    void setSequenceNumber (int64_t number) noexcept { sequenceNumber = number; }

    /** The task the job runs. Any thread. */
    Task* getTask() const noexcept { return task; }

    /** The pool that holds the job, or null. Any thread. */
    TaskManagerThreadPool* getPool() const noexcept { return pool; }

    /** Sets the listener told when the job leaves the pool. While the job is out of every pool. */
    void setListener (ThreadPoolTaskJobListener* newListener) noexcept { listener = newListener; }

    /** Clears the listener. While the job is out of every pool. */
    void clearListener() noexcept { listener = nullptr; }

    /** Marks the job as not to be taken and asks its task to stop. Under the pool's lock. */
    void signalJobShouldExit();

    /** Marks the job as not to be taken and asks its task to stop for a pause. Under the pool's lock. */
    void signalJobShouldPause();

    /** Whether the task may be paused. Any thread. */
    bool isPausable() const;

private:
    friend class TaskManagerThreadPool;

    juce::String name;
    std::atomic<TaskManagerThreadPool*> pool{nullptr};
    bool shouldStop = false;
    bool stopSignalled = false;
    bool active = false;
    bool settled = false;
    const float priority;
    const int threadIndex;
    Task* const task;
    Task* const owner;
    ThreadPoolTaskJobListener* listener = nullptr;
    int64_t sequenceNumber = -1;

    JUCE_LEAK_DETECTOR (ThreadPoolTaskJob)
};

} // namespace task
