#pragma once

#include <juce_core/juce_core.h>

namespace task
{

class ThreadPoolTaskJob;

/** Told when a job leaves its pool. The pool tells it with its lock held, on the thread that took the job
    out (a worker, or the thread that removed it): a listener only records the news and returns. */
class ThreadPoolTaskJobListener
{
public:
    /** Destroys the listener. */
    virtual ~ThreadPoolTaskJobListener() = default;

    /** The job left the pool without completing: it ended early or was removed. Pool's lock held. */
    virtual void jobCancelled (ThreadPoolTaskJob* job) = 0;

    /** The job completed. Pool's lock held, on the worker that ran it. */
    virtual void jobFinished (ThreadPoolTaskJob* job) = 0;

private:
    JUCE_LEAK_DETECTOR (ThreadPoolTaskJobListener)
};

} // namespace task
