#pragma once

#include <juce_core/juce_core.h>

namespace task
{

/** A JUCE thread pool whose end waits for its threads however long they take. JUCE's own pool gives each
    thread half a second to leave once its jobs are out and then kills it, which aborts the program: on a
    loaded machine an idle thread need not be scheduled that soon, and one still deleting its last job is
    not done. Here every running job is asked to stop and waited for, and every thread is waited for until
    it has left, before JUCE's pool ends; nothing is ever killed. */
class JoiningThreadPool : public juce::ThreadPool
{
public:
    using juce::ThreadPool::ThreadPool;

    /** Stops every job, then every thread, without a time limit. Never on one of the pool's threads. */
    ~JoiningThreadPool();

private:
    JUCE_DECLARE_NON_COPYABLE (JoiningThreadPool)
};

} // namespace task
