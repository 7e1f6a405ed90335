#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <pthread.h>
#include <vector>

namespace torvane_engine
{

/** A fixed pool of worker threads that render a block's independent tasks (the session's groups) beside
    the audio thread, which takes part itself.

    A run hands out its tasks through one atomic counter (each task is claimed by exactly one thread), and
    the audio thread then waits for the last task with a short bounded spin, then yielding its core for up
    to 2 ms (so that it need not be woken), and then a semaphore: no mutex, no allocation, no condition
    variable. The workers are made and ended off the audio thread, with JUCE's real-time priority where
    the system grants it (a normal priority otherwise, logged once); woken for a run, each takes on the
    scheduling of the thread that runs the pool (its policy, priority and nice value), where the system
    allows it, so that no worker outranks the audio thread and takes its core from it. Each worker
    renders as the audio block does: inside an AudioBlockScope, with the audio thread's denormal mode and
    an effects' bypass scratch of its own. A pool of 0 workers runs every task on the calling thread, in
    order. */
class GroupWorkerPool
{
public:
    /** The work of one run: task index from 0 to the run's count. */
    struct Job
    {
        /** Renders one task. Audio thread or a worker: no locks, allocation or waiting. */
        virtual void runTask (int index) noexcept = 0;

    protected:
        ~Job() = default;
    };

    /** Starts the workers, each with a bypass scratch of maxFrames frames. Message thread: allocates. */
    GroupWorkerPool (int numWorkers, int maxFrames);

    /** Ends and joins the workers. Message thread, never while a run is under way. */
    ~GroupWorkerPool();

    GroupWorkerPool (const GroupWorkerPool&) = delete;
    GroupWorkerPool& operator= (const GroupWorkerPool&) = delete;

    /** The frames each worker's bypass scratch holds. Any thread. */
    int getMaxFrames() const noexcept { return maxFrames; }

    /** The workers made. Any thread. */
    int getNumWorkers() const noexcept { return (int)workers.size(); }

    /** Lets at most count of the workers take part in the runs from the next one on (the rest sleep), up to
        the workers made. Any thread, non-blocking. */
    void setActiveWorkers (int count) noexcept;

    /** Runs job's tasks 0 to count - 1 over the active workers and the calling thread and returns once
        every one has run (at most 65535 tasks). At most maxHelpers workers are woken for the run (0: the
        calling thread runs every task, in order, and no worker wakes). Audio thread: no lock or
        allocation; waits only for tasks under way. */
    void run (Job& job, int count, int maxHelpers = std::numeric_limits<int>::max()) noexcept;

    /** Test builds: a function each worker calls before (starting true) and after each task it claims
        (null: none). Not while a run is under way. */
    void setWorkerTaskHook (void (*hook) (int worker, bool starting)) noexcept { taskHook = hook; }

    /** The tasks run since the pool was made, on any thread. Any thread. */
    int64_t getTasksRun() const noexcept { return tasksRun.load (std::memory_order_relaxed); }

    /** The workers woken for runs since the pool was made. Any thread. */
    int64_t getWorkersWoken() const noexcept { return workersWoken.load (std::memory_order_relaxed); }

private:
    class Worker;

    /** A counting semaphore on one 32-bit word and the kernel's futex: release and acquire take no mutex
        (the standard library's semaphores may). */
    class Semaphore
    {
    public:
        void release (int count = 1) noexcept;
        bool tryAcquire() noexcept;
        void acquire() noexcept;

    private:
        std::atomic<int32_t> available{0};
        std::atomic<int32_t> sleepers{0};
    };

    /** The calling thread's scheduling policy, priority and nice value packed in one word. */
    static int32_t readOwnScheduling() noexcept;
    /** Gives the calling worker the scheduling read by readOwnScheduling (left as it is where refused). */
    static void applyScheduling (int32_t scheduling) noexcept;

    bool claim (uint32_t generation, int& index) noexcept;
    void runClaimed (Job& job, uint32_t generation, int worker) noexcept;
    void workerLoop (int worker) noexcept;

    std::vector<std::unique_ptr<Worker>> workers;
    Semaphore wake;
    Semaphore done;
    // The claim counter: the run's generation in the high 32 bits, its task count and the next task index
    // in 16 bits each, so a worker late from one run never takes a task of the next.
    std::atomic<uint64_t> next{0};
    std::atomic<Job*> job{nullptr};
    std::atomic<int> remaining{0};
    bool ownerFinished = true; // the audio thread finished the run's last task itself
    std::atomic<int> activeWorkers{0};
    std::atomic<bool> denormalsDisabled{false};
    std::atomic<bool> stopping{false};
    std::atomic<int64_t> tasksRun{0};
    std::atomic<int64_t> workersWoken{0};
    // The scheduling of the thread that runs the pool, which the workers take on as they wake: a worker
    // that outranked it would, woken on its core, take that core from it until the worker's tasks end.
    std::atomic<int32_t> callerScheduling{-1};
    pthread_t lastCaller{};
    uint32_t generation = 0;
    int maxFrames = 0;
    void (*taskHook) (int, bool) = nullptr;
};

} // namespace torvane_engine
