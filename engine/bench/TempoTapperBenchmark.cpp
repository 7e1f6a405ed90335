// One tap with 16 taps held (a long regular run, so every tap walks the whole window and drops the oldest),
// and the clock controller's position-change handler on a running clock within one beat (no post).

#include "engine/core/DeviceMapper.h"
#include "engine/graph/BeatClock.h"
#include "engine/session/BeatDeviceController.h"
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

void BM_BeatDeviceControllerPositionChange (benchmark::State& state)
{
    torvane_engine::DeviceMapper mapper;
    torvane_engine::BeatDeviceController controller (mapper, 0);
    torvane_engine::BeatClock clock;
    clock.setSampleRate (48000.0);
    clock.start (100.0);
    controller.attachClock (clock);
    controller.beatClockPositionChanged (&clock, false);

    for (auto _ : state)
        controller.beatClockPositionChanged (&clock, false);
}
BENCHMARK (BM_BeatDeviceControllerPositionChange);

} // namespace
