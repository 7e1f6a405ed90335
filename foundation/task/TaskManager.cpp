/*
 * Forwards job, pause and suspension calls to the one pool it owns, which does its own locking,
 * and writes log lines under a separate lock.
 */
#include "foundation/task/TaskManager.h"

#include <iostream>

namespace task
{

TaskManager::TaskManager (int threadCount)
    : pool (std::make_unique<TaskManagerThreadPool> (threadCount, true, idleTimeoutMs, threadPriority)),
      logLock (std::make_unique<juce::CriticalSection>())
{
}

TaskManager::~TaskManager()
{
    // The pool goes first because a job still running during its shutdown may call log; default
    // member destruction would free logLock before the pool.
    pool.reset();
    logLock.reset();
}

void TaskManager::addJob (ThreadPoolTaskJob* job)
{
    pool->addJob (job);
}

bool TaskManager::removeJob (ThreadPoolTaskJob* job, bool interrupt, int timeoutMs)
{
    return pool->removeJob (job, interrupt, timeoutMs);
}

bool TaskManager::removeAllJobs()
{
    // Without a time limit the wait ends only when the pool is empty, so the answer is true.
    return pool->removeAllJobs (true, -1);
}

bool TaskManager::pause (int timeoutMs)
{
    return pool->pause (timeoutMs);
}

void TaskManager::resume()
{
    pool->resume();
}

void TaskManager::suspend()
{
    pool->suspend();
}

void TaskManager::resumeSuspended()
{
    pool->resumeSuspended();
}

bool TaskManager::isPaused() const
{
    return pool->isPaused();
}

bool TaskManager::isSuspended() const
{
    return pool->isSuspended();
}

juce::String TaskManager::formatLogLine (const juce::Time& time, const juce::String& a, const juce::String& b)
{
    return time.toString (false, true, true, false) + " : " + a + " - " + b;
}

void TaskManager::log (const juce::String& a, const juce::String& b)
{
    // Formatted before locking, so lines from different threads may appear slightly out of time
    // order.
    const auto line = formatLogLine (juce::Time::getCurrentTime(), a, b);

    const juce::ScopedLock sl (*logLock);
    std::cout << line.toStdString() << std::endl;
}

} // namespace task
