#include "foundation/task/TaskManagerThreadPoolThread.h"

#include "foundation/task/TaskManagerThreadPool.h"

namespace task
{

TaskManagerThreadPoolThread::TaskManagerThreadPoolThread (TaskManagerThreadPool& owningPool, int index)
    : juce::Thread ("Pool"), pool (owningPool), threadIndex (index)
{
}

TaskManagerThreadPoolThread::~TaskManagerThreadPoolThread()
{
    jassert (!isThreadRunning());
}

void TaskManagerThreadPoolThread::run()
{
    // A started thread runs at the priority it was started with; later changes of the pool's priority are
    // applied here, because JUCE lets only the thread itself change its priority.
    appliedPriority = pool.getThreadPriority();

    while (!threadShouldExit())
    {
        const auto wanted = pool.getThreadPriority();

        if (wanted != appliedPriority)
        {
            setPriority (toJucePriority (wanted));
            appliedPriority = wanted;
        }

        if (pool.runNextJob (threadIndex))
            continue;

        if (pool.leaveIfEnded (*this))
            return;

        wait (500);
    }
}

juce::Thread::Priority TaskManagerThreadPoolThread::toJucePriority (int priority) noexcept
{
    if (priority <= 1)
        return juce::Thread::Priority::background;

    if (priority <= 4)
        return juce::Thread::Priority::low;

    if (priority == 5)
        return juce::Thread::Priority::normal;

    if (priority <= 8)
        return juce::Thread::Priority::high;

    return juce::Thread::Priority::highest;
}

} // namespace task
