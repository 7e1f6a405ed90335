// The state queue after a burst: 10,000 states posted while the delivery thread is busy, then a steady
// 10 kHz stream for half a second. Reports what the ring grew to, the memory its rings hold, and what one
// post costs (mean, p99 and worst) over the whole run.

#include "control/ControlStateQueue.h"
#include "control/StateWakeUp.h"

#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

namespace
{
// Keeps the queue's overflow report off the benchmark's output.
struct QuietLog : juce::Logger
{
    QuietLog() { juce::Logger::setCurrentLogger (this); }
    ~QuietLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String&) override {}
};

// The delivery thread as the centre runs it: deliver, then pause 1 ms or sleep until woken.
struct QueueConsumer
{
    explicit QueueConsumer (control::ControlStateQueue& q) : queue (q), thread ([this] { run(); }) {}

    ~QueueConsumer()
    {
        done = true;
        wake.signal();
        thread.join();
    }

    void run()
    {
        while (!done.load())
        {
            wake.reset();
            auto delivered = queue.deliverPending ([this] (const control::ControlState&) { ++seen; }, stop);
            wake.wait (delivered == 0 ? 5 : 1);
        }
    }

    control::ControlStateQueue& queue;
    control::StateWakeUp wake;
    std::atomic<bool> stop{false}, done{false};
    std::atomic<long> seen{0};
    std::thread thread;
};
} // namespace

static void BM_StateQueueBurstThenStream (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int burst = 10000, stream = 5000;
    constexpr auto streamPeriod = std::chrono::microseconds (100);
    const QuietLog quiet;

    const control::ControlState posted (
        control::ControlAddress (control::ControlAddress::controlTag, 1, 1, 1),
        control::ControlValue (control::ControlValue::realTag, 0.5));
    std::vector<double> costs;
    costs.reserve (burst + stream);

    for (auto _ : state)
    {
        control::ControlStateQueue queue;
        auto post = [&]
        {
            auto start = Clock::now();
            queue.push (posted);
            costs.push_back (std::chrono::duration<double, std::nano> (Clock::now() - start).count());
        };

        for (int i = 0; i < burst; ++i)
            post();

        {
            QueueConsumer consumer (queue);
            auto due = Clock::now();
            for (int i = 0; i < stream; ++i)
            {
                due += streamPeriod;
                while (Clock::now() < due)
                {
                }
                post();
                consumer.wake.signal();
            }
        }

        state.counters["ring_slots"] = (double)queue.getCapacity();
        state.counters["ring_MB"] = (double)queue.getRingMemory() / (1024.0 * 1024.0);
        state.counters["overflowed"] = (double)queue.getOverflowCount();
    }

    std::sort (costs.begin(), costs.end());
    state.counters["post_mean_ns"] = std::accumulate (costs.begin(), costs.end(), 0.0) / (double)costs.size();
    state.counters["post_p99_ns"] = costs[costs.size() * 99 / 100];
    state.counters["post_worst_ns"] = costs.back();
}
BENCHMARK (BM_StateQueueBurstThenStream)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
