#pragma once

#include "foundation/task/AtomicFlag.h"
#include "foundation/task/DecoratedTask.h"
#include "foundation/task/ThreadPoolTaskJob.h"
#include "foundation/task/ThreadPoolTaskJobListener.h"
#include "foundation/task/ThreadSafeAsyncUpdater.h"

#include "foundation/core/Ref.h"
#include "foundation/core/ScopedPtr.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <set>

namespace task
{

/** Runs a wrapped task as a job of the task manager given to start, and re-announces its start, texts,
    progress, report data and end on the message thread, coalescing bursts: however many progress changes
    the worker reports before the message thread runs, the listeners hear one, with the latest value. All
    notifications of this task reach its listeners on the message thread.
    Held through core::Ref, it keeps itself alive from the moment its job enters the pool until the message
    thread has announced the job's end, so its holders may drop it at any time. */
class AsyncThreadedTask : public DecoratedTask,
                          public ThreadSafeAsyncUpdater,
                          public ThreadPoolTaskJobListener
{
public:
    /** Event codes waiting for the message thread. */
    enum Event
    {
        eventStarted = 0,
        eventCancelled = 1,
        eventTerminated = 2,
        eventProgressChanged = 3,
        eventReportDataChanged = 4,
        eventTitleChanged = 5,
        eventDescriptionChanged = 6
    };

    /** Wraps the task (ownership taken) in a job bound to the thread index with the priority, and listens
        to both. Message thread. */
    AsyncThreadedTask (core::ScopedPtr<Task> taskToWrap, int threadIndex, float priority);

    /** Delivers a pending update at once, deletes the job, then the wrapped task. Its job must be out of the
        pool. Message thread. */
    ~AsyncThreadedTask() override;

    /** Adds the job to the task manager given to start and returns true; the wrapped task then runs on the
        worker of the job's thread index. Without a manager, or after a cancel that came before the start,
        it queues nothing, returns false and the task is announced as cancelled. Thread that calls start. */
    bool run() override;

    /** Cancels the wrapped task and takes the job out of the pool, interrupting it and waiting up to
        10000 ms; the cancellation is announced on the message thread. Before start, marks the task as
        cancelled (announced as well) so that a following start runs nothing. Message thread. */
    void cancel() override;

    /** The job that runs the wrapped task. Any thread. */
    ThreadPoolTaskJob* getJob() const noexcept { return job.get(); }

    /** The job's priority. Any thread. */
    float getPriority() const noexcept { return priority; }

    /** Announces the start on the message thread. Worker thread. */
    void taskStarted (const Task* task) override;

    /** Takes the title now and announces it on the message thread. Worker thread. */
    void taskTitleChanged (const Task* task) override;

    /** Takes the description now and announces it on the message thread. Worker thread. */
    void taskDescriptionChanged (const Task* task) override;

    /** Takes the progress now and announces it on the message thread. Worker thread. */
    void taskProgressChanged (const Task* task, float progress) override;

    /** Takes the value now and announces the identifier on the message thread. Worker thread. */
    void taskReportDataChanged (const Task* task, const lube::Id& id) override;

    /** Announces the cancellation on the message thread. Pool's lock held. */
    void jobCancelled (ThreadPoolTaskJob* job) override;

    /** Announces the completion on the message thread. Pool's lock held. */
    void jobFinished (ThreadPoolTaskJob* job) override;

    /** Announces what happened since the last update, in the order start, title, description, progress,
        report data (in identifier order), end (terminated wins over cancelled). Message thread. */
    void handleAsyncUpdate() override;

private:
    std::set<int> pendingEvents;
    std::set<lube::Id> pendingReportIds;
    juce::CriticalSection lock;
    std::unique_ptr<ThreadPoolTaskJob> job;
    const float priority;
    core::Ref<AsyncThreadedTask> keepAlive;
    AtomicFlag cancelledBeforeStart;

    void postEvent (Event event, const lube::Id* reportId = nullptr);

    JUCE_LEAK_DETECTOR (AsyncThreadedTask)
};

} // namespace task
