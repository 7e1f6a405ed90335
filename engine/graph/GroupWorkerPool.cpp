#include "engine/graph/GroupWorkerPool.h"

#include "engine/graph/AudioBlockScope.h"

#include "effects/BypassScratch.h"
#include "effects/ChannelsBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <linux/futex.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace torvane_engine
{

namespace
{
    // About 20 µs of spinning, then up to 2 ms of yielding its core to any thread that waits for it, before
    // the audio thread sleeps on the semaphore.
    constexpr int kJoinSpins = 4000;
    constexpr auto kJoinYielding = std::chrono::microseconds (2000);
    constexpr int kWorkerPriority = 8; // of JUCE's 0..10 real-time range

    std::atomic<bool> priorityRefusalLogged{false};
} // namespace

void GroupWorkerPool::Semaphore::release (int count) noexcept
{
    available.fetch_add (count);
    if (sleepers.load() > 0)
        syscall (SYS_futex, reinterpret_cast<int32_t*> (&available), FUTEX_WAKE_PRIVATE, count, nullptr,
                 nullptr, 0);
}

bool GroupWorkerPool::Semaphore::tryAcquire() noexcept
{
    int32_t current = available.load();
    while (current > 0)
        if (available.compare_exchange_weak (current, current - 1))
            return true;
    return false;
}

void GroupWorkerPool::Semaphore::acquire() noexcept
{
    static_assert (sizeof (std::atomic<int32_t>) == sizeof (int32_t));
    while (!tryAcquire())
    {
        // The kernel sleeps only while the word still reads 0, so a release between the try and the wait
        // is never missed.
        sleepers.fetch_add (1);
        syscall (SYS_futex, reinterpret_cast<int32_t*> (&available), FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr,
                 0);
        sleepers.fetch_sub (1);
    }
}

int32_t GroupWorkerPool::readOwnScheduling() noexcept
{
    // Plain system calls on the calling thread (pthread_getschedparam takes a lock).
    const int policy = sched_getscheduler (0) & ~SCHED_RESET_ON_FORK;
    sched_param param{};
    sched_getparam (0, &param);
    errno = 0;
    const int nice = getpriority (PRIO_PROCESS, 0);
    if (policy < 0 || errno != 0)
        return -1;
    return (int32_t)((policy & 0xff) << 16 | (param.sched_priority & 0xff) << 8 | ((nice + 20) & 0xff));
}

void GroupWorkerPool::applyScheduling (int32_t scheduling) noexcept
{
    if (scheduling < 0)
        return;
    sched_param param{};
    param.sched_priority = (scheduling >> 8) & 0xff;
    sched_setscheduler (0, (scheduling >> 16) & 0xff, &param);
    setpriority (PRIO_PROCESS, 0, (scheduling & 0xff) - 20);
}

class GroupWorkerPool::Worker : public juce::Thread
{
public:
    Worker (GroupWorkerPool& ownerPool, int workerIndex, int maxFrames)
        : juce::Thread ("Group worker " + juce::String (workerIndex + 1)), owner (ownerPool),
          index (workerIndex)
    {
        scratch.allocate (4, std::max (maxFrames, 0));
    }

    void run() override
    {
        const AudioBlockScope insideBlock;
        fx::useThreadBypassScratch (&scratch);
        owner.workerLoop (index);
        fx::useThreadBypassScratch (nullptr);
    }

private:
    GroupWorkerPool& owner;
    const int index;
    audio::ChannelsBuffer<float> scratch;
};

GroupWorkerPool::GroupWorkerPool (int numWorkers, int framesPerBlock) : maxFrames (framesPerBlock)
{
    for (int w = 0; w < std::max (numWorkers, 0); ++w)
        workers.push_back (std::make_unique<Worker> (*this, w, maxFrames));
    activeWorkers.store ((int)workers.size(), std::memory_order_relaxed);
    for (auto& worker : workers)
    {
        juce::Thread::RealtimeOptions options;
        options.priority = kWorkerPriority;
        if (worker->startRealtimeThread (options))
            continue;
        if (!priorityRefusalLogged.exchange (true))
            juce::Logger::writeToLog ("Group workers: the system refused real-time priority; they run at "
                                      "normal priority");
        worker->startThread (juce::Thread::Priority::normal);
    }
}

GroupWorkerPool::~GroupWorkerPool()
{
    stopping.store (true, std::memory_order_release);
    for (auto& worker : workers)
        worker->signalThreadShouldExit();
    wake.release ((int)workers.size());
    for (auto& worker : workers)
        worker->stopThread (-1);
}

void GroupWorkerPool::setActiveWorkers (int wanted) noexcept
{
    activeWorkers.store (std::clamp (wanted, 0, (int)workers.size()), std::memory_order_relaxed);
}

bool GroupWorkerPool::claim (uint32_t runGeneration, int& index) noexcept
{
    uint64_t current = next.load (std::memory_order_acquire);
    for (;;)
    {
        const auto task = (int)(current & 0xffffu);
        const auto tasks = (int)((current >> 16) & 0xffffu);
        if ((uint32_t)(current >> 32) != runGeneration || task >= tasks)
            return false;
        if (next.compare_exchange_weak (current, current + 1, std::memory_order_acq_rel))
        {
            index = task;
            return true;
        }
    }
}

void GroupWorkerPool::runClaimed (Job& runJob, uint32_t runGeneration, int worker) noexcept
{
    int index = 0;
    while (claim (runGeneration, index))
    {
        auto* hook = worker >= 0 ? taskHook : nullptr;
        if (hook != nullptr)
            hook (worker, true);
        runJob.runTask (index);
        if (hook != nullptr)
            hook (worker, false);
        tasksRun.fetch_add (1, std::memory_order_relaxed);
        // A worker that finishes a run's last task tells the audio thread; the audio thread knows it
        // when it finished the last one itself.
        if (remaining.fetch_sub (1, std::memory_order_acq_rel) == 1)
        {
            if (worker >= 0)
                done.release();
            else
                ownerFinished = true;
        }
    }
}

void GroupWorkerPool::workerLoop (int worker) noexcept
{
    int32_t scheduling = -1;
    for (;;)
    {
        wake.acquire();
        if (stopping.load (std::memory_order_acquire))
            return;
        // Once for each change of the calling thread's scheduling, refused or not.
        if (const auto wanted = callerScheduling.load (std::memory_order_acquire); wanted != scheduling)
        {
            applyScheduling (wanted);
            scheduling = wanted;
        }
        // The run this wake-up belongs to, or a later one; a run already over has nothing left to claim.
        const uint64_t current = next.load (std::memory_order_acquire);
        auto* runJob = job.load (std::memory_order_acquire);
        if (runJob == nullptr)
            continue;
        const bool noDenormals = denormalsDisabled.load (std::memory_order_relaxed);
        if (juce::FloatVectorOperations::areDenormalsDisabled() != noDenormals)
            juce::FloatVectorOperations::disableDenormalisedNumberSupport (noDenormals);
        runClaimed (*runJob, (uint32_t)(current >> 32), worker);
    }
}

void GroupWorkerPool::run (Job& runJob, int taskCount, int maxHelpers) noexcept
{
    if (taskCount <= 0)
        return;
    const int helpers =
        std::min ({activeWorkers.load (std::memory_order_relaxed), taskCount - 1, maxHelpers});
    if (helpers <= 0 || taskCount > 0xffff)
    {
        for (int i = 0; i < taskCount; ++i)
            runJob.runTask (i);
        tasksRun.fetch_add (taskCount, std::memory_order_relaxed);
        return;
    }

    // A new calling thread (a device restarted) is read at once, and the same one again now and then.
    if (const auto self = pthread_self(); !pthread_equal (self, lastCaller) || (generation & 1023u) == 0)
    {
        lastCaller = self;
        callerScheduling.store (readOwnScheduling(), std::memory_order_release);
    }
    ++generation;
    denormalsDisabled.store (juce::FloatVectorOperations::areDenormalsDisabled(), std::memory_order_relaxed);
    remaining.store (taskCount, std::memory_order_relaxed);
    ownerFinished = false;
    job.store (&runJob, std::memory_order_release);
    next.store (((uint64_t)generation << 32) | ((uint64_t)taskCount << 16), std::memory_order_release);
    wake.release (helpers);
    workersWoken.fetch_add (helpers, std::memory_order_relaxed);

    runClaimed (runJob, generation, -1);

    // Every task is claimed now. Unless this thread finished the last one, a worker finishes it and
    // releases done once: spin briefly for that, then keep the core while yielding it to any thread that
    // waits for it (a worker holding a task, perhaps), and sleep on it only after that. A thread asleep
    // must be woken, and a busy or virtual machine may take milliseconds to run it again once woken.
    if (!ownerFinished)
    {
        bool joined = false;
        for (int spin = 0; spin < kJoinSpins && !joined; ++spin)
            joined = done.tryAcquire();
        if (!joined)
        {
            const auto yieldUntil = std::chrono::steady_clock::now() + kJoinYielding;
            while (!joined && std::chrono::steady_clock::now() < yieldUntil)
            {
                sched_yield();
                joined = done.tryAcquire();
            }
        }
        if (!joined)
            done.acquire();
    }
    job.store (nullptr, std::memory_order_release);
}

} // namespace torvane_engine
