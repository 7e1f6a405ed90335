// The step timing of the circuit benchmarks, and the one allocation counter of their executable.

#include "mapping/bench/support/StepTiming.h"

#include "foundation/bench/support/CountingOperatorNew.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace mapping_bench
{

void timeSteps (benchmark::State& state, const char* what, const std::function<void (int)>& step)
{
    std::vector<double> times;
    // Reserving 2097152 entries before the counter is read keeps push_back from reallocating
    // inside the loop, so up to that many runs the vector's own growth does not count as
    // allocations of the steps.
    times.reserve (1 << 21);
    const long before = bench_support::threadAllocations();
    int number = 0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        step (++number);
        times.push_back (
            std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count());
    }

    // Read before the counter names are built, because their strings may allocate and would be
    // added to what the steps cost.
    const long allocated = bench_support::threadAllocations() - before;
    std::sort (times.begin(), times.end());
    double sum = 0.0;
    for (double t : times)
        sum += t;

    const juce::String name (what);
    state.counters[("mean" + name + "Ns").toStdString()] = sum / double (times.size());
    // The index is cut down to a whole number: with 1000 runs, 999 * 0.99 = 989.01 picks element
    // 989 of the sorted times.
    state.counters[("p99" + name + "Ns").toStdString()] = times[size_t (double (times.size() - 1) * 0.99)];
    state.counters[("worst" + name + "Ns").toStdString()] = times.back();
    state.counters["allocations"] = double (allocated);
}

void countCommand (const control::ControlCommand&, void* count)
{
    ++*static_cast<long*> (count);
}

long allocationsSoFar() noexcept
{
    return bench_support::threadAllocations();
}

} // namespace mapping_bench
