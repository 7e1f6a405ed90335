#include "foundation/task/TaskManagerThreadPool.h"

#include "foundation/task/Task.h"

#include <algorithm>
#include <atomic>

namespace task
{
namespace task_pool_detail
{
    // Shared by every pool, so that the order of entering is one order across the process.
    std::atomic<int64_t> nextSequenceNumber{0};

    bool hasRunOut (uint32_t startMs, int timeoutMs) noexcept
    {
        return timeoutMs >= 0 &&
               juce::Time::getMillisecondCounter() - startMs >= static_cast<uint32_t> (timeoutMs);
    }
} // namespace task_pool_detail

bool TaskManagerThreadPool::JobOrder::operator() (const ThreadPoolTaskJob* a,
                                                  const ThreadPoolTaskJob* b) const noexcept
{
    if (a->getPriority() != b->getPriority())
        return a->getPriority() < b->getPriority();

    if (a->getSequenceNumber() != b->getSequenceNumber())
        return a->getSequenceNumber() < b->getSequenceNumber();

    return std::less<const ThreadPoolTaskJob*>() (a, b);
}

TaskManagerThreadPool::TaskManagerThreadPool (int numThreads, bool startThreadsOnDemand, int idleTimeoutMs,
                                              int priority)
    : threadCount (std::max (1, numThreads)), idleTimeout (idleTimeoutMs), threadPriority (priority),
      lastJobEnd (juce::Time::getMillisecondCounter())
{
    for (int i = threadCount; --i >= 0;)
        threads.push_back (std::make_unique<TaskManagerThreadPoolThread> (*this, i));

    if (!startThreadsOnDemand)
        for (auto& thread : threads)
            thread->startThread (TaskManagerThreadPoolThread::toJucePriority (priority));
}

TaskManagerThreadPool::~TaskManagerThreadPool()
{
    removeAllJobs (true, 4000);

    for (auto& thread : threads)
        thread->signalThreadShouldExit();

    // Without a time limit: JUCE kills a thread that outlives the wait, which aborts the program, and on a
    // loaded machine a thread told to end need not be scheduled within any given time, nor a job that runs
    // past the limit above end within it.
    for (auto& thread : threads)
        thread->stopThread (-1);
}

bool TaskManagerThreadPool::isInSet (const ThreadPoolTaskJob* job) const noexcept
{
    // By address only: a job that left the pool may be gone, so its fields are never read to find it.
    return std::find (jobs.begin(), jobs.end(), job) != jobs.end();
}

void TaskManagerThreadPool::enterSet (ThreadPoolTaskJob* job)
{
    job->setSequenceNumber (++task_pool_detail::nextSequenceNumber);
    jobs.insert (job);
}

void TaskManagerThreadPool::takeOutWaitingJob (ThreadPoolTaskJob* job)
{
    // A job taken out before it ran is told, so that whoever follows it does not wait for it forever, and
    // leaves its pool, so that it can be added again.
    job->pool = nullptr;
    job->shouldStop = true;
    job->settled = true;

    if (job->listener != nullptr)
        job->listener->jobCancelled (job);
}

bool TaskManagerThreadPool::isThreadAvailable (const TaskManagerThreadPoolThread& thread) const
{
    return thread.isThreadRunning() && !thread.endRequested && !thread.leaving;
}

void TaskManagerThreadPool::makeSureThreadsRun()
{
    // A worker asked to end that has not yet left its loop simply stays. One that is leaving cannot be
    // started again until it is gone, which takes it only moments and never this lock.
    for (auto& thread : threads)
        if (!thread->leaving)
            thread->endRequested = false;

    for (int pass = 0; pass < 1000; ++pass)
    {
        bool allRunning = true;

        for (auto& thread : threads)
        {
            if (isThreadAvailable (*thread))
                continue;

            if (!thread->isThreadRunning())
            {
                thread->leaving = false;
                thread->endRequested = false;

                if (thread->startThread (TaskManagerThreadPoolThread::toJucePriority (threadPriority)))
                    continue;
            }

            allRunning = false;
        }

        if (allRunning)
            return;

        juce::Thread::sleep (5);
    }
}

void TaskManagerThreadPool::addJob (ThreadPoolTaskJob* job)
{
    if (job == nullptr)
        return;

    {
        const juce::ScopedLock sl (lock);

        TaskManagerThreadPool* none = nullptr;

        if (!job->pool.compare_exchange_strong (none, this))
            return;

        job->shouldStop = false;
        job->stopSignalled = false;
        job->active = false;
        job->settled = false;

        if (suspendDepth != -1)
        {
            suspendedQueue.push_back (job);
            return;
        }

        enterSet (job);
        makeSureThreadsRun();
    }

    for (auto& thread : threads)
        thread->notify();
}

bool TaskManagerThreadPool::removeJob (ThreadPoolTaskJob* job, bool interrupt, int timeoutMs)
{
    if (job == nullptr)
        return true;

    {
        const juce::ScopedLock sl (lock);

        const auto queued = std::find (suspendedQueue.begin(), suspendedQueue.end(), job);

        if (queued != suspendedQueue.end())
        {
            suspendedQueue.erase (queued);
            takeOutWaitingJob (job);
            return true;
        }

        if (!isInSet (job))
            return true;

        if (!job->active)
        {
            jobs.erase (job);
            takeOutWaitingJob (job);
            return true;
        }

        if (interrupt)
            job->signalJobShouldExit();
    }

    const auto start = juce::Time::getMillisecondCounter();

    while (contains (job))
    {
        if (task_pool_detail::hasRunOut (start, timeoutMs))
            return false;

        juce::Thread::sleep (2);
        restateStopRequests();
    }

    return true;
}

bool TaskManagerThreadPool::removeAllJobs (bool interrupt, int timeoutMs)
{
    {
        const juce::ScopedLock sl (lock);

        auto queued = std::move (suspendedQueue);
        suspendedQueue.clear();

        for (auto* job : queued)
            takeOutWaitingJob (job);

        for (auto it = jobs.begin(); it != jobs.end();)
        {
            auto* job = *it;

            if (job->active)
            {
                if (interrupt)
                    job->signalJobShouldExit();

                ++it;
                continue;
            }

            it = jobs.erase (it);
            takeOutWaitingJob (job);
        }
    }

    const auto start = juce::Time::getMillisecondCounter();

    for (;;)
    {
        if (getNumJobs() == 0)
            return true;

        if (task_pool_detail::hasRunOut (start, timeoutMs))
            return false;

        juce::Thread::sleep (2);
        restateStopRequests();
    }
}

void TaskManagerThreadPool::restateStopRequests()
{
    // A worker that had taken a job but not yet started its task clears the task's requests when it starts
    // it; asking again while waiting makes sure that an interrupted task still sees the stop.
    const juce::ScopedLock sl (lock);

    for (auto* job : jobs)
        if (job->active && job->stopSignalled)
            job->task->requestStop();
}

bool TaskManagerThreadPool::pause (int timeoutMs)
{
    std::vector<const ThreadPoolTaskJob*> stopping;

    {
        const juce::ScopedLock sl (lock);

        if (++pauseDepth > 0)
            return true;

        for (auto* job : jobs)
        {
            if (job->active && job->isPausable())
            {
                job->signalJobShouldPause();
                stopping.push_back (job);
            }
        }
    }

    const auto start = juce::Time::getMillisecondCounter();

    for (;;)
    {
        {
            const juce::ScopedLock sl (lock);

            // A job that left the pool meanwhile may already be deleted: it is dropped by address first.
            stopping.erase (std::remove_if (stopping.begin(), stopping.end(),
                                            [this] (const ThreadPoolTaskJob* job)
                                            { return !isInSet (job) || job->settled; }),
                            stopping.end());
        }

        if (stopping.empty())
            return true;

        if (task_pool_detail::hasRunOut (start, timeoutMs))
            return false;

        juce::Thread::sleep (2);
    }
}

void TaskManagerThreadPool::resume()
{
    const juce::ScopedLock sl (lock);

    if (pauseDepth == -1)
        return;

    for (auto* job : jobs)
    {
        if (job->shouldStop && job->settled)
        {
            job->shouldStop = false;
            job->settled = false;
        }
    }

    --pauseDepth;
}

void TaskManagerThreadPool::suspend()
{
    const juce::ScopedLock sl (lock);
    ++suspendDepth;
}

void TaskManagerThreadPool::resumeSuspended()
{
    const juce::ScopedLock sl (lock);

    if (suspendDepth == -1 || --suspendDepth != -1)
        return;

    // From the last queued to the first, so that the first queued has the highest number and runs first
    // among equal priorities.
    for (auto it = suspendedQueue.rbegin(); it != suspendedQueue.rend(); ++it)
        enterSet (*it);

    const bool anyEntered = !suspendedQueue.empty();
    suspendedQueue.clear();

    if (anyEntered)
        makeSureThreadsRun();
}

bool TaskManagerThreadPool::isPaused() const
{
    const juce::ScopedLock sl (lock);
    return pauseDepth != -1;
}

bool TaskManagerThreadPool::isSuspended() const
{
    const juce::ScopedLock sl (lock);
    return suspendDepth != -1;
}

bool TaskManagerThreadPool::runNextJob (int threadIndex)
{
    ThreadPoolTaskJob* job = nullptr;

    {
        const juce::ScopedLock sl (lock);

        if (pauseDepth != -1 || suspendDepth != -1)
            return false;

        for (auto it = jobs.rbegin(); it != jobs.rend(); ++it)
        {
            auto* candidate = *it;

            if (candidate->getThreadIndex() == threadIndex && !candidate->active && !candidate->shouldStop)
            {
                job = candidate;
                break;
            }
        }

        if (job != nullptr)
            job->active = true;
    }

    if (job == nullptr)
    {
        if (idleTimeout > 0 &&
            juce::Time::getMillisecondCounter() - lastJobEnd.load() > static_cast<uint32_t> (idleTimeout))
        {
            const juce::ScopedLock sl (lock);

            if (jobs.empty())
                for (auto& thread : threads)
                    thread->endRequested = true;
        }

        return false;
    }

    const auto status = job->runJob();
    lastJobEnd = juce::Time::getMillisecondCounter();

    const juce::ScopedLock sl (lock);

    if (!isInSet (job))
        return true;

    job->active = false;

    switch (status)
    {
    case ThreadPoolTaskJob::statusEnded:
    case ThreadPoolTaskJob::statusCompleted:
        job->pool = nullptr;
        job->shouldStop = true;
        job->settled = true;
        jobs.erase (job);

        if (job->listener != nullptr)
        {
            if (status == ThreadPoolTaskJob::statusCompleted)
                job->listener->jobFinished (job);
            else
                job->listener->jobCancelled (job);
        }
        break;

    case ThreadPoolTaskJob::statusPaused:
        job->settled = true;
        break;

    default:
        break;
    }

    return true;
}

bool TaskManagerThreadPool::leaveIfEnded (TaskManagerThreadPoolThread& thread)
{
    const juce::ScopedLock sl (lock);

    if (!thread.endRequested)
        return false;

    thread.leaving = true;
    return true;
}

bool TaskManagerThreadPool::waitForJobToFinish (const ThreadPoolTaskJob* job, int timeoutMs) const
{
    if (job == nullptr)
        return true;

    const auto start = juce::Time::getMillisecondCounter();

    while (contains (job))
    {
        if (task_pool_detail::hasRunOut (start, timeoutMs))
            return false;

        juce::Thread::sleep (2);
    }

    return true;
}

bool TaskManagerThreadPool::contains (const ThreadPoolTaskJob* job) const
{
    const juce::ScopedLock sl (lock);
    return isInSet (job);
}

bool TaskManagerThreadPool::isJobRunning (const ThreadPoolTaskJob* job) const
{
    const juce::ScopedLock sl (lock);
    return isInSet (job) && job->active;
}

int TaskManagerThreadPool::getNumJobs() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (jobs.size());
}

int TaskManagerThreadPool::getNumRunningThreads() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (std::count_if (
        threads.begin(), threads.end(), [this] (const auto& thread) { return isThreadAvailable (*thread); }));
}

void TaskManagerThreadPool::setThreadPriority (int priority)
{
    if (threadPriority.exchange (priority) != priority)
        for (auto& thread : threads)
            thread->notify();
}

} // namespace task
