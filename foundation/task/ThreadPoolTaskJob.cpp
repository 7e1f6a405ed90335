/*
 * Translates between a task's start, stop and pause calls and the status codes and flags the pool
 * works with.
 */
#include "foundation/task/ThreadPoolTaskJob.h"

#include "foundation/task/Task.h"

namespace task
{

ThreadPoolTaskJob::ThreadPoolTaskJob (const juce::String& jobName, int index, float jobPriority,
                                      Task* taskToRun, Task* jobOwner)
    : name (jobName), priority (jobPriority), threadIndex (index), task (taskToRun), owner (jobOwner)
{
}

ThreadPoolTaskJob::~ThreadPoolTaskJob()
{
    jassert (pool.load() == nullptr);
}

int ThreadPoolTaskJob::runJob()
{
    if (task->start (owner != nullptr ? owner->getTaskManager() : nullptr))
        return statusCompleted;

    // A false result from start does not tell a pause from an end, so the task's pause request
    // decides.
    return task->isPauseRequested() ? statusPaused : statusEnded;
}

void ThreadPoolTaskJob::signalJobShouldExit()
{
    shouldStop = true;
    // Set for an exit only; a pause request leaves it unchanged.
    stopSignalled = true;
    task->requestStop();
}

void ThreadPoolTaskJob::signalJobShouldPause()
{
    shouldStop = true;
    task->requestPause();
}

bool ThreadPoolTaskJob::isPausable() const
{
    return task->isPausable();
}

} // namespace task
