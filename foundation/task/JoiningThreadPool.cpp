#include "foundation/task/JoiningThreadPool.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace task
{

JoiningThreadPool::~JoiningThreadPool()
{
    removeAllJobs (true, -1);

    // JUCE keeps its threads to itself; each one is reached through a job that tells the thread running it
    // to leave. A thread that was told leaves its loop as soon as the job returns, so it never takes a
    // second one, and as many jobs as threads reach every thread.
    std::mutex mutex;
    std::condition_variable reached;
    std::vector<juce::Thread*> leaving;
    const auto threadCount = static_cast<std::size_t> (getNumThreads());

    for (std::size_t i = 0; i < threadCount; ++i)
    {
        addJob (
            [&]
            {
                auto* thread = juce::Thread::getCurrentThread();
                thread->signalThreadShouldExit();

                const std::lock_guard<std::mutex> hold (mutex);
                leaving.push_back (thread);
                reached.notify_one();
            });
    }

    {
        std::unique_lock<std::mutex> hold (mutex);
        reached.wait (hold, [&] { return leaving.size() == threadCount; });
    }

    for (auto* thread : leaving)
        thread->waitForThreadToExit (-1);
}

} // namespace task
