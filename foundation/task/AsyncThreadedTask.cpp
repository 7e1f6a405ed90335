#include "foundation/task/AsyncThreadedTask.h"

#include "foundation/task/TaskManager.h"

namespace task
{

AsyncThreadedTask::AsyncThreadedTask (core::ScopedPtr<Task> taskToWrap, int threadIndex, float jobPriority)
    : DecoratedTask (std::move (taskToWrap)), priority (jobPriority)
{
    getDecoratedTask()->addListener (this);
    job = std::make_unique<ThreadPoolTaskJob> (getDecoratedTask()->getName(), threadIndex, priority,
                                               getDecoratedTask(), this);
    job->setListener (this);
}

AsyncThreadedTask::~AsyncThreadedTask()
{
    jassert (job->getPool() == nullptr);

    handleUpdateNowIfNeeded();
    getDecoratedTask()->removeListener (this);
    job.reset();
}

bool AsyncThreadedTask::run()
{
    auto* manager = getTaskManager();

    if (manager == nullptr || cancelledBeforeStart.clear())
    {
        // Nothing will run, so nothing else would ever clear the running flag that start set.
        postEvent (eventCancelled);
        return false;
    }

    // Only a task shared through references can hold itself; one owned otherwise relies on its owner.
    if (isReferenced())
    {
        const juce::ScopedLock sl (lock);
        keepAlive = this;
    }

    manager->addJob (job.get());
    return true;
}

void AsyncThreadedTask::cancel()
{
    auto* wrapped = getDecoratedTask();

    if (wrapped == nullptr || job == nullptr)
        return;

    wrapped->cancel();

    if (auto* manager = getTaskManager())
    {
        manager->removeJob (job.get(), true, 10000);
        return;
    }

    cancelledBeforeStart.testAndSet();
    postEvent (eventCancelled);
}

void AsyncThreadedTask::taskStarted (const Task*)
{
    postEvent (eventStarted);
}

void AsyncThreadedTask::taskTitleChanged (const Task*)
{
    setTitle (getDecoratedTask()->getTitle(), false);
    postEvent (eventTitleChanged);
}

void AsyncThreadedTask::taskDescriptionChanged (const Task*)
{
    setDescription (getDecoratedTask()->getDescription(), false);
    postEvent (eventDescriptionChanged);
}

void AsyncThreadedTask::taskProgressChanged (const Task*, float newProgress)
{
    setProgress (newProgress, false);
    postEvent (eventProgressChanged);
}

void AsyncThreadedTask::taskReportDataChanged (const Task*, const lube::Id& id)
{
    lube::Value value;

    if (getDecoratedTask()->getReportData (id, value))
        setReportData (id, value, false);

    postEvent (eventReportDataChanged, &id);
}

void AsyncThreadedTask::jobCancelled (ThreadPoolTaskJob*)
{
    postEvent (eventCancelled);
}

void AsyncThreadedTask::jobFinished (ThreadPoolTaskJob*)
{
    postEvent (eventTerminated);
}

void AsyncThreadedTask::postEvent (Event event, const lube::Id* reportId)
{
    // The trigger is pulled under the lock: the message thread cannot take the event before the trigger is
    // done, so an end it announces, which may let the task be destroyed, never overtakes a worker still
    // inside this call.
    const juce::ScopedLock sl (lock);

    if (reportId != nullptr)
        pendingReportIds.insert (*reportId);

    pendingEvents.insert (event);
    triggerAsyncUpdate();
}

void AsyncThreadedTask::handleAsyncUpdate()
{
    std::set<int> events;
    std::set<lube::Id> ids;

    // Declared first so that it goes last: releasing it may delete this task, after every announcement.
    core::Ref<AsyncThreadedTask> releasedLast;

    {
        const juce::ScopedLock sl (lock);
        events.swap (pendingEvents);
        ids.swap (pendingReportIds);

        const bool ended = events.count (eventTerminated) > 0 || events.count (eventCancelled) > 0;

        // A job that was added again before this update is back in a pool and still needs this task.
        if (ended && job->getPool() == nullptr)
            releasedLast = std::move (keepAlive);
    }

    if (events.empty())
        return;

    const auto has = [&events] (Event event) { return events.count (event) > 0; };

    if (has (eventStarted))
        notifyStarted();

    if (has (eventTitleChanged))
        notifyTitleChanged();

    if (has (eventDescriptionChanged))
        notifyDescriptionChanged();

    if (has (eventProgressChanged))
        notifyProgressChanged();

    if (has (eventReportDataChanged))
        for (const auto& id : ids)
            notifyReportDataChanged (id);

    if (has (eventTerminated))
        markTerminated();
    else if (has (eventCancelled))
        markCancelled();
}

} // namespace task
