// One tap with 16 taps held (a long regular run, so every tap walks the whole window and drops the oldest).

#include "engine/session/TempoTapper.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_TempoTapperTapWithSixteenHeld (benchmark::State& state)
{
    double now = 0.0;
    torvane_engine::TempoTapper tapper ([&] { return now += 500.0; });

    for (int i = 0; i < 16; ++i)
        tapper.tap();

    for (auto _ : state)
        benchmark::DoNotOptimize (tapper.tap());
}
BENCHMARK (BM_TempoTapperTapWithSixteenHeld);

} // namespace
