#pragma once

#include "foundation/lube/Id.h"

#include <juce_core/juce_core.h>

namespace task
{

class Task;

/** Follows tasks. Each notification receives the notifying task first and arrives on the thread that sent
    it: a task run by the pool notifies on its worker, an asynchronous task on the message thread. */
class TaskListener
{
public:
    /** Destroys the listener; it must have left every task it listened to. */
    virtual ~TaskListener() = default;

    /** The task started its work. Notifying thread. */
    virtual void taskStarted (const Task* task);

    /** The task ended without completing. Notifying thread. */
    virtual void taskCancelled (const Task* task) = 0;

    /** The task completed. Notifying thread. */
    virtual void taskTerminated (const Task* task) = 0;

    /** The task's title changed. Notifying thread. */
    virtual void taskTitleChanged (const Task* task);

    /** The task's description changed. Notifying thread. */
    virtual void taskDescriptionChanged (const Task* task);

    /** The task's progress changed to the given percent. Notifying thread. */
    virtual void taskProgressChanged (const Task* task, float progress);

    /** The task's report data for the identifier changed. Notifying thread. */
    virtual void taskReportDataChanged (const Task* task, const lube::Id& id);

    /** The task is being destroyed; its derived parts are already gone. Thread that destroys it. */
    virtual void taskAboutToBeDeleted (const Task* task);

    /** Asked to follow a task (not a notification); the default does nothing. Thread that owns the task. */
    virtual void watchTask (Task* task);

private:
    JUCE_LEAK_DETECTOR (TaskListener)
};

} // namespace task
