#pragma once

#include "control/ControlCommand.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace mapping_bench
{

/** Runs the step once per iteration with a rising step number, timing each run, then reports the mean,
    the 99th percentile and the worst run in nanoseconds ("mean<What>Ns" and so on) and the heap
    allocations the steps made on this thread. */
void timeSteps (benchmark::State& state, const char* what, const std::function<void (int)>& step);

/** A command sink's handler that counts the commands it is handed in the long its user pointer names. */
void countCommand (const control::ControlCommand& command, void* count);

/** The heap allocations made on the calling thread so far. */
long allocationsSoFar() noexcept;

} // namespace mapping_bench
